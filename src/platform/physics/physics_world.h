// The physics of one scene: rigid bodies, their colliders, static colliders,
// triggers, contact events and queries, on Bullet. Knows nothing of scene
// objects: everything is addressed by ids, and colliders carry the caller's
// own user id, which is what contact events and queries hand back.
//
// A body's centre of mass is its origin; its inertia comes from the bounds of
// its solid colliders. Its solid colliders filter against other things as one:
// the body's group is the union of their layers and its mask the union of
// their masks (queries and triggers still test each collider's own layer).
// A fresh world per scene load, identical creation order and the fixed step
// give identical runs.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "platform/math.h"

namespace engine {

inline constexpr int kLayerCount = 32;

// Which layer pairs collide. Symmetric: set(a, b) also sets (b, a).
class LayerMatrix {
  public:
    LayerMatrix() { rows_.fill(0xffffffffu); }  // everything collides by default
    static LayerMatrix none() {
        LayerMatrix m;
        m.rows_.fill(0);
        return m;
    }
    void set(int a, int b, bool collide);
    bool collides(int a, int b) const;
    // Layers that `layer` collides with, one bit per layer.
    std::uint32_t mask(int layer) const;

  private:
    std::array<std::uint32_t, kLayerCount> rows_{};
};

struct BodyId {
    std::uint32_t value = 0;  // 0: none
    explicit operator bool() const { return value != 0; }
    bool operator==(const BodyId&) const = default;
};

struct ColliderId {
    std::uint32_t value = 0;  // 0: none
    explicit operator bool() const { return value != 0; }
    bool operator==(const ColliderId&) const = default;
};

struct AxisFreeze {
    bool x = false, y = false, z = false;
    bool operator==(const AxisFreeze&) const = default;
};

struct BodyDesc {
    Vec3 position{0, 0, 0};
    Quat rotation = identity_rotation();
    float mass = 1.0f;
    // Per-second drag: each step scales velocity by 1 / (1 + drag * dt). Done
    // by Bullet's damping, converted for the step length, so it acts where
    // Bullet damps (after gravity and forces, before contacts are solved).
    float linear_drag = 0.0f;
    float angular_drag = 0.05f;
    bool use_gravity = true;
    bool kinematic = false;
    AxisFreeze freeze_position;
    AxisFreeze freeze_rotation;
};

enum class ForceMode : std::uint8_t {
    Force,           // continuous: applied over the coming step, in newtons
    Impulse,         // at once: F * 1 s
    Acceleration,    // continuous, mass ignored: F * mass
    VelocityChange,  // at once, mass ignored: dv
};

struct BoxShape {
    Vec3 half_extents{0.5f, 0.5f, 0.5f};
};
struct SphereShape {
    float radius = 0.5f;
};
// Along local Y; `height` is the full height, caps included (at least 2 * radius).
struct CapsuleShape {
    float radius = 0.5f;
    float height = 2.0f;
};
// Static colliders only.
struct MeshShape {
    std::vector<Vec3> vertices;
    std::vector<std::uint32_t> indices;  // three per triangle
};
// Static colliders only. `heights` is row-major, `rows` along local Z and
// `columns` along local X; sample (row r, column c) sits at local
// (c * spacing.x, heights[r * columns + c], r * spacing.y).
struct HeightFieldShape {
    int rows = 0, columns = 0;
    Vec2 spacing{1, 1};
    std::vector<float> heights;
};

struct ColliderDesc {
    enum class Kind : std::uint8_t { Box, Sphere, Capsule, Mesh, HeightField } kind = Kind::Box;
    BoxShape box;
    SphereShape sphere;
    CapsuleShape capsule;
    MeshShape mesh;
    HeightFieldShape height_field;

    std::uint64_t user_id = 0;
    int layer = 0;  // 0..31
    bool is_trigger = false;
    bool enabled = true;
    Vec3 scale{1, 1, 1};

    // Attached to `body`: pose relative to the body. Static (no body): world pose.
    BodyId body;
    Vec3 position{0, 0, 0};
    Quat rotation = identity_rotation();
};

struct ContactEvent {
    // Delivery order within one step.
    enum class Kind : std::uint8_t { TriggerBegin, TriggerStay, TriggerEnd, CollisionBegin };
    Kind kind = Kind::TriggerBegin;
    std::uint64_t a = 0;  // collider user ids, a < b (a == b never happens)
    std::uint64_t b = 0;
    bool operator==(const ContactEvent&) const = default;
    auto operator<=>(const ContactEvent&) const = default;
};

struct RayHit {
    std::uint64_t user_id = 0;
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 0, 0};
    float distance = 0.0f;
};

inline constexpr std::uint32_t kAllLayers = 0xffffffffu;
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

// How trigger overlaps are found after each step. All are exact (the poses
// after the step, touching counts). PairDispatch keeps each trigger pair in
// Bullet's pair cache from step to step and skips pairs whose two sides did
// not move (static, or asleep), keeping what they found; spheres, capsules,
// boxes and bodies made of them are tested by our own overlap tests, meshes
// and height fields by the contact algorithm the pair keeps; it is the
// fastest (see bench/physics_world.cpp). PairAlgorithms is the same with
// every pair through Bullet's contact algorithms (sphere-box, box-box,
// GJK, ...), which the own tests answer alike. ContactTest runs Bullet's
// general closest-point test for every trigger every step; it differs from
// the other two only where two boxes meet edge to edge or at a corner,
// which its GJK test rounds by the boxes' margins and the box-box test
// does not.
enum class TriggerTest : std::uint8_t { PairDispatch, ContactTest, PairAlgorithms };

class PhysicsWorld {
  public:
    explicit PhysicsWorld(const LayerMatrix& layers = {}, Vec3 gravity = {0.0f, -9.81f, 0.0f},
                          TriggerTest trigger_test = TriggerTest::PairDispatch);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // One fixed step: one Bullet step of `dt` (no substeps), then the contact
    // events of this step are rebuilt (see events()). Trigger pairs are those
    // overlapping (touching counts) at the poses after the step; a collision
    // begins when a pair with a dynamic body first has a contact point below
    // zero distance in Bullet's contact manifolds of the step.
    void step(float dt);
    // Events of the last step, sorted by (kind, a, b).
    const std::vector<ContactEvent>& events() const { return events_; }

    // Bodies. Operations on an unknown id do nothing and read as defaults.
    BodyId create_body(const BodyDesc& desc);
    // Also destroys its colliders; their open trigger pairs end at the next step.
    void destroy_body(BodyId id);
    bool has_body(BodyId id) const;

    Vec3 position(BodyId id) const;
    Quat rotation(BodyId id) const;
    // Teleport (dynamic) or immediate placement (kinematic).
    void set_pose(BodyId id, Vec3 position, Quat rotation);
    // Kinematic bodies: pose reached by the end of the next step, moving
    // through it (so what they push or enter sees them move).
    void set_kinematic_target(BodyId id, Vec3 position, Quat rotation);

    Vec3 velocity(BodyId id) const;
    void set_velocity(BodyId id, Vec3 v);
    Vec3 angular_velocity(BodyId id) const;  // radians per second, world frame
    void set_angular_velocity(BodyId id, Vec3 w);

    void set_mass(BodyId id, float mass);
    float mass(BodyId id) const;
    void set_drag(BodyId id, float linear_drag, float angular_drag);
    void set_use_gravity(BodyId id, bool on);
    void set_kinematic(BodyId id, bool on);
    bool is_kinematic(BodyId id) const;
    void set_freeze(BodyId id, AxisFreeze position, AxisFreeze rotation);
    bool is_sleeping(BodyId id) const;
    void wake_up(BodyId id);

    void add_force(BodyId id, Vec3 force, ForceMode mode = ForceMode::Force);
    void add_relative_force(BodyId id, Vec3 local_force, ForceMode mode = ForceMode::Force);
    void add_force_at_position(BodyId id, Vec3 force, Vec3 world_point,
                               ForceMode mode = ForceMode::Force);
    // Push away from `centre`: magnitude strength * (1 - d / radius), d the
    // distance from the centre to the closest point of the body's enabled
    // colliders (0 inside), applied at that point along the direction from
    // centre - upwards_modifier * up to it. radius 0: full strength anywhere.
    // Bodies farther than radius are not touched.
    void add_explosion_force(BodyId id, float strength, Vec3 centre, float radius,
                             float upwards_modifier = 0.0f, ForceMode mode = ForceMode::Force);

    // Colliders. Throws std::invalid_argument naming the user id and the value
    // for shapes that cannot be built (negative sizes, empty mesh, mesh or
    // height field on a body, layer out of range, unknown body).
    ColliderId create_collider(const ColliderDesc& desc);
    void destroy_collider(ColliderId id);
    bool has_collider(ColliderId id) const;
    // Switching a collider off, or destroying it, ends its open trigger pairs
    // in the events of the next step (ids stay valid in those events).
    void set_enabled(ColliderId id, bool on);
    void set_trigger(ColliderId id, bool on);
    void set_layer(ColliderId id, int layer);
    // Static colliders: new world pose (bodies resting against the old or the
    // new place are woken, as when a static collider changes or goes).
    // Attached ones: new pose on the body.
    void set_collider_pose(ColliderId id, Vec3 position, Quat rotation);
    Vec3 collider_position(ColliderId id) const;  // world

    // Queries. Disabled colliders are never found; triggers are unless
    // hit_triggers is false. Rays longer than 10 km are cut to 10 km.
    std::optional<RayHit> ray_cast(Vec3 origin, Vec3 direction, float max_distance = kInfinity,
                                   std::uint32_t layer_mask = kAllLayers,
                                   bool hit_triggers = true) const;
    // User ids of colliders touching the sphere, sorted ascending, each once.
    std::vector<std::uint64_t> overlap_sphere(Vec3 centre, float radius,
                                              std::uint32_t layer_mask = kAllLayers,
                                              bool hit_triggers = true) const;

    const LayerMatrix& layers() const { return layers_; }

    // What the world has asked of Bullet so far, for checks that work is not
    // repeated: bodies put into and taken out of Bullet's world, and trigger
    // pairs tested by their contact algorithm or kept from the last step.
    struct Counts {
        std::uint64_t bodies_inserted = 0;
        std::uint64_t bodies_removed = 0;
        std::uint64_t trigger_pairs_tested = 0;
        std::uint64_t trigger_pairs_kept = 0;
    };
    const Counts& counts() const;

    struct Impl;

  private:
    LayerMatrix layers_;
    std::unique_ptr<Impl> impl_;
    std::vector<ContactEvent> events_;
};

}  // namespace engine

// Rigid bodies and colliders as components of scene objects, on the scene's
// PhysicsWorld. A body moves its object; moving or turning an object moves its
// body. Colliders on the body's object or below it belong to that body; the
// others are static. Contacts reach the collider's object and, when the
// collider hangs under a body's object, that object too.
#pragma once

#include <optional>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/component.h"
#include "platform/physics/physics_world.h"
#include "platform/refs.h"
#include "platform/registry.h"
#include "platform/scene.h"

namespace engine {

class Collider;
class RigidBody;

// What a ray met. Kept across steps safely: the object reads empty once it is
// removed, and the collider is looked up again by its id.
struct RaycastHit {
    ObjectHandle object;            // the collider's object
    std::uint64_t collider_id = 0;  // PhysicsSystem::collider_by_id, while it exists
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 0, 0};
    float distance = 0;
};

// The scene's physics: owns the world, keeps bodies and objects in step, and
// delivers contact events to components.
class PhysicsSystem : public SceneSystem {
  public:
    explicit PhysicsSystem(Scene& scene);
    ~PhysicsSystem() override;
    PhysicsWorld& world() { return *world_; }

    // Bodies and colliders moved by code are synced into the world, the world
    // steps once, bodies write their poses back, then contacts are delivered.
    void physics_step(float dt) override;
    int order() const override { return 0; }  // first: others read the poses it writes
    // Objects about to be destroyed: their open trigger pairs end now, while
    // both sides still exist, so the side that stays hears who left.
    void before_removals() override;

    std::optional<RaycastHit> ray_cast(Vec3 origin, Vec3 direction, float max_distance,
                                       LayerMask mask, bool hit_triggers = true);
    std::vector<Collider*> overlap_sphere(Vec3 centre, float radius, LayerMask mask,
                                          bool hit_triggers = true);
    Collider* collider_by_id(std::uint64_t user_id) const;
    // The collider a ray met, while it and its object still exist in this scene.
    Collider* collider_of(const RaycastHit& hit) const;

    // Bookkeeping used by the components.
    std::uint64_t add(Collider* c);
    void remove(Collider* c);
    void add(RigidBody* b);
    void remove(RigidBody* b);

    double last_step_ms() const { return last_step_ms_; }
    std::size_t body_count() const { return bodies_.size(); }

  private:
    void sync_into_world();
    void write_back_bodies();
    void deliver_events();
    void deliver(Scene::ContactKind kind, const Collider& self, const Collider& other);
    friend class Collider;
    friend class RigidBody;
    void built(Collider* c);
    void unbuilt(Collider* c);

    Scene& scene_;
    std::unique_ptr<PhysicsWorld> world_;
    std::unordered_map<std::uint64_t, Collider*> colliders_;  // by user id, built or not
    std::vector<Collider*> built_;                            // in the world now
    std::vector<RigidBody*> bodies_;
    std::set<std::pair<std::uint64_t, std::uint64_t>> open_triggers_;  // delivered begun, not ended
    std::vector<ContactEvent> events_;
    // Scratch lists of sync_into_world, kept between steps.
    std::vector<SceneObject*> moved_;
    std::vector<RigidBody*> sync_bodies_;
    std::vector<Collider*> sync_colliders_;
    std::uint64_t next_id_ = 1;
    double last_step_ms_ = 0;
};

class RigidBody : public Component {
  public:
    static constexpr std::string_view kType = "RigidBody";
    float mass = 1.0f;
    float drag = 0.0f;
    float angular_drag = 0.05f;
    bool use_gravity = true;
    bool is_kinematic = false;
    bool freeze_position_x = false, freeze_position_y = false, freeze_position_z = false;
    bool freeze_rotation_x = false, freeze_rotation_y = false, freeze_rotation_z = false;
    static void describe(Fields<RigidBody>& f);

    Vec3 velocity() const;
    void set_velocity(Vec3 v);
    Vec3 angular_velocity() const;
    void set_angular_velocity(Vec3 w);
    float get_mass() const { return mass; }
    void set_mass(float m);
    void set_use_gravity(bool on);
    void set_kinematic(bool on);
    void set_drag(float linear, float angular);
    void set_freeze(AxisFreeze position, AxisFreeze rotation);
    void add_force(Vec3 force, ForceMode mode = ForceMode::Force);
    void add_relative_force(Vec3 local_force, ForceMode mode = ForceMode::Force);
    void add_explosion_force(float strength, Vec3 centre, float radius, float upwards_modifier = 0,
                             ForceMode mode = ForceMode::Force);
    bool sleeping() const;
    void wake_up();

    BodyId id() const { return id_; }
    void on_enable() override;
    void on_disable() override;

  private:
    friend class PhysicsSystem;
    friend class Collider;
    void ensure_body();
    PhysicsWorld* world() const;
    BodyId id_;
    std::uint64_t synced_version_ = 0;
    std::size_t slot_ = 0;             // place in the system's body list
    bool asleep_ = false;              // sleeping at the last write-back
    std::vector<Collider*> attached_;  // built colliders that are part of this body
};

// The base of every collider: a trigger flag and an offset from the object.
class Collider : public Component {
  public:
    bool is_trigger = false;
    Vec3 center{0, 0, 0};

    void set_trigger(bool on);
    bool trigger() const { return is_trigger; }
    // The body this collider belongs to (on its object or above), if any.
    RigidBody* attached_body() const;
    ColliderId id() const { return id_; }
    std::uint64_t user_id() const { return user_id_; }
    // The object of the body it is part of, when it is built on one.
    SceneObject* body_object() const { return body_object_.get(); }
    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;

  protected:
    virtual ColliderDesc shape() const = 0;  // kind and sizes, before the object's scale
    // Where the shape's own origin sits in the object, before the object's scale.
    virtual Vec3 shape_offset() const { return Vec3(0); }

  private:
    friend class PhysicsSystem;
    friend class RigidBody;
    void build();
    void teardown();
    // The nearest live body on this object or above.
    RigidBody* find_body() const;
    // Pose for the world: relative to `body`'s object, or the world pose.
    void placement(const RigidBody* body, Vec3& position, Quat& rotation) const;
    void sync();
    ColliderId id_;
    std::uint64_t user_id_ = 0;
    ObjectHandle body_object_;
    RigidBody* body_ = nullptr;
    std::uint64_t synced_version_ = 0;
    std::size_t slot_ = 0;  // place in the system's built list
    int built_layer_ = 0;
    Vec3 built_scale_{1, 1, 1};
    Vec3 placed_position_{0, 0, 0};
    Quat placed_rotation_{1, 0, 0, 0};
    bool warned_ = false;
};

class BoxCollider : public Collider {
  public:
    static constexpr std::string_view kType = "BoxCollider";
    Vec3 size{1, 1, 1};
    static void describe(Fields<BoxCollider>& f);

  protected:
    ColliderDesc shape() const override;
};

class SphereCollider : public Collider {
  public:
    static constexpr std::string_view kType = "SphereCollider";
    float radius = 0.5f;
    static void describe(Fields<SphereCollider>& f);

  protected:
    ColliderDesc shape() const override;
};

class CapsuleCollider : public Collider {
  public:
    static constexpr std::string_view kType = "CapsuleCollider";
    float radius = 0.5f;
    float height = 2.0f;
    static void describe(Fields<CapsuleCollider>& f);

  protected:
    ColliderDesc shape() const override;
};

// Ground as a static height field: a square of `size` metres centred on the
// object, heights from gentle rolling hills (amplitude `hills`, wavelength
// `hill_length`, drawn from `seed`), flat when `hills` is 0. Its renderer
// draws the same heights.
class TerrainCollider : public Collider {
  public:
    static constexpr std::string_view kType = "TerrainCollider";
    float size = 400.0f;
    std::int32_t resolution = 64;
    float hills = 0.0f;
    float hill_length = 80.0f;
    std::int32_t seed = 1;
    static void describe(Fields<TerrainCollider>& f);
    // Height above the object at local (x, z).
    float height_at(float x, float z) const;
    void on_create() override;  // warns about sizes it has to bring into range
    // The sampled heights the collider is built from; its renderer draws the
    // same grid, so what the tornado touches is what the player sees.
    HeightFieldShape height_grid() const;
    // Where sample (0, 0) sits in the object, before the object's scale.
    Vec3 grid_origin() const { return center + shape_offset(); }

  protected:
    ColliderDesc shape() const override;
    Vec3 shape_offset() const override;
};

void register_physics_components(ComponentRegistry& r);

}  // namespace engine

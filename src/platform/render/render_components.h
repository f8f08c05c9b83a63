// What the scene draws: mesh renderers with per-renderer material colours,
// cameras, CPU particle emitters and trails. These are plain data and
// simulation; build_render_frame turns them into a RenderFrame for a backend.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/random.h"
#include "platform/refs.h"
#include "platform/registry.h"
#include "platform/render/render_frame.h"
#include "platform/scene.h"

namespace engine {

// What a renderer without a known material draws with.
inline constexpr Color kDefaultMaterialColor{0.8f, 0.8f, 0.8f, 1.0f};

// An object's world pose at the last two physics steps, kept by the
// RenderSystem so that what moves with physics is drawn between steps. Every
// part of a moving thing (meshes, the camera riding on it, its clouds) is
// drawn from the same history, so nothing shifts against anything else.
struct PoseHistory {
    Vec3 prev_position{0}, position{0};
    Quat prev_rotation{1, 0, 0, 0}, rotation{1, 0, 0, 0};
    Vec3 prev_scale{1}, scale{1};
    std::uint64_t version = 0;  // world_version at the last snapshot
    bool moved = false;         // moved between the last two snapshots

    void record(const SceneObject& o);
    // Only an object that moved in the last physics step and has not moved
    // since is drawn between poses; anything moved by frame code is drawn
    // where it is.
    bool between_steps(const SceneObject& o) const { return moved && o.world_version() == version; }
    Vec3 drawn_position(const SceneObject& o, float interpolation) const;
    Quat drawn_rotation(const SceneObject& o, float interpolation) const;
    Mat4 matrix(const SceneObject& o, float interpolation) const;
};

// Draws one primitive shape with a material. The colour is this renderer's
// own copy of the material colour, so fading one house leaves the others be.
class MeshRenderer : public Component {
  public:
    static constexpr std::string_view kType = "MeshRenderer";
    std::string mesh = "box";  // box, cylinder, cone, sphere, plane, quad, prism
    MaterialRef material;
    bool casts_shadow = true;
    static void describe(Fields<MeshRenderer>& f);

    void on_create() override;
    void on_enable() override;
    void on_disable() override;

    MeshKind mesh_kind() const { return kind_; }
    void set_mesh(MeshKind kind) {
        kind_ = kind;
        mesh = mesh_kind_name(kind);
    }
    void set_material(MaterialRef m);
    // The colour drawn, alpha included: the material's until set_color.
    Color color() const;
    void set_color(Color c);

    PoseHistory& pose_history() { return history_; }
    const PoseHistory& pose_history() const { return history_; }
    // World matrix at `interpolation` (0..1) of the way from the previous
    // physics pose to the current one.
    Mat4 drawn_matrix(float interpolation) const {
        return history_.matrix(object(), interpolation);
    }

  private:
    MeshKind kind_ = MeshKind::Box;
    Color color_{1, 1, 1, 1};
    bool own_color_ = false;
    PoseHistory history_;
};

// Draws the ground of a TerrainCollider on the same object: the very heights
// the collider is built from, so the tornado and the wreckage rest on what is
// drawn. `color` tints the material's colour (white keeps it).
class TerrainRenderer : public Component {
  public:
    static constexpr std::string_view kType = "TerrainRenderer";
    MaterialRef material;
    Color color{1, 1, 1, 1};
    bool casts_shadow = true;
    static void describe(Fields<TerrainRenderer>& f);

    void on_enable() override;
    void on_disable() override;

    // The patch as it is drawn now; false when there is no TerrainCollider on
    // the object (warned once). The heights are sampled again only when the
    // collider's shape fields change.
    bool patch(TerrainPatch& out, std::uint32_t fallback_material);

  private:
    std::shared_ptr<const std::vector<float>> heights_;
    std::uint64_t shape_key_ = 0;  // the collider fields the heights were sampled from
    int rows_ = 0, columns_ = 0;
    Vec2 spacing_{1, 1};
    bool warned_ = false;
};

// A view into the scene. The main camera is the first live camera with
// `main` set, else the first live camera (scene order).
class Camera : public Component {
  public:
    static constexpr std::string_view kType = "Camera";
    float fov = 60.0f;  // vertical, degrees
    float near = 0.3f;
    float far = 1000.0f;
    bool main = false;
    // Metres the view has been pulled back from where the scene placed it
    // (StageView): its fog and shadows reach as much further.
    float extra_reach = 0.0f;
    static void describe(Fields<Camera>& f);

    void on_create() override;
    void on_enable() override;
    void on_disable() override;

    struct Ray {
        Vec3 origin;
        Vec3 direction;  // unit length
    };
    // The ray from the near plane through a screen pixel (y grows downwards).
    Ray screen_ray(Vec2 pixel, Vec2 screen_size) const;
    // Where a world point shows on screen; false when it is not in front of the
    // camera. Points off the sides still get their (outside) pixel position.
    bool world_to_screen(Vec3 world, Vec2 screen_size, Vec2& out) const;
    // The view as it is now, and as drawn between physics steps (a camera
    // riding on the tornado is drawn where the tornado is drawn).
    CameraView view() const;
    CameraView view(float interpolation) const;
    PoseHistory& pose_history() { return history_; }

  private:
    PoseHistory history_;
};

Camera* main_camera(Scene& scene);

// The live cameras of a scene.
class CameraSet : public SceneSystem {
  public:
    explicit CameraSet(Scene&) {}
    void add(Camera* c);
    void remove(Camera* c);
    Camera* main() const;
    const std::vector<Camera*>& cameras() const { return cameras_; }

  private:
    std::vector<Camera*> cameras_;
};

struct Particle {
    Vec3 position{0};  // world, or the emitter's local space when simulated locally
    Vec3 velocity{0};
    float age = 0, lifetime = 1;
    float rotation = 0;
};

// CPU particles drawn as billboards. Two ways the game uses it: a steady
// `rate` (debris, rain), or a capped emission (`max_particles`, smoke and
// rocket trails) that code stops with set_max_emission(0); with
// `remove_when_finished` its object is removed once emission has stopped and
// the last particle has died. Particles leave along the object's up axis
// within a cone of `spread` degrees, from the object's place, from within a
// sphere of `shape_radius` or, when `shape_box` is set, from anywhere in a box
// of that size turned with the object (a wide sheet of rain). With `streak`
// above 0 each particle is drawn as a streak along its velocity, as long as
// the way it travels in `streak` seconds; with `cluster` above 1 each
// particle is drawn as that many streaks scattered about it within
// `cluster_radius` (a cell of rain), so a few particles a second still read as
// a shower.
class ParticleEmitter : public Component {
  public:
    static constexpr std::string_view kType = "ParticleEmitter";
    bool emitting = true;
    float rate = 10.0f;                 // particles per second while emitting
    std::int32_t burst = 0;             // particles at the start
    std::int32_t max_particles = 1000;  // most live at once; 0 stops emission
    float duration = 0.0f;              // seconds of emission, then it stops; 0: endless
    bool remove_when_finished = false;
    float lifetime = 2.0f;
    float speed = 2.0f;
    float spread = 20.0f;  // cone half-angle, degrees
    float size = 0.3f;
    float size_end = 0.3f;
    Color color{1, 1, 1, 1};
    Color color_end{1, 1, 1, 0};
    float gravity = 0.0f;         // times the project's gravity
    Vec3 shape_box{0, 0, 0};      // particles start within this box (size in metres), when set
    float streak = 0.0f;          // seconds of travel each is drawn along; 0: round billboards
    std::int32_t cluster = 1;     // streaks drawn per particle
    float cluster_radius = 0.0f;  // metres they scatter about it
    float shape_radius = 0.0f;    // particles start within this sphere
    bool local = false;           // simulate in the object's own space
    std::string style =
        "disc";  // disc, puff (a lit ball of dust or smoke) or chunk (a flat bit of debris)
    static void describe(Fields<ParticleEmitter>& f);

    void on_create() override;
    void on_enable() override;
    void on_disable() override;

    void set_rate(float r) { rate = r; }
    void set_emitting(bool on) { emitting = on; }
    // Caps the live particles; 0 stops emission for good (the smoke of a
    // collapsing stack, a rocket's exhaust once it has blown up).
    void set_max_emission(int n) { max_particles = n < 0 ? 0 : n; }
    void set_remove_when_finished(bool on) { remove_when_finished = on; }
    // Emits `n` particles now.
    void emit(int n);
    void clear() { particles_.clear(); }

    std::size_t live_particles() const { return particles_.size(); }
    const std::vector<Particle>& particles() const { return particles_; }
    std::int64_t emitted() const { return emitted_; }
    // Done emitting: switched off, capped to 0 or past its duration.
    bool finished_emitting() const;
    void simulate(float dt);
    void add_billboards(std::vector<Billboard>& out) const;
    // Streak emitters only: one streak per particle, `size` wide.
    void add_streaks(std::vector<Streak>& out) const;

    static constexpr std::size_t kHardCap = 20000;  // live particles per emitter

  private:
    bool has_box() const { return shape_box.x > 0 || shape_box.y > 0 || shape_box.z > 0; }
    Random random_{1};
    BillboardStyle style_ = BillboardStyle::Disc;
    std::vector<Particle> particles_;
    double carry_ = 0;  // fractional particles owed by the rate
    std::int64_t emitted_ = 0;
    bool burst_done_ = false;
    float emit_time_ = 0;  // seconds emitted so far
    bool removal_asked_ = false;
};

// A ribbon along the path its object took over the last `time` seconds.
// With `autodestruct`, once emitting has been switched off and the trail has
// faded, the object removes itself (rocket trails after the rocket is gone).
class TrailRenderer : public Component {
  public:
    static constexpr std::string_view kType = "TrailRenderer";
    float time = 1.0f;
    float width = 0.5f;
    float width_end = 0.0f;
    Color color{1, 1, 1, 1};
    float min_distance = 0.1f;  // new points at least this far apart
    bool emitting = true;
    bool autodestruct = false;
    static void describe(Fields<TrailRenderer>& f);

    void on_enable() override;
    void on_disable() override;

    void set_emitting(bool on) { emitting = on; }
    void clear() { points_.clear(); }
    std::size_t point_count() const { return points_.size(); }
    void simulate(double now);
    bool add_ribbon(std::vector<Ribbon>& out, double now) const;

  private:
    struct Point {
        Vec3 position;
        double time;
    };
    std::deque<Point> points_;
    bool removal_asked_ = false;
};

// Steps the scene's particles and trails each frame in game time, with its
// own random source seeded from the engine's when the scene makes it, so a
// run with the same seed repeats.
class ParticleSystem : public SceneSystem {
  public:
    explicit ParticleSystem(Scene& scene);
    void frame(float dt) override;
    void add(ParticleEmitter* e);
    void remove(ParticleEmitter* e);
    void add(TrailRenderer* t);
    void remove(TrailRenderer* t);
    std::uint64_t next_seed() {
        return random_.next_u32() | (std::uint64_t(random_.next_u32()) << 32);
    }
    const std::vector<ParticleEmitter*>& emitters() const { return emitters_; }
    const std::vector<TrailRenderer*>& trails() const { return trails_; }

  private:
    Scene& scene_;
    Random random_;
    std::vector<ParticleEmitter*> emitters_;
    std::vector<TrailRenderer*> trails_;
};

// A component that draws billboards of its own, worked out afresh for each
// drawn frame from its fields and the game time (funnels, cloud masses): it
// keeps no state and its motion is for the eye only.
class BillboardSource : public Component {
  public:
    void on_enable() override;
    void on_disable() override;
    // Adds the billboards (and any ground shades) of a frame at game time
    // `time`, the object being drawn at `pose`.
    virtual void add_billboards(const Mat4& pose, double time, RenderFrame& frame) const = 0;
    PoseHistory& pose_history() { return history_; }
    Mat4 drawn_matrix(float interpolation) const {
        return history_.matrix(object(), interpolation);
    }

  private:
    PoseHistory history_;
};

// The live mesh and terrain renderers and billboard sources, and their pose
// history. Made by the first build_render_frame, so headless runs that never
// draw pay nothing.
class RenderSystem : public SceneSystem {
  public:
    explicit RenderSystem(Scene& scene);
    void physics_step(float dt) override;       // keeps each renderer's pose of the step before
    int order() const override { return 100; }  // after physics has written this step's poses
    void add(MeshRenderer* r);
    void remove(MeshRenderer* r);
    void add(TerrainRenderer* t);
    void remove(TerrainRenderer* t);
    void add(BillboardSource* b);
    void remove(BillboardSource* b);
    const std::vector<MeshRenderer*>& renderers() const { return renderers_; }
    const std::vector<TerrainRenderer*>& terrains() const { return terrains_; }
    const std::vector<BillboardSource*>& sources() const { return sources_; }

  private:
    Scene& scene_;
    std::vector<MeshRenderer*> renderers_;
    std::vector<TerrainRenderer*> terrains_;
    std::vector<BillboardSource*> sources_;
};

// Fills `frame` from the scene: meshes (interpolated between the last two
// physics poses by `interpolation`, 0..1), materials, billboards, ribbons, the
// main camera, the environment and the HUD. frame.width and frame.height are
// kept: they are the screen the HUD is laid out on.
void build_render_frame(Scene& scene, RenderFrame& frame, float interpolation);

void register_render_components(ComponentRegistry& r);

}  // namespace engine

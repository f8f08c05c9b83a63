// What the engine costs on top of Bullet, per physics step: boxes on hilly
// terrain among 200 trigger volumes, with 200 more objects taking a
// physics-step call. Each layout runs on three sides in turn, five rounds:
// bare Bullet set up as the engine sets up its world (statics asleep, the
// contact events a plain program builds from the step's manifolds, poses
// read back), PhysicsWorld alone, and a scene (objects with
// RigidBody/BoxCollider/TerrainCollider components, engine frames of one step
// each, poses written back, contacts delivered). Figures are ms per step and
// the ratio of each side to bare Bullet in the same round, min/median/max,
// and the scene's ratio to PhysicsWorld: the floor the scene layer stands on.
// Where little moves (asleep_2000) bare Bullet is no floor at all (it walks
// and sorts every pair each step, which PhysicsWorld does not), so there the
// scene over PhysicsWorld is the figure that shows the scene layer's cost.
//
// Layouts: 100, 500 and 2,000 boxes dropped in a grid (the first two settle
// and fall asleep within the run; 2,000 two deep keep moving), and 2,000
// boxes resting apart on flat ground, asleep before the timing starts.
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

#include "platform/content/compiled.h"
#include "platform/engine.h"
#include "platform/physics/physics_components.h"
#include "platform/physics/physics_world.h"
#include "platform/scene.h"
#include "platform/scene_object.h"
#include "raw_bullet.h"

namespace {

// Measures the step cost of three sides built from the same Layout. make_layout fixes the start
// positions; run_raw, run_world and run_scene each build a new world from them, take the first
// step and the warm-up steps untimed, then time kSteps more and return a Result. BM_EngineVsBullet
// runs the three in turn for kRounds rounds and divides the world and scene times by the bare time
// of the same round. A change to sizes, masses or step length has to be made on each side, or the
// ratios stop comparing like with like.
constexpr int kTriggers = 200;
constexpr int kSteppers = 200;
constexpr int kSteps = 500;
constexpr int kRounds = 5;
constexpr float kDt = 0.02f;
constexpr float kSize = 100.0f;   // terrain square, metres
constexpr int kResolution = 100;  // cells per side

struct Layout {
    const char* name;
    std::vector<engine::Vec3> boxes, triggers;
    float hills = 1.5f;
    int warmup_steps = 1;  // untimed, after the first
};

Layout make_layout(int which) {
    Layout l;
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> jitter(-0.3f, 0.3f), spot(10.0f, 90.0f);
    if (which < 3) {
        const int counts[] = {100, 500, 2000};
        static const char* names[] = {"drop_100", "drop_500", "drop_2000"};
        l.name = names[which];
        for (int i = 0; i < counts[which]; ++i)  // a 50 x 20 grid, two layers deep
            l.boxes.push_back({20.0f + float(i % 50) * 1.2f + jitter(rng),
                               4.0f + float(i / 1000) * 1.5f + jitter(rng),
                               20.0f + float((i / 50) % 20) * 2.5f + jitter(rng)});
    } else {
        l.name = "asleep_2000";
        l.hills = 0;
        l.warmup_steps = 200;
        for (int i = 0; i < 2000; ++i)  // a 50 x 40 grid, 1.8 m apart, resting on the ground
            l.boxes.push_back({5.0f + float(i % 50) * 1.8f, 0.5f, 10.0f + float(i / 50) * 2.0f});
    }
    for (int i = 0; i < kTriggers; ++i) l.triggers.push_back({spot(rng), 1.0f, spot(rng)});
    return l;
}

// The same ground on every side of the comparison.
void set_terrain(engine::TerrainCollider& t, const Layout& l) {
    // run_scene gives these settings to a real component; run_raw and run_world only sample
    // height_at from a detached one. Changing a value here moves the ground on all three sides
    // together.
    t.size = kSize;
    t.resolution = kResolution;
    t.hills = l.hills;
    t.hill_length = 40.0f;
    t.seed = 3;
}

// Something small that every physics step calls, as level objects do.
class StepCounter : public engine::Component {
  public:
    static constexpr std::string_view kType = "BenchStepCounter";
    float sum = 0;
    void on_step(float dt) override { sum += object().position().y * dt; }
};

// Counts what the scene hears, so delivery is not optimised away.
class ContactCounter : public engine::Component {
  public:
    static constexpr std::string_view kType = "BenchContactCounter";
    // Static, so the counters on all volumes add to one total that also outlives a run; run_scene
    // has to zero it before timing.
    static inline std::uint64_t heard = 0;
    void on_trigger_begin(engine::SceneObject&) override { ++heard; }
    void on_trigger_stay(engine::SceneObject&) override { ++heard; }
    void on_trigger_end(engine::SceneObject&) override { ++heard; }
};

using Clock = std::chrono::steady_clock;
// Divides by kSteps whatever the caller did, so exactly kSteps steps must lie between t0 and this
// call: 1.5 s gives 3 ms per step.
double ms_per_step(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count() / kSteps;
}

struct Result {
    double ms = 0;
    double events_per_step = 0;
};

Result run_scene(const Layout& layout) {
    engine::EngineConfig cfg;
    cfg.fixed_frame_seconds = kDt;  // one physics step a frame
    cfg.prefs_path = ":memory:";
    engine::Engine eng(cfg);
    engine::SceneDef empty;
    empty.name = "bench_physics";
    eng.load_scene_def(empty);
    engine::Scene& scene = *eng.scene();

    engine::SceneObject& ground = scene.create_object("Ground");
    ground.set_position({0.5f * kSize, 0, 0.5f * kSize});
    set_terrain(ground.add_component<engine::TerrainCollider>(), layout);
    // Objects in this function get their position, components and settings first, and this call
    // last.
    scene.bring_into_being(ground);
    for (const engine::Vec3& p : layout.triggers) {
        engine::SceneObject& o = scene.create_object("Volume");
        o.set_position(p);
        auto& c = o.add_component<engine::BoxCollider>();
        // Full edge lengths here, where the other two sides take half extents of 2 for the same 4
        // m cube.
        c.size = {4, 4, 4};
        c.is_trigger = true;
        o.add_component<ContactCounter>();
        scene.bring_into_being(o);
    }
    for (const engine::Vec3& p : layout.boxes) {
        engine::SceneObject& o = scene.create_object("Debris");
        o.set_position(p);
        // Body and collider keep their component defaults, while run_raw writes out its mass, box
        // size and damping. A changed default has to be carried over there.
        o.add_component<engine::RigidBody>();
        o.add_component<engine::BoxCollider>();
        scene.bring_into_being(o);
    }
    for (int i = 0; i < kSteppers; ++i) {
        engine::SceneObject& o = scene.create_object("Stepper");
        o.set_position({float(i), 0, 0});
        o.add_component<StepCounter>();
        scene.bring_into_being(o);
    }
    eng.frame();  // first-frame calls and the first step, outside the timing
    for (int i = 0; i < layout.warmup_steps; ++i) eng.frame();

    // Cleared after the warm-up so that only callbacks from the timed frames count. These are
    // trigger callbacks on the volumes, whereas run_raw also counts collision begins.
    ContactCounter::heard = 0;
    auto t0 = Clock::now();
    for (int i = 0; i < kSteps; ++i) eng.frame();
    Result r{ms_per_step(t0), 0};
    // Each event reaches both sides.
    r.events_per_step = double(ContactCounter::heard) / kSteps;
    return r;
}

Result run_raw(const Layout& layout) {
    engine::TerrainCollider settings;
    set_terrain(settings, layout);
    const int n = settings.resolution + 1;
    const float spacing = settings.size / float(n - 1);
    std::vector<float> heights(std::size_t(n) * std::size_t(n));
    float lo = 0, hi = 0;
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) {
            float h = settings.height_at(float(c) * spacing - 0.5f * kSize,
                                         float(r) * spacing - 0.5f * kSize);
            heights[std::size_t(r * n + c)] = h;
            lo = std::min(lo, h);
            hi = std::max(hi, h);
        }
    RawBulletWorld raw;
    btDiscreteDynamicsWorld& world = raw.world;

    btHeightfieldTerrainShape field(n, n, heights.data(), lo, hi, 1, false);
    field.setLocalScaling(btVector3(spacing, 1, spacing));
    btCollisionObject ground;
    ground.setCollisionShape(&field);
    ground.setWorldTransform(btTransform(btQuaternion::getIdentity(),
                                         btVector3(0.5f * kSize, 0.5f * (lo + hi), 0.5f * kSize)));
    raw.add_static(ground);

    // Triggers as plain Bullet has them: static objects without contact response.
    btBoxShape trigger_shape(btVector3(2, 2, 2));
    std::vector<std::unique_ptr<btCollisionObject>> triggers;
    for (const engine::Vec3& p : layout.triggers) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(&trigger_shape);
        o->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
        o->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
        raw.add_static(*o);
        triggers.push_back(std::move(o));
    }

    btBoxShape box(btVector3(0.5f, 0.5f, 0.5f));
    box.setMargin(0.04f);
    btVector3 inertia;
    box.calculateLocalInertia(1, inertia);
    std::vector<std::unique_ptr<btDefaultMotionState>> motions;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    for (const engine::Vec3& p : layout.boxes) {
        motions.push_back(std::make_unique<btDefaultMotionState>(
            btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z))));
        btRigidBody::btRigidBodyConstructionInfo info(1, motions.back().get(), &box, inertia);
        info.m_angularDamping = 1 - std::pow(1.0f / (1 + 0.05f * kDt), 1 / kDt);
        bodies.push_back(std::make_unique<btRigidBody>(info));
        world.addRigidBody(bodies.back().get());
    }
    RawContactEvents events;
    std::vector<btTransform> poses(bodies.size());
    auto step = [&] {
        world.stepSimulation(kDt, 0);
        events.collect(raw.dispatcher);
        for (std::size_t b = 0; b < bodies.size(); ++b) poses[b] = bodies[b]->getWorldTransform();
    };
    for (int i = 0; i < 1 + layout.warmup_steps; ++i) step();

    events.events = 0;
    auto t0 = Clock::now();
    for (int i = 0; i < kSteps; ++i) step();
    Result r{ms_per_step(t0), double(events.events) / kSteps};
    benchmark::DoNotOptimize(poses.data());

    for (auto& b : bodies) world.removeRigidBody(b.get());
    for (auto& o : triggers) world.removeCollisionObject(o.get());
    world.removeCollisionObject(&ground);
    return r;
}

Result run_world(const Layout& layout) {
    engine::TerrainCollider settings;
    set_terrain(settings, layout);
    engine::PhysicsWorld world;
    engine::ColliderDesc terrain;
    terrain.kind = engine::ColliderDesc::Kind::HeightField;
    const int n = settings.resolution + 1;
    const float spacing = settings.size / float(n - 1);
    terrain.height_field.rows = terrain.height_field.columns = n;
    terrain.height_field.spacing = {spacing, spacing};
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c)
            terrain.height_field.heights.push_back(settings.height_at(
                float(c) * spacing - 0.5f * kSize, float(r) * spacing - 0.5f * kSize));
    terrain.user_id = 1;
    world.create_collider(terrain);
    std::uint64_t id = 2;
    for (const engine::Vec3& p : layout.triggers) {
        engine::ColliderDesc d;
        d.box.half_extents = {2, 2, 2};
        d.position = p;
        d.is_trigger = true;
        d.user_id = id++;
        world.create_collider(d);
    }
    std::vector<engine::BodyId> bodies;
    for (const engine::Vec3& p : layout.boxes) {
        engine::BodyDesc b;
        b.position = p;
        bodies.push_back(world.create_body(b));
        engine::ColliderDesc d;
        d.body = bodies.back();
        d.user_id = id++;
        world.create_collider(d);
    }
    std::size_t events = 0;
    auto step = [&] {
        world.step(kDt);
        events += world.events().size();
        for (engine::BodyId b : bodies) benchmark::DoNotOptimize(world.position(b));
    };
    for (int i = 0; i < 1 + layout.warmup_steps; ++i) step();
    events = 0;
    auto t0 = Clock::now();
    for (int i = 0; i < kSteps; ++i) step();
    return {ms_per_step(t0), double(events) / kSteps};
}

void put(benchmark::State& state, const char* name, const Spread& s) {
    state.counters[std::string(name) + "_min"] = s.min;
    state.counters[std::string(name) + "_median"] = s.median;
    state.counters[std::string(name) + "_max"] = s.max;
}

void BM_EngineVsBullet(benchmark::State& state) {
    const Layout layout = make_layout(int(state.range(0)));
    for (auto _ : state) {
        std::vector<double> raw_ms, world_ms, scene_ms, world_ratio, scene_ratio, floor_ratio;
        Result raw, world, scene;
        for (int round = 0; round < kRounds; ++round) {
            raw = run_raw(layout);
            world = run_world(layout);
            scene = run_scene(layout);
            raw_ms.push_back(raw.ms);
            world_ms.push_back(world.ms);
            scene_ms.push_back(scene.ms);
            world_ratio.push_back(world.ms / raw.ms);
            scene_ratio.push_back(scene.ms / raw.ms);
            floor_ratio.push_back(scene.ms / world.ms);
        }
        state.SetIterationTime(1);
        const Spread r = spread_of(raw_ms), w = spread_of(world_ms), s = spread_of(scene_ms);
        const Spread wr = spread_of(world_ratio), sr = spread_of(scene_ratio);
        const Spread fr = spread_of(floor_ratio);
        put(state, "raw_ms", r);
        put(state, "scene_vs_raw", sr);
        put(state, "world_vs_raw", wr);
        put(state, "scene_vs_world", fr);
        std::printf(
            "%-12s ms/step  bare Bullet %.3f/%.3f/%.3f  PhysicsWorld %.3f/%.3f/%.3f  scene "
            "%.3f/%.3f/%.3f\n"
            "%-12s ratio    PhysicsWorld/bare %.3f/%.3f/%.3f  scene/bare %.3f/%.3f/%.3f  "
            "(min/median/max of %d rounds)\n"
            "%-12s ratio    scene/PhysicsWorld %.3f/%.3f/%.3f (the floor)\n"
            "%-12s events/step  bare %.1f  PhysicsWorld %.1f  scene deliveries %.1f\n",
            layout.name, r.min, r.median, r.max, w.min, w.median, w.max, s.min, s.median, s.max,
            layout.name, wr.min, wr.median, wr.max, sr.min, sr.median, sr.max, kRounds, layout.name,
            fr.min, fr.median, fr.max, layout.name, raw.events_per_step, world.events_per_step,
            scene.events_per_step);
    }
}

// DenseRange includes both ends, so the argument runs over the four layouts 0 to 3. One iteration
// is enough, since the rounds repeat inside it.
BENCHMARK(BM_EngineVsBullet)
    ->ArgName("layout")
    ->DenseRange(0, 3)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

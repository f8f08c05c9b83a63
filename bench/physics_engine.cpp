// What the component layer costs on top of Bullet: 2,000 debris boxes falling
// on hilly terrain among 200 trigger volumes, with 200 more objects taking a
// physics-step call, 500 steps (10 s of game time). Once as a scene (objects,
// RigidBody/BoxCollider/TerrainCollider components, engine frames of one step
// each, poses written back, contacts delivered), once on bare Bullet with the
// same shapes (step and read the poses back), and once on PhysicsWorld alone
// to show where the difference goes.
#include "raw_bullet.h"
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "platform/engine.h"
#include "platform/content/compiled.h"
#include "platform/physics/physics_components.h"
#include "platform/physics/physics_world.h"
#include "platform/scene.h"
#include "platform/scene_object.h"

namespace {

constexpr int kBoxes = 2000;
constexpr int kTriggers = 200;
constexpr int kSteppers = 200;
constexpr int kSteps = 500;
constexpr float kDt = 0.02f;
constexpr float kSize = 100.0f;   // terrain square, metres
constexpr int kResolution = 100;  // cells per side

struct Layout {
    std::vector<engine::Vec3> boxes, triggers;
};

Layout make_layout() {
    Layout l;
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> jitter(-0.3f, 0.3f), spot(10.0f, 90.0f);
    for (int i = 0; i < kBoxes; ++i)  // a 50 x 20 grid, two layers deep
        l.boxes.push_back({20.0f + float(i % 50) * 1.2f + jitter(rng), 4.0f + float(i / 1000) * 1.5f + jitter(rng),
                           20.0f + float((i / 50) % 20) * 2.5f + jitter(rng)});
    for (int i = 0; i < kTriggers; ++i) l.triggers.push_back({spot(rng), 1.0f, spot(rng)});
    return l;
}

// The same hills on every side of the comparison.
void set_terrain(engine::TerrainCollider& t) {
    t.size = kSize;
    t.resolution = kResolution;
    t.hills = 1.5f;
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
    static inline std::uint64_t heard = 0;
    void on_trigger_begin(engine::SceneObject&) override { ++heard; }
    void on_trigger_stay(engine::SceneObject&) override { ++heard; }
    void on_trigger_end(engine::SceneObject&) override { ++heard; }
};

// Each iteration's stepping time is the benchmark's time; the counters are
// totals over the iterations, averaged per iteration and per step.
void report(benchmark::State& state, double seconds, double& total) {
    state.SetIterationTime(seconds);
    total += seconds;
}
void finish(benchmark::State& state, double total, const char* name = nullptr, double count = 0) {
    const double iterations = double(state.iterations());
    state.counters["ms_per_step"] = total * 1000.0 / (kSteps * iterations);
    if (name) state.counters[name] = count / (kSteps * iterations);
}

void BM_EngineScene(benchmark::State& state) {
    const Layout layout = make_layout();
    double total = 0;
    for (auto _ : state) {
        engine::EngineConfig cfg;
        cfg.fixed_frame_seconds = kDt;  // one physics step a frame
        engine::Engine eng(cfg);
        engine::SceneDef empty;
        empty.name = "bench_physics";
        eng.load_scene_def(empty);
        engine::Scene& scene = *eng.scene();

        engine::SceneObject& ground = scene.create_object("Ground");
        ground.set_position({0.5f * kSize, 0, 0.5f * kSize});
        set_terrain(ground.add_component<engine::TerrainCollider>());
        scene.bring_into_being(ground);
        for (std::size_t i = 0; i < layout.triggers.size(); ++i) {
            engine::SceneObject& o = scene.create_object("Volume");
            o.set_position(layout.triggers[i]);
            auto& c = o.add_component<engine::BoxCollider>();
            c.size = {4, 4, 4};
            c.is_trigger = true;
            o.add_component<ContactCounter>();
            scene.bring_into_being(o);
        }
        for (std::size_t i = 0; i < layout.boxes.size(); ++i) {
            engine::SceneObject& o = scene.create_object("Debris");
            o.set_position(layout.boxes[i]);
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

        auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < kSteps; ++i) eng.frame();
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        report(state, s, total);
    }
    finish(state, total, "contact_calls_per_step", double(ContactCounter::heard));
    ContactCounter::heard = 0;
}

void BM_BareBullet(benchmark::State& state) {
    const Layout layout = make_layout();
    engine::TerrainCollider settings;
    set_terrain(settings);
    const int n = settings.resolution + 1;
    const float spacing = settings.size / float(n - 1);
    std::vector<float> heights(std::size_t(n) * std::size_t(n));
    float lo = 0, hi = 0;
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) {
            float h = settings.height_at(float(c) * spacing - 0.5f * kSize, float(r) * spacing - 0.5f * kSize);
            heights[std::size_t(r * n + c)] = h;
            lo = std::min(lo, h);
            hi = std::max(hi, h);
        }
    double total = 0;
    for (auto _ : state) {
        RawBulletWorld raw;
        btDiscreteDynamicsWorld& world = raw.world;

        btHeightfieldTerrainShape field(n, n, heights.data(), lo, hi, 1, false);
        field.setLocalScaling(btVector3(spacing, 1, spacing));
        btCollisionObject ground;
        ground.setCollisionShape(&field);
        ground.setWorldTransform(btTransform(btQuaternion::getIdentity(),
                                             btVector3(0.5f * kSize, 0.5f * (lo + hi), 0.5f * kSize)));
        world.addCollisionObject(&ground);

        btBoxShape trigger_shape(btVector3(2, 2, 2));
        std::vector<std::unique_ptr<btCollisionObject>> triggers;
        for (const engine::Vec3& p : layout.triggers) {
            auto o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(&trigger_shape);
            o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
            o->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
            world.addCollisionObject(o.get());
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
        world.stepSimulation(kDt, 0);

        std::vector<btTransform> poses(bodies.size());
        auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < kSteps; ++i) {
            world.stepSimulation(kDt, 0);
            for (std::size_t b = 0; b < bodies.size(); ++b) poses[b] = bodies[b]->getWorldTransform();
        }
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        benchmark::DoNotOptimize(poses.data());
        report(state, s, total);

        for (auto& b : bodies) world.removeRigidBody(b.get());
        for (auto& o : triggers) world.removeCollisionObject(o.get());
        world.removeCollisionObject(&ground);
    }
    finish(state, total);
}

void BM_PhysicsWorldOnly(benchmark::State& state) {
    const Layout layout = make_layout();
    engine::TerrainCollider settings;
    set_terrain(settings);
    double total = 0, all_events = 0;
    for (auto _ : state) {
        engine::PhysicsWorld world;
        engine::ColliderDesc terrain;
        terrain.kind = engine::ColliderDesc::Kind::HeightField;
        const int n = settings.resolution + 1;
        const float spacing = settings.size / float(n - 1);
        terrain.height_field.rows = terrain.height_field.columns = n;
        terrain.height_field.spacing = {spacing, spacing};
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c)
                terrain.height_field.heights.push_back(
                    settings.height_at(float(c) * spacing - 0.5f * kSize, float(r) * spacing - 0.5f * kSize));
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
        world.step(kDt);
        std::size_t events = 0;
        auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < kSteps; ++i) {
            world.step(kDt);
            events += world.events().size();
            for (engine::BodyId b : bodies) benchmark::DoNotOptimize(world.position(b));
        }
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        report(state, s, total);
        all_events += double(events);
    }
    finish(state, total, "events_per_step", all_events);
}

BENCHMARK(BM_BareBullet)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PhysicsWorldOnly)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_EngineScene)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();

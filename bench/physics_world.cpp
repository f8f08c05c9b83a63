// A wrecked town's worth of debris: 2,000 boxes falling on hilly terrain
// among 200 trigger volumes, 500 steps (10 s of game time), once through
// PhysicsWorld (contacts, triggers, events), with either way of finding
// trigger overlaps, and once on bare Bullet with the same bodies and the
// events a plain program builds from the step's manifolds.
#include "platform/physics/physics_world.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "raw_bullet.h"

namespace {

constexpr int kBoxes = 2000;
constexpr int kTriggers = 200;
constexpr int kSteps = 500;
constexpr float kDt = 0.02f;
// 101 samples bound 100 cells, so at 1 m spacing the ground spans 100 m.
constexpr int kSamples = 101;     // terrain samples per side
constexpr float kSpacing = 1.0f;  // metres between samples: 100 m square

struct Scene {
    std::vector<float> heights;
    std::vector<engine::Vec3> boxes, triggers;
};

// Both benchmarks build their scene here. The fixed seed gives each of them the same ground, boxes
// and triggers, so their timings can be compared.
Scene make_scene() {
    Scene s;
    s.heights.resize(std::size_t(kSamples) * kSamples);
    // Row-major heights, sample (r, c) at r * 101 + c. The sine and cosine product keeps them
    // within -1.5 to 1.5, the bounds BM_RawBullet passes to its height field.
    for (int r = 0; r < kSamples; ++r)
        for (int c = 0; c < kSamples; ++c)
            s.heights[std::size_t(r * kSamples + c)] =
                1.5f * std::sin(float(c) * 0.15f) * std::cos(float(r) * 0.11f);
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> jitter(-0.3f, 0.3f), spot(10.0f, 90.0f);
    // Box 1234, for example, is in column 34, row 4, layer 1, so it starts near (60.8, 5.5, 30),
    // with each coordinate shifted by up to 0.3.
    for (int i = 0; i < kBoxes; ++i)  // a 50 x 40 grid, two layers deep
        s.boxes.push_back({20.0f + float(i % 50) * 1.2f + jitter(rng),
                           4.0f + float(i / 1000) * 1.5f + jitter(rng),
                           20.0f + float((i / 50) % 20) * 2.5f + jitter(rng)});
    // These draws continue the generator the boxes used, so changing kBoxes moves the triggers
    // too.
    for (int i = 0; i < kTriggers; ++i) s.triggers.push_back({spot(rng), 1.0f, spot(rng)});
    return s;
}

// Averages a whole run over its steps: 2.5 s in total reports as 5 ms per step.
void report(benchmark::State& state, double seconds, double events) {
    state.counters["ms_per_step"] = seconds * 1000.0 / kSteps;
    state.counters["events_per_step"] = events / kSteps;
}

void BM_PhysicsWorld(benchmark::State& state) {
    const Scene scene = make_scene();
    for (auto _ : state) {
        const auto method = state.range(0) == 0 ? engine::TriggerTest::PairDispatch
                                                : engine::TriggerTest::ContactTest;
        // The same gravity as RawBulletWorld sets.
        engine::PhysicsWorld world({}, {0.0f, -9.81f, 0.0f}, method);
        engine::ColliderDesc terrain;
        terrain.kind = engine::ColliderDesc::Kind::HeightField;
        terrain.height_field = {kSamples, kSamples, {kSpacing, kSpacing}, scene.heights};
        terrain.user_id = 1;
        world.create_collider(terrain);
        // Triggers get ids 10 to 209 and boxes 210 to 2209, clear of the terrain's 1.
        std::uint64_t id = 10;
        for (engine::Vec3 p : scene.triggers) {
            engine::ColliderDesc t;
            t.box.half_extents = {3, 2, 3};
            t.position = p;
            t.is_trigger = true;
            t.user_id = id++;
            world.create_collider(t);
        }
        for (engine::Vec3 p : scene.boxes) {
            engine::BodyDesc b;
            b.position = p;
            // Matches the raw bodies, whose construction info leaves angular damping at Bullet's
            // default of zero.
            b.angular_drag = 0;
            engine::ColliderDesc c;
            c.box.half_extents = {0.4f, 0.4f, 0.4f};
            // The body comes first because the collider refers to it by id.
            c.body = world.create_body(b);
            c.user_id = id++;
            world.create_collider(c);
        }
        double events = 0;
        // Only stepping and counting events are timed; building the world is not.
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kSteps; ++i) {
            world.step(kDt);
            events += double(world.events().size());
        }
        std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
        report(state, took.count(), events);
    }
}

void BM_RawBullet(benchmark::State& state) {
    const Scene scene = make_scene();
    for (auto _ : state) {
        RawBulletWorld raw;
        btDiscreteDynamicsWorld& world = raw.world;

        // Bullet keeps a pointer to these samples instead of copying them, so the vector must
        // outlive the shape.
        std::vector<float> heights = scene.heights;
        btHeightfieldTerrainShape field(kSamples, kSamples, heights.data(), -1.5f, 1.5f, 1, false);
        field.setLocalScaling(btVector3(kSpacing, 1, kSpacing));
        // Bullet centres a height field on its origin. Shifting it by half its width, 50 m, puts
        // sample (0, 0) at world x = z = 0, under the same grid the boxes use.
        float half = 0.5f * float(kSamples - 1) * kSpacing;
        btRigidBody ground(
            btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &field, btVector3(0, 0, 0)));
        // Set before the ground is added, since adding it computes its broadphase bounds from this
        // transform.
        ground.setWorldTransform(
            btTransform(btQuaternion::getIdentity(), btVector3(half, 0, half)));
        world.addRigidBody(&ground);

        // Triggers as plain Bullet has them: objects without contact response.
        btBoxShape trigger_shape(btVector3(3, 2, 3));
        std::vector<std::unique_ptr<btCollisionObject>> triggers;
        for (engine::Vec3 p : scene.triggers) {
            auto o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(&trigger_shape);
            o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                 btCollisionObject::CF_NO_CONTACT_RESPONSE);
            o->setWorldTransform(
                btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
            // The mask leaves out static objects, so triggers form no pairs with the ground or
            // with each other.
            world.addCollisionObject(
                o.get(), btBroadphaseProxy::StaticFilter,
                btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
            triggers.push_back(std::move(o));
        }

        btBoxShape box_shape(btVector3(0.4f, 0.4f, 0.4f));
        btVector3 inertia;
        // One shape and one inertia serve every box: mass 1 and 0.8 m sides give about 0.107 per
        // axis.
        box_shape.calculateLocalInertia(1, inertia);
        // Declared before the bodies, so the motion states are destroyed after the bodies that
        // point to them.
        std::vector<std::unique_ptr<btDefaultMotionState>> motions;
        std::vector<std::unique_ptr<btRigidBody>> bodies;
        for (engine::Vec3 p : scene.boxes) {
            motions.push_back(std::make_unique<btDefaultMotionState>(
                btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z))));
            bodies.push_back(std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(
                1, motions.back().get(), &box_shape, inertia)));
            world.addRigidBody(bodies.back().get());
        }

        RawContactEvents events;
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kSteps; ++i) {
            // Zero substeps makes Bullet advance by exactly kDt in a single step, without
            // accumulating or interpolating time.
            world.stepSimulation(kDt, 0);
            // Must follow every step, because collect compares the current pairs with those of its
            // previous call.
            events.collect(raw.dispatcher);
        }
        std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
        report(state, took.count(), double(events.events));

        // The world holds plain pointers and was declared first, so it outlives these objects;
        // they are taken out before their owners destroy them.
        for (auto& b : bodies) world.removeRigidBody(b.get());
        for (auto& t : triggers) world.removeCollisionObject(t.get());
        world.removeRigidBody(&ground);
    }
}

// Argument: 0 finds trigger overlaps by pair dispatch, 1 by Bullet's contactTest.
BENCHMARK(BM_PhysicsWorld)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawBullet)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// A town swept by the tornado: 300 houses, each breaking into a broken version
// that brings 12 debris bodies into being, all reached by the destruction
// volume within 10 s, then cleared by their clean-up components. Measures the
// physics step against bare Bullet stepping the same number of bodies in the
// same run, the peak live bodies and memory, and that every copy is cleared.
#include "raw_bullet.h"
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "game/components.h"
#include "platform/engine.h"
#include "platform/physics/physics_components.h"
#include "platform/render/render_components.h"
#include "platform/scene.h"
#include "platform/scene_object.h"

namespace {

constexpr int kHouses = 300;
constexpr int kDebrisPerHouse = 12;
constexpr double kSweepSeconds = 10.0;
// Debris goes after 6 s, broken versions after 8 s, the re-dressed houses 50 s
// after their windows burst: the last one goes just after 60 s.
constexpr double kRunSeconds = 62.0;

// What the town run hands to the bare Bullet run: the step at which each
// house burst, so Bullet gets the same bodies at the same steps.
struct Timeline {
    std::vector<long> burst_step = std::vector<long>(kHouses, -1);
    long steps = 0;
};
Timeline g_timeline;

double peak_rss_mb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;
}

struct Times {
    double median = 0, worst = 0;
    std::size_t count = 0;
};

Times summarise(std::vector<double> ms) {
    Times t;
    t.count = ms.size();
    if (ms.empty()) return t;
    std::sort(ms.begin(), ms.end());
    t.median = ms[ms.size() / 2];
    t.worst = ms.back();
    return t;
}

// Step times while debris is alive, and while at least 90% of the peak is.
struct StepLog {
    std::vector<double> ms;
    std::vector<std::size_t> debris;
    void add(double m, std::size_t d) {
        ms.push_back(m);
        debris.push_back(d);
    }
    std::size_t peak() const {
        return debris.empty() ? 0 : *std::max_element(debris.begin(), debris.end());
    }
    Times busy() const {
        return select([](std::size_t d, std::size_t) { return d > 0; });
    }
    Times near_peak() const {
        return select([](std::size_t d, std::size_t p) { return d * 10 >= p * 9; });
    }
    template <class F>
    Times select(F keep) const {
        std::vector<double> out;
        const std::size_t p = peak();
        for (std::size_t i = 0; i < ms.size(); ++i)
            if (keep(debris[i], p)) out.push_back(ms[i]);
        return summarise(out);
    }
};

void BM_TownSweep(benchmark::State& state) {
    for (auto _ : state) {
        engine::EngineConfig config;
        config.content_dir = std::string(TORNADO_SOURCE_DIR) + "/content";
        config.overlay_dirs = {std::string(TORNADO_SOURCE_DIR) + "/tests/content"};
        config.seed = 7;
        config.components = game_components();
        engine::Engine eng(config);
        if (!eng.load_scene_now("test_structures_bench_town")) {
            state.SkipWithError("test_structures_bench_town did not load");
            return;
        }
        engine::Scene& scene = *eng.scene();
        engine::ObjectHandle volume = scene.find("Volume")->handle();
        std::vector<engine::MeshRenderer*> houses;
        for (engine::SceneObject* o : scene.all_objects())
            if (o->name() == "House") houses.push_back(o->get_component<engine::MeshRenderer>());
        const int intact = houses.empty() ? -1 : houses[0]->material.index;
        auto* physics = scene.find_system<engine::PhysicsSystem>();
        const std::size_t objects_start = scene.object_count();
        const std::size_t bodies_start = physics->body_count();
        std::size_t objects_peak = objects_start;
        StepLog physics_steps, frames;
        g_timeline = Timeline{};

        const double dt = config.fixed_frame_seconds;
        std::uint64_t steps_seen = eng.clock().steps;
        auto start = std::chrono::steady_clock::now();
        for (double t = 0; t < kRunSeconds; t += dt) {
            if (t <= kSweepSeconds && volume)
                volume->set_position({-6.0f + float(t / kSweepSeconds) * 128.0f, 2.0f, 18.0f});
            auto f0 = std::chrono::steady_clock::now();
            eng.frame(dt);
            const double frame_ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - f0)
                    .count();
            if (eng.clock().steps != steps_seen) {
                steps_seen = eng.clock().steps;
                const std::size_t debris = physics->body_count() - bodies_start;
                physics_steps.add(physics->last_step_ms(), debris);
                frames.add(frame_ms, debris);
                // A burst house is re-dressed in the step it bursts; it stays 50 s.
                if (t <= kSweepSeconds + 1)
                    for (std::size_t h = 0; h < houses.size(); ++h)
                        if (g_timeline.burst_step[h] < 0 && houses[h]->material.index != intact)
                            g_timeline.burst_step[h] = long(physics_steps.ms.size()) - 1;
            }
            objects_peak = std::max(objects_peak, scene.object_count());
        }
        std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
        g_timeline.steps = long(physics_steps.ms.size());

        const Times busy = physics_steps.busy(), peak = physics_steps.near_peak();
        const Times fbusy = frames.busy();
        const std::size_t objects_end = scene.object_count();
        const long burst =
            long(std::count_if(g_timeline.burst_step.begin(), g_timeline.burst_step.end(),
                               [](long s) { return s >= 0; }));
        const long last_burst =
            *std::max_element(g_timeline.burst_step.begin(), g_timeline.burst_step.end());
        state.counters["houses_burst"] = double(burst);
        state.counters["last_burst_s"] = double(last_burst) * 0.02;
        state.counters["peak_debris_bodies"] = double(physics_steps.peak());
        state.counters["step_ms_median"] = busy.median;
        state.counters["step_ms_worst"] = busy.worst;
        state.counters["step_ms_median_near_peak"] = peak.median;
        state.counters["frame_ms_median"] = fbusy.median;
        state.counters["frame_ms_worst"] = fbusy.worst;
        state.counters["objects_start"] = double(objects_start);
        state.counters["objects_peak"] = double(objects_peak);
        state.counters["objects_end"] = double(objects_end);
        state.counters["peak_rss_mb"] = peak_rss_mb();
        std::printf(
            "town sweep: %ld of %d houses burst, the last at %.2f s; peak %zu debris bodies (+%zu "
            "others); "
            "physics step while debris lives (%zu steps): median %.2f ms, worst %.2f ms; near the "
            "peak "
            "(%zu steps) median %.2f ms; whole frame with a step: median %.2f ms, worst %.2f ms; "
            "objects "
            "start %zu, peak %zu, end %zu (start less the %d houses, which go 50 s after "
            "bursting); bodies "
            "end %zu; peak RSS %.1f MB\n",
            burst, kHouses, double(last_burst) * 0.02, physics_steps.peak(), bodies_start,
            busy.count, busy.median, busy.worst, peak.count, peak.median, fbusy.median, fbusy.worst,
            objects_start, objects_peak, objects_end, kHouses, physics->body_count(),
            peak_rss_mb());
        if (burst != kHouses || objects_end != objects_start - kHouses ||
            physics->body_count() != bodies_start)
            state.SkipWithError(
                "a house was missed, or broken versions or debris were left behind");
    }
}

// The town's debris replayed on bare Bullet with nothing of ours around it:
// the same 300 roofs, twelve boxes for each house at the step it burst, each
// box removed 300 steps (6 s) later, so every step holds the same number of
// bodies as the town's.
void BM_RawBulletSameBodies(benchmark::State& state) {
    if (g_timeline.steps == 0) {
        state.SkipWithError("needs BM_TownSweep first");
        return;
    }
    for (auto _ : state) {
        RawBulletWorld raw;
        btDiscreteDynamicsWorld& world = raw.world;

        btBoxShape ground_shape(btVector3(80, 0.5f, 40));
        btBoxShape house_shape(btVector3(1.5f, 1, 1.5f));
        btBoxShape debris_shape(btVector3(0.25f, 0.25f, 0.25f));
        std::vector<std::unique_ptr<btRigidBody>> statics;
        auto add_static = [&](btCollisionShape* shape, btVector3 at) {
            btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shape);
            info.m_startWorldTransform.setOrigin(at);
            statics.push_back(std::make_unique<btRigidBody>(info));
            world.addRigidBody(statics.back().get());
        };
        add_static(&ground_shape, btVector3(58, -0.5f, 18));
        for (int h = 0; h < kHouses; ++h)
            add_static(&house_shape, btVector3(float(h % 30) * 4, 1, float(h / 30) * 4));

        btVector3 inertia;
        debris_shape.calculateLocalInertia(1, inertia);
        struct Piece {
            std::unique_ptr<btDefaultMotionState> motion;
            std::unique_ptr<btRigidBody> body;
            long born;
        };
        std::vector<Piece> live;
        std::vector<std::vector<int>> bursts(std::size_t(g_timeline.steps) + 1);
        for (int h = 0; h < kHouses; ++h)
            if (long s = g_timeline.burst_step[std::size_t(h)]; s >= 0)
                bursts[std::size_t(s)].push_back(h);

        StepLog log;
        auto start = std::chrono::steady_clock::now();
        for (long s = 0; s < g_timeline.steps; ++s) {
            auto t0 = std::chrono::steady_clock::now();
            world.stepSimulation(0.02f, 0);
            log.add(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                        .count(),
                    live.size());
            // After the step, as the engine brings copies into being in its contact calls.
            for (int h : bursts[std::size_t(s)])
                for (int k = 0; k < kDebrisPerHouse; ++k) {
                    btVector3 at(float(h % 30) * 4 + (float(k / 4) - 1) * 0.7f,
                                 1 + (k % 4 < 2 ? 1.6f : 2.3f),
                                 float(h / 30) * 4 + (k % 2 ? 0.35f : -0.35f));
                    Piece p;
                    p.motion = std::make_unique<btDefaultMotionState>(
                        btTransform(btQuaternion::getIdentity(), at));
                    p.body = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(
                        1, p.motion.get(), &debris_shape, inertia));
                    p.born = s;
                    world.addRigidBody(p.body.get());
                    live.push_back(std::move(p));
                }
            auto gone = std::remove_if(live.begin(), live.end(), [&](Piece& p) {
                if (s - p.born < 300) return false;
                world.removeRigidBody(p.body.get());
                return true;
            });
            live.erase(gone, live.end());
        }
        std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
        for (Piece& p : live) world.removeRigidBody(p.body.get());
        for (auto& b : statics) world.removeRigidBody(b.get());
        const Times busy = log.busy(), peak = log.near_peak();
        state.counters["peak_debris_bodies"] = double(log.peak());
        state.counters["step_ms_median"] = busy.median;
        state.counters["step_ms_worst"] = busy.worst;
        state.counters["step_ms_median_near_peak"] = peak.median;
        std::printf(
            "bare Bullet, same bodies at the same steps: peak %zu; step while debris lives (%zu "
            "steps): "
            "median %.2f ms, worst %.2f ms; near the peak (%zu steps) median %.2f ms\n",
            log.peak(), busy.count, busy.median, busy.worst, peak.count, peak.median);
    }
}

}  // namespace

BENCHMARK(BM_TownSweep)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawBulletSameBodies)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();

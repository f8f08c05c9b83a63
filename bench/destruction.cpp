// A town swept by the tornado: 300 houses, each breaking into a broken version
// that brings 12 debris bodies into being, all reached by the destruction
// volume within 10 s, then cleared by their clean-up components. Measures the
// physics step against bare Bullet stepping the same number of bodies in the
// same run (overall, and band by band of live debris), the peak live bodies
// and memory, and that every copy is cleared.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "game/components.h"
#include "platform/engine.h"
#include "platform/physics/physics_components.h"
#include "platform/render/render_components.h"
#include "platform/scene.h"
#include "platform/scene_object.h"
#include "raw_bullet.h"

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
    // The first step at the peak: the debris rises up to it and falls after.
    std::size_t peak_step() const {
        return std::size_t(std::max_element(debris.begin(), debris.end()) - debris.begin());
    }
    // Steps with more than `low` and at most `high` debris, rising or falling.
    Times band(std::size_t low, std::size_t high, bool rising) const {
        std::vector<double> out;
        const std::size_t turn = peak_step();
        for (std::size_t i = 0; i < ms.size(); ++i)
            if (debris[i] > low && debris[i] <= high && (i <= turn) == rising) out.push_back(ms[i]);
        return summarise(out);
    }
};

// One run of the town: the physics step and whole frame of every step,
// with the debris alive at it, and the figures the benchmark reports.
struct TownRun {
    StepLog physics_steps, frames;
    std::size_t objects_start = 0, objects_peak = 0, objects_end = 0, bodies_start = 0,
                bodies_end = 0;
    long burst = 0, last_burst = 0;
    double seconds = 0;
    bool loaded = false;
};

TownRun run_town() {
    TownRun run;
    engine::EngineConfig config;
    config.content_dir = std::string(TORNADO_SOURCE_DIR) + "/content";
    config.overlay_dirs = {std::string(TORNADO_SOURCE_DIR) + "/tests/content"};
    config.seed = 7;
    config.prefs_path = ":memory:";
    config.components = game_components();
    engine::Engine eng(config);
    if (!eng.load_scene_now("test_structures_bench_town")) return run;
    run.loaded = true;
    engine::Scene& scene = *eng.scene();
    engine::ObjectHandle volume = scene.find("Volume")->handle();
    std::vector<engine::MeshRenderer*> houses;
    for (engine::SceneObject* o : scene.all_objects())
        if (o->name() == "House") houses.push_back(o->get_component<engine::MeshRenderer>());
    const int intact = houses.empty() ? -1 : houses[0]->material.index;
    auto* physics = scene.find_system<engine::PhysicsSystem>();
    run.objects_start = scene.object_count();
    run.bodies_start = physics->body_count();
    run.objects_peak = run.objects_start;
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
            const std::size_t debris = physics->body_count() - run.bodies_start;
            run.physics_steps.add(physics->last_step_ms(), debris);
            run.frames.add(frame_ms, debris);
            // A burst house is re-dressed in the step it bursts; it stays 50 s.
            if (t <= kSweepSeconds + 1)
                for (std::size_t h = 0; h < houses.size(); ++h)
                    if (g_timeline.burst_step[h] < 0 && houses[h]->material.index != intact)
                        g_timeline.burst_step[h] = long(run.physics_steps.ms.size()) - 1;
        }
        run.objects_peak = std::max(run.objects_peak, scene.object_count());
    }
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    g_timeline.steps = long(run.physics_steps.ms.size());
    run.objects_end = scene.object_count();
    run.bodies_end = physics->body_count();
    run.burst = long(std::count_if(g_timeline.burst_step.begin(), g_timeline.burst_step.end(),
                                   [](long s) { return s >= 0; }));
    run.last_burst = *std::max_element(g_timeline.burst_step.begin(), g_timeline.burst_step.end());
    return run;
}

void BM_TownSweep(benchmark::State& state) {
    for (auto _ : state) {
        const TownRun run = run_town();
        if (!run.loaded) {
            state.SkipWithError("test_structures_bench_town did not load");
            return;
        }
        state.SetIterationTime(run.seconds);
        const StepLog& physics_steps = run.physics_steps;
        const Times busy = physics_steps.busy(), peak = physics_steps.near_peak();
        const Times fbusy = run.frames.busy();
        state.counters["houses_burst"] = double(run.burst);
        state.counters["last_burst_s"] = double(run.last_burst) * 0.02;
        state.counters["peak_debris_bodies"] = double(physics_steps.peak());
        state.counters["step_ms_median"] = busy.median;
        state.counters["step_ms_worst"] = busy.worst;
        state.counters["step_ms_median_near_peak"] = peak.median;
        state.counters["frame_ms_median"] = fbusy.median;
        state.counters["frame_ms_worst"] = fbusy.worst;
        state.counters["objects_start"] = double(run.objects_start);
        state.counters["objects_peak"] = double(run.objects_peak);
        state.counters["objects_end"] = double(run.objects_end);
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
            run.burst, kHouses, double(run.last_burst) * 0.02, physics_steps.peak(),
            run.bodies_start, busy.count, busy.median, busy.worst, peak.count, peak.median,
            fbusy.median, fbusy.worst, run.objects_start, run.objects_peak, run.objects_end,
            kHouses, run.bodies_end, peak_rss_mb());
        if (run.burst != kHouses || run.objects_end != run.objects_start - kHouses ||
            run.bodies_end != run.bodies_start)
            state.SkipWithError(
                "a house was missed, or broken versions or debris were left behind");
    }
}

// The town's debris replayed on bare Bullet with nothing of ours around it:
// the same 300 roofs, twelve boxes for each house at the step it burst, each
// box removed 300 steps (6 s) later, so every step holds the same number of
// bodies as the town's.
// Each step's time covers what Bullet is asked in it: the step, and putting
// in and taking out the pieces of that step (building them is left out).
StepLog run_raw_same_bodies() {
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
    std::vector<Piece> born;
    for (long s = 0; s < g_timeline.steps; ++s) {
        // After the step, as the engine brings copies into being in its contact calls.
        born.clear();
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
                born.push_back(std::move(p));
            }
        auto t0 = std::chrono::steady_clock::now();
        world.stepSimulation(0.02f, 0);
        for (Piece& p : born) world.addRigidBody(p.body.get());
        auto gone = std::remove_if(live.begin(), live.end(), [&](Piece& p) {
            if (s - p.born < 300) return false;
            world.removeRigidBody(p.body.get());
            return true;
        });
        log.add(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                    .count(),
                live.size());
        live.erase(gone, live.end());
        for (Piece& p : born) live.push_back(std::move(p));
    }
    for (Piece& p : live) world.removeRigidBody(p.body.get());
    for (auto& b : statics) world.removeRigidBody(b.get());
    return log;
}

void BM_RawBulletSameBodies(benchmark::State& state) {
    if (g_timeline.steps == 0) {
        state.SkipWithError("needs BM_TownSweep first");
        return;
    }
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        const StepLog log = run_raw_same_bodies();
        std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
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

// The engine's physics step against bare Bullet's at each count of live
// debris, 300 at a time, apart while the debris rises (houses bursting,
// bodies coming in and falling) and while it falls (pieces settled, asleep,
// being cleared), which cost very differently: the ratio of their median
// step times in each band and phase, per round of (town, bare Bullet
// replaying its bursts), min/median/max over three rounds.
void BM_SweepVsBulletByDebris(benchmark::State& state) {
    constexpr int kBand = 300, kBands = 8, kSweepRounds = 3;
    constexpr int kSlots = 2 * kBands;  // band * 2 + (0 rising, 1 falling)
    for (auto _ : state) {
        std::vector<std::vector<double>> ratios(kSlots), engine_ms(kSlots), raw_ms(kSlots);
        for (int round = 0; round < kSweepRounds; ++round) {
            const TownRun town = run_town();
            if (!town.loaded) {
                state.SkipWithError("test_structures_bench_town did not load");
                return;
            }
            const StepLog raw = run_raw_same_bodies();
            for (int slot = 0; slot < kSlots; ++slot) {
                const int band = slot / 2;
                const bool rising = slot % 2 == 0;
                const std::size_t low = std::size_t(band * kBand), high = low + kBand;
                const Times e = town.physics_steps.band(low, high, rising);
                const Times r = raw.band(low, high, rising);
                if (e.count == 0 || r.count == 0) continue;
                engine_ms[std::size_t(slot)].push_back(e.median);
                raw_ms[std::size_t(slot)].push_back(r.median);
                ratios[std::size_t(slot)].push_back(e.median / r.median);
            }
        }
        state.SetIterationTime(1);
        std::printf(
            "engine physics step / bare Bullet by live debris (median step in the band and "
            "phase; min/median/max of %d rounds)\n",
            kSweepRounds);
        for (int slot = 0; slot < kSlots; ++slot) {
            if (ratios[std::size_t(slot)].empty()) continue;
            const int band = slot / 2;
            const bool rising = slot % 2 == 0;
            const Spread q = spread_of(ratios[std::size_t(slot)]);
            const Spread e = spread_of(engine_ms[std::size_t(slot)]),
                         r = spread_of(raw_ms[std::size_t(slot)]);
            std::printf(
                "  %4d-%4d debris, %s: engine %.3f ms, bare %.3f ms, ratio %.3f/%.3f/%.3f\n",
                band * kBand + 1, (band + 1) * kBand, rising ? "rising " : "falling", e.median,
                r.median, q.min, q.median, q.max);
            const std::string name =
                "ratio_" + std::to_string((band + 1) * kBand) + (rising ? "_rising" : "_falling");
            state.counters[name + "_min"] = q.min;
            state.counters[name + "_median"] = q.median;
            state.counters[name + "_max"] = q.max;
        }
    }
}

}  // namespace

BENCHMARK(BM_TownSweep)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawBulletSameBodies)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SweepVsBulletByDebris)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();

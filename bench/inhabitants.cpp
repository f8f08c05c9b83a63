// LEVEL4's rolling hills with 300 people (villagers, workers, soldiers) and
// 100 animals (60 sheep that walk and turn towards the tornado, 40 cows)
// packed onto a square near the hamlet, so they walk, turn about and bump
// into each other, against the same level without them, run after one
// another in the same process. Measures the physics step and the whole frame
// (every behaviour's step, the animators) over 30 s after the people's first
// inert 3 s, which take in the first two about-turns at 20 s and 30 s.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "game/components.h"
#include "platform/content/content.h"
#include "platform/engine.h"
#include "platform/physics/physics_components.h"
#include "platform/random.h"
#include "platform/scene.h"
#include "platform/scene_object.h"

using namespace engine;

namespace {

constexpr int kPeople = 300;
constexpr int kSheep = 60;
constexpr int kCows = 40;
constexpr double kSettle = 4.0;  // the people's first 3 s hang still
constexpr double kMeasure = 30.0;
constexpr int kRounds = 5;     // baseline and crowded, alternately
constexpr float kHips = 1.2f;  // a person's root above the ground, as the level generator puts it

struct Run {
    std::vector<double> step_ms;   // the physics system's step
    std::vector<double> frame_ms;  // whole frames that held one step
    std::size_t bodies = 0;
};

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Places `count` copies of `kind` at random on the 120 m square round (cx, cz),
// their roots `lift` above the ground (a person's root is its hips), facing
// random ways.
void place(Engine& eng, const std::string& kind, int count, float cx, float cz, float lift,
           Random& rnd) {
    ContentErrors errors;
    const ObjectDef* def = eng.content().template_def(kind, errors);
    if (!def) return;
    auto* ground = eng.scene()->find("Ground")->get_component<TerrainCollider>();
    const Vec3 origin = eng.scene()->find("Ground")->position();
    for (int i = 0; i < count; ++i) {
        const float x = cx + rnd.range_float(-60, 60), z = cz + rnd.range_float(-60, 60);
        const float y = origin.y + ground->height_at(x - origin.x, z - origin.z) + lift;
        eng.scene()->instantiate(*def, {x, y, z}, euler_degrees({0, rnd.range_float(0, 360), 0}));
    }
}

Run run_level(bool crowded) {
    EngineConfig cfg;
    cfg.seed = 11;
    cfg.prefs_path = ":memory:";
    cfg.components = game_components();
    Engine eng(cfg);
    Run r;
    if (!eng.load_scene_now("LEVEL4")) return r;
    if (crowded) {
        Random rnd(5);
        place(eng, "Villager", kPeople / 3, 0, 60, kHips, rnd);
        place(eng, "Worker", kPeople / 3, 0, 60, kHips, rnd);
        place(eng, "Soldier", kPeople - 2 * (kPeople / 3), 0, 60, kHips, rnd);
        place(eng, "LivingSheep", kSheep, 0, 60, 0.05f, rnd);
        place(eng, "LivingCow", kCows, 0, 60, 0.05f, rnd);
    }
    auto* physics = eng.scene()->find_system<PhysicsSystem>();
    const double dt = cfg.fixed_frame_seconds;
    std::uint64_t steps = eng.clock().steps;
    for (double t = 0; t < kSettle + kMeasure; t += dt) {
        const auto t0 = std::chrono::steady_clock::now();
        eng.frame(dt);
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                .count();
        if (eng.clock().steps == steps) continue;
        const bool one_step = eng.clock().steps == steps + 1;
        steps = eng.clock().steps;
        if (t < kSettle) continue;
        r.step_ms.push_back(physics->last_step_ms());
        if (one_step) r.frame_ms.push_back(ms);
    }
    r.bodies = physics->body_count();
    return r;
}

void BM_InhabitantsOnLevel4(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<double> base_step, base_frame, with_step, with_frame, added_step, added_frame;
        std::size_t bodies_base = 0, bodies_with = 0;
        for (int i = 0; i < kRounds; ++i) {
            const Run b = run_level(false);
            const Run w = run_level(true);
            bodies_base = b.bodies, bodies_with = w.bodies;
            base_step.push_back(median(b.step_ms)), base_frame.push_back(median(b.frame_ms));
            with_step.push_back(median(w.step_ms)), with_frame.push_back(median(w.frame_ms));
            added_step.push_back(with_step.back() - base_step.back());
            added_frame.push_back(with_frame.back() - base_frame.back());
        }
        auto mmm = [](std::vector<double> v) {
            std::sort(v.begin(), v.end());
            return std::array<double, 3>{v.front(), v[v.size() / 2], v.back()};
        };
        const auto bs = mmm(base_step), ws = mmm(with_step), as = mmm(added_step);
        const auto bf = mmm(base_frame), wf = mmm(with_frame), af = mmm(added_frame);
        state.counters["added_step_ms_median"] = as[1];
        state.counters["added_frame_ms_median"] = af[1];
        state.counters["step_ratio"] = ws[1] / bs[1];
        state.counters["frame_ratio"] = wf[1] / bf[1];
        std::printf(
            "LEVEL4, %d people + %d sheep + %d cows (%zu bodies, %zu without), medians of %d runs "
            "each "
            "(min / median / max over the runs):\n"
            "  physics step: without %.3f / %.3f / %.3f ms, with %.3f / %.3f / %.3f ms, added %.3f "
            "/ %.3f / "
            "%.3f ms, ratio %.2f\n"
            "  frame with one step: without %.3f / %.3f / %.3f ms, with %.3f / %.3f / %.3f ms, "
            "added %.3f / "
            "%.3f / %.3f ms, ratio %.2f\n",
            kPeople, kSheep, kCows, bodies_with, bodies_base, kRounds, bs[0], bs[1], bs[2], ws[0],
            ws[1], ws[2], as[0], as[1], as[2], ws[1] / bs[1], bf[0], bf[1], bf[2], wf[0], wf[1],
            wf[2], af[0], af[1], af[2], wf[1] / bf[1]);
    }
}

}  // namespace

BENCHMARK(BM_InhabitantsOnLevel4)->Iterations(1)->Unit(benchmark::kSecond);

BENCHMARK_MAIN();

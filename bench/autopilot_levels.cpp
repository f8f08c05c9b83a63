// How much faster than real time a level plays headless: the autopilot
// playing it to its end (goals met, or the clock out in LEVEL12), against
// the same level left idle for as many game seconds in the same process.
// Counters: game seconds per wall second ("x_real_time"), the game seconds
// played, and the autopilot's peaks of live objects and rigid bodies.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "game/components.h"
#include "mission/countdown.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "tools/autopilot.h"

using namespace engine;

namespace {

EngineConfig config() {
    EngineConfig cfg;
    cfg.prefs_path = ":memory:";
    cfg.seed = 7;
    cfg.components = game_components();
    return cfg;
}

// The game seconds the autopilot spent in each level, for the idle baseline.
double played[13] = {};

void BM_Autopilot(benchmark::State& state, int level) {
    const std::string scene = "LEVEL" + std::to_string(level);
    double wall = 0, game = 0;
    tools::AutopilotReport r;
    for (auto _ : state) {
        Countdown::reset_all();
        Engine eng(config());
        eng.prefs().set_int("Levelunlock", level - 1);
        eng.load_scene_now(scene);
        tools::Autopilot pilot(eng);
        const auto t0 = std::chrono::steady_clock::now();
        r = pilot.run(905.0);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        game += r.game_time;
    }
    played[level] = r.game_time;
    state.counters["x_real_time"] = game / wall;
    state.counters["game_s"] = r.game_time;
    state.counters["goals_s"] = r.goals_time;
    state.counters["peak_objects"] = static_cast<double>(r.peak_objects);
    state.counters["peak_bodies"] = static_cast<double>(r.peak_bodies);
}

// The baseline: the level running with nobody at the controls.
void BM_Idle(benchmark::State& state, int level) {
    const std::string scene = "LEVEL" + std::to_string(level);
    const double seconds = played[level] > 0 ? played[level] : 120.0;
    double wall = 0, game = 0;
    for (auto _ : state) {
        Countdown::reset_all();
        Engine eng(config());
        eng.load_scene_now(scene);
        const double dt = eng.config().fixed_frame_seconds;
        const auto t0 = std::chrono::steady_clock::now();
        for (double t = 0; t < seconds; t += dt) eng.frame(dt);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        game += seconds;
    }
    state.counters["x_real_time"] = game / wall;
    state.counters["game_s"] = seconds;
}

void register_levels() {
    for (int level = 1; level <= 12; ++level) {
        const std::string name = "LEVEL" + std::to_string(level);
        benchmark::RegisterBenchmark(("BM_Autopilot/" + name).c_str(), BM_Autopilot, level)
            ->Unit(benchmark::kSecond)
            ->Iterations(1);
        benchmark::RegisterBenchmark(("BM_Idle/" + name).c_str(), BM_Idle, level)
            ->Unit(benchmark::kSecond)
            ->Iterations(1);
    }
}

}  // namespace

int main(int argc, char** argv) {
    register_levels();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

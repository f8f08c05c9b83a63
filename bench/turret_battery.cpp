// A battery of anti-aircraft guns, each firing a shell every frame (a
// cool-down of 0, a target that never leaves): the shipped shell's body,
// collider, trail and tracer, on the shells' layer, which meets neither other
// shells nor the guns, cleared after 0.75 s (so 1,000 guns keep about 45,000
// shells alive, under the scene's cap on objects). Measures wall time per second of game for 1,000
// guns against 100 in the same run (the ratio shows how the cost grows with
// the shells alive), the live objects at the end and the peak memory.
//
//     build/release/bench_turret_battery --benchmark_repetitions=3
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "game/components.h"
#include "platform/engine.h"
#include "platform/scene.h"

namespace {

namespace fs = std::filesystem;

double peak_rss_mb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;
}

// A scene of `guns` guns on a grid 8 m apart, each its own target.
fs::path battery_overlay(int guns) {
    fs::path dir =
        fs::temp_directory_path() /
        ("tornado_bench_battery_" + std::to_string(getpid()) + "_" + std::to_string(guns));
    fs::create_directories(dir / "scenes");
    fs::create_directories(dir / "templates");
    nlohmann::json shell = nlohmann::json::parse(
        std::ifstream(fs::path(TORNADO_SOURCE_DIR) / "content/templates/AAShell.json"));
    shell["name"] = "BenchShell";
    nlohmann::json parts = nlohmann::json::array();
    for (const nlohmann::json& c : shell["components"])
        if (c["type"] != "AAbullets") parts.push_back(c);
    parts.push_back({{"type", "DeleteObjecttimer"}, {"timerdel", 0.75}});
    shell["components"] = parts;
    std::ofstream(dir / "templates" / "BenchShell.json") << shell;
    nlohmann::json objects = nlohmann::json::array();
    objects.push_back({{"name", "Cam"},
                       {"position", {0, 40, -60}},
                       {"components", {{{"type", "Camera"}, {"main", true}}}}});
    const int side = 32;
    for (int i = 0; i < guns; ++i) {
        const std::string name = "Gun " + std::to_string(i);
        objects.push_back({{"name", name},
                           {"tag", "Enemy"},
                           {"layer", "Defences"},
                           {"position", {8 * (i % side), 1, 8 * (i / side)}},
                           {"rotation", {-30, 0, 0}},
                           {"components",
                            {{{"type", "TurretfireAAA"},
                              {"projectile", "BenchShell"},
                              {"projectileSpeed", 80},
                              {"coolDown", 0},
                              {"mytarget", name}}}}});
    }
    std::ofstream(dir / "scenes" / "bench_battery.json") << nlohmann::json{{"objects", objects}};
    return dir;
}

void run_battery(benchmark::State& state) {
    const int guns = static_cast<int>(state.range(0));
    const double game_seconds = static_cast<double>(state.range(1));
    const fs::path overlay = battery_overlay(guns);
    std::size_t objects = 0;
    for (auto _ : state) {
        engine::EngineConfig cfg;
        cfg.components = game_components();
        cfg.overlay_dirs = {overlay.string()};
        cfg.on_log = [](const engine::LogLine& l) {
            if (l.warning) std::fprintf(stderr, "warning: %s\n", l.text.c_str());
        };
        engine::Engine eng(cfg);
        if (!eng.load_scene_now("bench_battery")) {
            state.SkipWithError("the battery scene did not load");
            break;
        }
        const auto start = std::chrono::steady_clock::now();
        eng.run_for(game_seconds);
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(wall);
        objects = eng.scene()->object_count();
    }
    fs::remove_all(overlay);
    state.counters["wall_s_per_game_s"] =
        benchmark::Counter(double(state.iterations()) * game_seconds,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["live_objects"] = double(objects);
    state.counters["peak_rss_mb"] = peak_rss_mb();
}

// 100 guns are the baseline of the same run; 1,000 the battery itself.
BENCHMARK(run_battery)
    ->Args({100, 5})
    ->Args({1000, 5})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();

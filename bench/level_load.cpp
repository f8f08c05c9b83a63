// How long a level takes to start: reading and checking its file (and the
// templates it names), then building its objects, bodies and HUD.
#include <benchmark/benchmark.h>

#include <string>

#include "game/components.h"
#include "platform/content/content.h"
#include "platform/engine.h"
#include "platform/scene.h"

using namespace engine;

namespace {

void BM_LoadLevel(benchmark::State& state, const std::string& level) {
    for (auto _ : state) {
        EngineConfig
            cfg;  // a fresh engine: nothing compiled yet, so the files are read and checked
        cfg.components = game_components();
        Engine eng(cfg);
        bool ok = eng.load_scene_now(level);
        eng.frame();  // the first frame's calls
        benchmark::DoNotOptimize(ok);
        state.counters["objects"] = static_cast<double>(eng.scene()->object_count());
    }
}

// Building again from the compiled level, as a replay does.
void BM_ReloadLevel(benchmark::State& state, const std::string& level) {
    EngineConfig cfg;
    cfg.components = game_components();
    Engine eng(cfg);
    eng.load_scene_now(level);
    for (auto _ : state) {
        eng.load_scene_now(level);
        eng.frame();
    }
}

}  // namespace

// Every level, and the largest ones again from the compiled level.
BENCHMARK_CAPTURE(BM_LoadLevel, LEVEL1, std::string("LEVEL1"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadLevel, LEVEL2, std::string("LEVEL2"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadLevel, LEVEL3, std::string("LEVEL3"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadLevel, LEVEL4, std::string("LEVEL4"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadLevel, LEVEL5, std::string("LEVEL5"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadLevel, LEVEL6, std::string("LEVEL6"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadLevel, LEVEL7, std::string("LEVEL7"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadLevel, LEVEL8, std::string("LEVEL8"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadLevel, LEVEL9, std::string("LEVEL9"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadLevel, LEVEL10, std::string("LEVEL10"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadLevel, LEVEL11, std::string("LEVEL11"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadLevel, LEVEL12, std::string("LEVEL12"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReloadLevel, LEVEL4, std::string("LEVEL4"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReloadLevel, LEVEL6, std::string("LEVEL6"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReloadLevel, LEVEL12, std::string("LEVEL12"))->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

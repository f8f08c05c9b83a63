// What the structures' detail costs a frame: LEVEL1 after the autopilot has
// played 20 s of it (a house and a shed broken, their debris flying), drawn
// at 1280x720 with everything, and with the details of the buildings hidden
// (the houses' and fuel station's "Detail", the broken versions' "Burnt"
// dressing), in the same process, in turn. Run under a display:
//   scripts/with-display.sh build/release/bench_window_structures
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "game/components.h"
#include "platform/engine.h"
#include "platform/gl/gl_renderer.h"
#include "platform/render/render_components.h"
#include "platform/scene.h"
#include "platform/sdl/window.h"
#include "tools/autopilot.h"

namespace engine {
namespace {

struct Level {
    std::unique_ptr<Window> window;
    std::unique_ptr<GlRenderer> renderer;
    std::unique_ptr<Engine> engine;
    RenderFrame full, plain;

    Level() {
        std::string error;
        WindowOptions wo;
        wo.hidden = true;
        wo.vsync = false;
        window = Window::open(wo, error);
        if (window) renderer = GlRenderer::create({}, error);
        if (!renderer) {
            std::fprintf(stderr, "cannot start the window: %s\n", error.c_str());
            return;
        }
        EngineConfig cfg;
        cfg.prefs_path = ":memory:";
        cfg.components = game_components();
        engine = std::make_unique<Engine>(cfg);
        engine->load_scene_now("LEVEL1");
        tools::Autopilot pilot(*engine);
        pilot.run(20.0);
        full.width = plain.width = 1280;
        full.height = plain.height = 720;
        build_render_frame(*engine->scene(), full, 1.0f);
        for (SceneObject* o : engine->scene()->all_objects())
            if (o->name() == "Detail" || o->name() == "Burnt") o->set_active(false);
        build_render_frame(*engine->scene(), plain, 1.0f);
    }
};

Level& level() {
    static Level l;
    return l;
}

double draw_ms(Level& l, const RenderFrame& f) {
    const auto t0 = std::chrono::steady_clock::now();
    l.renderer->draw(f);
    l.renderer->finish();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// The two frames drawn in turn, so both see the same load on the machine;
// reports each one's min, median and max and the ratio of the medians.
void BM_Level1DetailsAgainstHidden(benchmark::State& state) {
    Level& l = level();
    if (!l.renderer) {
        state.SkipWithError("no window");
        return;
    }
    std::vector<double> full, plain;
    for (auto _ : state) {
        full.push_back(draw_ms(l, l.full));
        plain.push_back(draw_ms(l, l.plain));
    }
    auto report = [&](std::vector<double>& v, const char* name) {
        std::sort(v.begin(), v.end());
        state.counters[std::string(name) + "_min_ms"] = v.front();
        state.counters[std::string(name) + "_median_ms"] = v[v.size() / 2];
        state.counters[std::string(name) + "_max_ms"] = v.back();
        return v[v.size() / 2];
    };
    const double with = report(full, "details"), without = report(plain, "hidden");
    state.counters["ratio"] = with / without;
    state.counters["meshes_details"] = static_cast<double>(l.full.meshes.size());
    state.counters["meshes_hidden"] = static_cast<double>(l.plain.meshes.size());
}
BENCHMARK(BM_Level1DetailsAgainstHidden)->Unit(benchmark::kMillisecond)->Iterations(60);

}  // namespace
}  // namespace engine

BENCHMARK_MAIN();

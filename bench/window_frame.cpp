// Frame time of the levels in the window, with the autopilot playing, the
// tornado grown to EF5 and the debris of what it broke in the air. Each level
// is played headless for a warm-up, then 600 frames are drawn at 1280x720 and
// timed apart: the simulation (engine frame and building the render frame,
// on the CPU) and the render pass (draw and glFinish, so what the GPU did is
// in it), then the buffer swap. Run under a display, release build:
//   scripts/with-display.sh build/release/bench_window_frame [LEVEL...] [--frames N] [--warmup S]
//       [--quality full|default] [--baseline]
// With --baseline each level is also drawn at full quality (no render scale,
// 2048 shadow map) in the same process and the default's ratio to it printed.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "mission/countdown.h"
#include "platform/engine.h"
#include "platform/render/render_components.h"
#include "platform/scene.h"
#include "platform/window/gl_renderer.h"
#include "platform/window/window.h"
#include "tools/autopilot.h"

namespace {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

struct Spread {
    double min = 0, median = 0, max = 0;
};

Spread spread(std::vector<double> v) {
    if (v.empty()) return {};
    std::sort(v.begin(), v.end());
    return {v.front(), v[v.size() / 2], v.back()};
}

struct Result {
    Spread sim, render, total;
    std::size_t billboards = 0, meshes = 0, bodies = 0;
    bool ok = false;
};

Result run_level(engine::Window& window, const std::string& level, const engine::RendererOptions& ro,
                 int frames, double warmup) {
    Result r;
    engine::EngineConfig cfg;
    cfg.seed = 7;
    cfg.screen_size = {static_cast<float>(window.drawable_width()), static_cast<float>(window.drawable_height())};
    engine::Engine eng(cfg);
    if (!eng.load_scene_now(level)) {
        std::fprintf(stderr, "%s: cannot load\n", level.c_str());
        return r;
    }
    std::string error;
    auto renderer = engine::GlRenderer::create(ro, error);
    if (!renderer) {
        std::fprintf(stderr, "renderer: %s\n", error.c_str());
        return r;
    }
    tools::Autopilot pilot(eng);
    const double dt = cfg.fixed_frame_seconds;
    pilot.steer();
    eng.frame(dt);
    pilot.observe();
    // Past 1000 points: the controller grows the tornado to EF5 in its next step.
    Countdown::Damagescore = 1001;
    for (double t = 0; t < warmup && !pilot.finished(); t += dt) {
        pilot.steer();
        eng.frame(dt);
        pilot.observe();
    }
    engine::RenderFrame frame;
    frame.width = window.drawable_width();
    frame.height = window.drawable_height();
    renderer->set_output_size(frame.width, frame.height);
    std::vector<double> sim, render, total;
    for (int i = 0; i < frames; ++i) {
        auto t0 = Clock::now();
        pilot.steer();
        eng.frame(dt);
        pilot.observe();
        engine::Scene* scene = eng.scene();
        if (!scene) break;
        const auto& clock = eng.clock();
        float step = clock.step_length > 0 ? clock.step_length : 0.02f;
        engine::build_render_frame(*scene, frame, static_cast<float>(clock.accumulator / step));
        double sim_ms = ms_since(t0);
        auto t1 = Clock::now();
        renderer->draw(frame);
        renderer->finish();
        double render_ms = ms_since(t1);
        window.swap();
        sim.push_back(sim_ms);
        render.push_back(render_ms);
        total.push_back(ms_since(t0));
        r.billboards = std::max(r.billboards, frame.billboards.size());
        r.meshes = std::max(r.meshes, frame.meshes.size());
    }
    r.bodies = pilot.report().peak_bodies;
    r.sim = spread(sim);
    r.render = spread(render);
    r.total = spread(total);
    r.ok = !total.empty();
    return r;
}

void print(const std::string& level, const char* quality, const Result& r) {
    std::printf("%-7s %-8s sim %5.2f/%5.2f/%6.2f  render %5.2f/%5.2f/%6.2f  frame %5.2f/%5.2f/%6.2f ms"
                "  (meshes %zu, particles %zu, bodies %zu)\n",
                level.c_str(), quality, r.sim.min, r.sim.median, r.sim.max, r.render.min, r.render.median,
                r.render.max, r.total.min, r.total.median, r.total.max, r.meshes, r.billboards, r.bodies);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> levels;
    int frames = 600;
    double warmup = 30.0;
    bool baseline = false;
    std::string quality = "default";
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--frames" && i + 1 < argc) frames = std::max(1, std::atoi(argv[++i]));
        else if (a == "--warmup" && i + 1 < argc) warmup = std::max(0.0, std::atof(argv[++i]));
        else if (a == "--quality" && i + 1 < argc) quality = argv[++i];
        else if (a == "--baseline") baseline = true;
        else if (a.rfind("--", 0) == 0) {
            std::fprintf(stderr, "usage: %s [LEVEL...] [--frames N] [--warmup S] [--quality full|default] [--baseline]\n",
                         argv[0]);
            return 2;
        } else levels.push_back(a);
    }
    if (levels.empty()) levels = {"LEVEL1", "LEVEL2", "LEVEL3", "LEVEL4"};

    std::string error;
    engine::WindowOptions wo;
    wo.width = 1280, wo.height = 720;
    wo.vsync = false;
    auto window = engine::Window::open(wo, error);
    if (!window) {
        std::fprintf(stderr, "cannot open the window: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s, %dx%d, %d frames after %.0f s of play; min/median/worst\n", window->gl_version().c_str(),
                window->drawable_width(), window->drawable_height(), frames, warmup);
    const engine::RendererOptions full = engine::quality_options(engine::RenderQuality::Full);
    engine::RendererOptions chosen;
    if (quality != "default") {
        engine::RenderQuality q;
        if (!engine::parse_render_quality(quality, q)) {
            std::fprintf(stderr, "--quality: low, medium, high, full or default\n");
            return 2;
        }
        chosen = engine::quality_options(q);
    }
    bool failed = false;
    for (const std::string& level : levels) {
        Result base;
        if (baseline) {
            base = run_level(*window, level, full, frames, warmup);
            print(level, "full", base);
        }
        Result r = run_level(*window, level, chosen, frames, warmup);
        print(level, quality.c_str(), r);
        failed |= !r.ok;
        if (baseline && base.ok && r.ok)
            std::printf("%-7s ratio to full: render %.2f, frame %.2f (medians)\n", level.c_str(),
                        r.render.median / base.render.median, r.total.median / base.total.median);
    }
    return failed ? 1 : 0;
}

// Frame time of the levels (all of them unless named) in the window, with the autopilot playing,
// the tornado grown to EF5 and the debris of what it broke in the air. Each level is played
// headless for a warm-up of at least --warmup S seconds (its last 10 frames drawn, so the GL
// driver has compiled its shaders),
// then 600 frames are drawn at 1280x720 as the game window draws them: each frame built by the step
// before is drawn while the next step runs on the CPU (the rasteriser threads drawing the world
// meanwhile). The game's clock runs on the wall clock as in the window: after a slow frame the
// next one steps twice (or more) to catch up. The timed stretch starts where a first, untimed run
// of the level found the most debris in the air, so what is timed is the level at its busiest.
// Beside each frame's wall time the process's CPU time is printed (every thread: the step, the
// driver and the rasteriser threads), which a loaded or two-core machine cannot hide. Timed apart:
// the simulation (engine frame and building the render frame, on the CPU) and the render pass (draw
// and glFinish, so what the GPU did is in it, less the step run inside it), then the whole frame
// with the buffer swap. Run under a display, release build:
//   scripts/with-display.sh build/release/bench_window_frame [LEVEL...] [--frames N] [--warmup S]
//       [--quality low|medium|high] [--scale S] [--baseline] [--screenshots DIR] [--passes]
//       [--serial]
// --serial steps before drawing each frame instead, the render pass timed
// with nothing overlapping it;
// --passes also times each render pass (waiting for the GPU after each);
// --scale draws the world at S of the window's size instead of the quality's scale;
// --msaa N draws it with N samples a pixel.
// With --baseline each level is also drawn at high quality (no render scale,
// 2048 soft shadow map) in the same process and the chosen one's ratio to it printed.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "game/components.h"
#include "mission/countdown.h"
#include "platform/content/content.h"
#include "platform/engine.h"
#include "platform/gl/gl_renderer.h"
#include "platform/physics/physics_components.h"
#include "platform/render/render_components.h"
#include "platform/scene.h"
#include "platform/sdl/window.h"
#include "tools/autopilot.h"

namespace {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// CPU time of the whole process (every rasteriser thread), in milliseconds:
// the work a pass took, which other load on the machine does not inflate.
double process_cpu_ms() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) * 1e-6;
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
    Spread sim, render, total, render_cpu, submit, main_cpu, frame_cpu, steps, debris;
    double pass_ms[engine::RenderStats::PassCount] = {};  // medians, with --passes
    double pass_cpu_ms[engine::RenderStats::PassCount] = {};
    std::size_t billboards = 0, meshes = 0, bodies = 0, streaks = 0, hud_quads = 0;
    int draw_calls = 0, batches = 0;                // highest seen
    long long triangles = 0, shadow_triangles = 0;  // highest seen
    float fill = 0;  // the billboards' area on screen in screens, highest seen
    bool ok = false;
};

// Rigid bodies live in the scene: the debris of what was broken, mostly.
std::size_t live_bodies(engine::Scene& scene) {
    std::size_t n = 0;
    for (engine::SceneObject* o : scene.all_objects())
        if (o->active_in_scene() && o->get_component<engine::RigidBody>()) ++n;
    return n;
}

engine::EngineConfig bench_config(const engine::Window& window) {
    engine::EngineConfig cfg;
    cfg.components = game_components();
    cfg.seed = 7;
    cfg.screen_size = {static_cast<float>(window.drawable_width()),
                       static_cast<float>(window.drawable_height())};
    return cfg;
}

// Plays the level headless (as the warm-up does: EF5 from the start) for up
// to `limit` seconds and returns the time after at least `earliest` seconds
// at which the next `span` seconds hold the most live bodies, summed over
// samples a quarter second apart.
double busiest_time(const engine::Window& window, const std::string& level, double earliest,
                    double span, double limit) {
    engine::EngineConfig cfg = bench_config(window);
    engine::Engine eng(cfg);
    if (!eng.load_scene_now(level)) return earliest;
    tools::Autopilot pilot(eng);
    const double dt = cfg.fixed_frame_seconds;
    pilot.steer();
    eng.frame(dt);
    pilot.observe();
    Countdown::Damagescore = 1001;
    std::vector<double> counts;  // one a quarter second
    int frame = 0;
    for (double t = 0; t < limit && !pilot.finished() && eng.scene(); t += dt, ++frame) {
        pilot.steer();
        eng.frame(dt);
        pilot.observe();
        if (frame % 15 == 0 && eng.scene())
            counts.push_back(static_cast<double>(live_bodies(*eng.scene())));
    }
    const auto first = static_cast<std::size_t>(earliest * 4.0);
    const auto width = std::max<std::size_t>(1, static_cast<std::size_t>(span * 4.0));
    if (counts.size() < first + width) return earliest;
    double best = -1, sum = 0;
    std::size_t best_at = first;
    for (std::size_t i = first; i < first + width; ++i) sum += counts[i];
    for (std::size_t i = first;; ++i) {
        if (sum > best) best = sum, best_at = i;
        if (i + width >= counts.size()) break;
        sum += counts[i + width] - counts[i];
    }
    return static_cast<double>(best_at) / 4.0;
}

Result run_level(engine::Window& window, const std::string& level,
                 const engine::RendererOptions& ro, int frames, double warmup, bool serial,
                 const std::string& screenshot) {
    Result r;
    engine::EngineConfig cfg = bench_config(window);
    // Stepped on the wall clock once timed, as the game window steps.
    cfg.fixed_frame_time = false;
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
    // The first frames the driver draws compile its shader variants and
    // upload textures: a level's start, not its play.
    for (int i = 0; i < 10 && eng.scene(); ++i) {
        pilot.steer();
        eng.frame(dt);
        pilot.observe();
        engine::build_render_frame(*eng.scene(), frame, 0.0f);
        renderer->draw(frame);
        renderer->finish();
        window.swap();
    }
    std::vector<double> sim, render, total, render_cpu, submit, main_cpu, frame_cpu, steps, debris;
    double real_dt = dt;  // the last frame's wall time, which the next step catches up on
    std::vector<double> passes[engine::RenderStats::PassCount],
        pass_cpu[engine::RenderStats::PassCount];
    engine::RenderFrame next = frame;  // built by a step while `frame` is drawn
    const auto thread_cpu_ms = [] {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) * 1e-6;
    };
    for (int i = 0; i < frames; ++i) {
        auto t0 = Clock::now();
        const double frame_cpu0 = process_cpu_ms();
        double sim_ms = 0, sim_cpu = 0;
        std::uint64_t steps0 = eng.clock().steps;
        bool lost = false;
        const std::function<void()> step = [&] {
            const auto s0 = Clock::now();
            const double c0 = thread_cpu_ms();
            pilot.steer();
            eng.frame(real_dt);
            pilot.observe();
            if (engine::Scene* scene = eng.scene()) {
                const auto& clock = eng.clock();
                float step_length = clock.step_length > 0 ? clock.step_length : 0.02f;
                engine::build_render_frame(*scene, next,
                                           static_cast<float>(clock.accumulator / step_length));
            } else {
                lost = true;
            }
            sim_ms = ms_since(s0);
            sim_cpu = thread_cpu_ms() - c0;
        };
        if (serial) {
            step();
            if (lost) break;
            std::swap(frame, next);
        }
        // As the game window does: the frame built last is drawn while the next step runs.
        auto t1 = Clock::now();
        const double cpu0 = process_cpu_ms();
        const double main0 = thread_cpu_ms();
        renderer->draw(frame, serial ? std::function<void()>{} : step);
        const double overlap = serial ? 0.0 : sim_ms;
        submit.push_back(ms_since(t1) - overlap);
        main_cpu.push_back(thread_cpu_ms() - main0 - (serial ? 0.0 : sim_cpu));
        renderer->finish();
        double render_ms = ms_since(t1) - overlap;
        render_cpu.push_back(process_cpu_ms() - cpu0 - (serial ? 0.0 : sim_cpu));
        if (i + 1 == frames && !screenshot.empty()) {
            // Read before the swap and kept out of the frame's time.
            const auto shot0 = Clock::now();
            std::string error;
            if (!renderer->save_png(screenshot, error)) std::fprintf(stderr, "%s\n", error.c_str());
            t0 += Clock::now() - shot0;
        }
        window.swap();
        frame_cpu.push_back(process_cpu_ms() - frame_cpu0);
        steps.push_back(static_cast<double>(eng.clock().steps - steps0));
        if (i % 15 == 0 && eng.scene())
            debris.push_back(static_cast<double>(live_bodies(*eng.scene())));
        if (!serial) {
            if (lost) break;
            std::swap(frame, next);
        }
        for (int p = 0; p < engine::RenderStats::PassCount; ++p) {
            passes[p].push_back(renderer->stats().pass_ms[p]);
            pass_cpu[p].push_back(renderer->stats().pass_cpu_ms[p]);
        }
        sim.push_back(sim_ms);
        render.push_back(render_ms);
        total.push_back(ms_since(t0));
        real_dt = total.back() / 1000.0;
        r.billboards = std::max(r.billboards, frame.billboards.size());
        r.meshes = std::max(r.meshes, frame.meshes.size());
        r.fill = std::max(r.fill, renderer->stats().billboard_fill);
        r.streaks = std::max(r.streaks, frame.streaks.size());
        r.hud_quads = std::max(r.hud_quads, static_cast<std::size_t>(renderer->stats().hud_quads));
        r.triangles = std::max(r.triangles, renderer->stats().triangles);
        r.draw_calls = std::max(r.draw_calls, renderer->stats().draw_calls);
        r.batches = std::max(r.batches, renderer->stats().batches);
        r.shadow_triangles = std::max(r.shadow_triangles, renderer->stats().shadow_triangles);
    }
    r.bodies = pilot.report().peak_bodies;
    for (int p = 0; p < engine::RenderStats::PassCount; ++p) {
        r.pass_ms[p] = spread(passes[p]).median;
        r.pass_cpu_ms[p] = spread(pass_cpu[p]).median;
    }
    r.sim = spread(sim);
    r.submit = spread(submit);
    r.main_cpu = spread(main_cpu);
    r.render_cpu = spread(render_cpu);
    r.render = spread(render);
    r.total = spread(total);
    r.frame_cpu = spread(frame_cpu);
    r.steps = spread(steps);
    r.debris = spread(debris);
    r.ok = !total.empty();
    return r;
}

void print_passes(const Result& r) {
    static const char* names[] = {"shadows",    "opaque",  "sky", "blended",
                                  "billboards", "upscale", "hud"};
    std::printf("        passes (medians):");
    for (int p = 0; p < engine::RenderStats::PassCount; ++p)
        std::printf(" %s %.2f", names[p], r.pass_ms[p]);
    std::printf(" ms\n        CPU of each (medians):");
    for (int p = 0; p < engine::RenderStats::PassCount; ++p)
        std::printf(" %s %.1f", names[p], r.pass_cpu_ms[p]);
    std::printf(" ms\n");
}

void print(const std::string& level, const char* quality, const Result& r) {
    std::printf(
        "%-7s %-8s frame %5.2f/%5.2f/%6.2f ms wall, %5.2f/%5.2f/%6.2f ms CPU (all threads);"
        " %.0f/%.0f/%.0f steps a frame; %.0f/%.0f/%.0f bodies\n",
        level.c_str(), quality, r.total.min, r.total.median, r.total.max, r.frame_cpu.min,
        r.frame_cpu.median, r.frame_cpu.max, r.steps.min, r.steps.median, r.steps.max, r.debris.min,
        r.debris.median, r.debris.max);
    std::printf(
        "%-7s %-8s sim %5.2f/%5.2f/%6.2f  render %5.2f/%5.2f/%6.2f  frame %5.2f/%5.2f/%6.2f ms"
        "  (meshes %zu, billboards %zu filling %.1f screens, bodies %zu)\n"
        "        render work %.1f/%.1f/%.1f ms of CPU (all rasteriser threads); triangles %lld "
        "lit, %lld "
        "in the shadow map; %zu streaks; %zu HUD quads; %d draw calls, %d batches\n"
        "        drawing calls made in %.2f/%.2f/%.2f ms (%.2f/%.2f/%.2f ms of the main thread's "
        "CPU), the rest of the render waiting for the GPU\n",
        level.c_str(), quality, r.sim.min, r.sim.median, r.sim.max, r.render.min, r.render.median,
        r.render.max, r.total.min, r.total.median, r.total.max, r.meshes, r.billboards, r.fill,
        r.bodies, r.render_cpu.min, r.render_cpu.median, r.render_cpu.max, r.triangles,
        r.shadow_triangles, r.streaks, r.hud_quads, r.draw_calls, r.batches, r.submit.min,
        r.submit.median, r.submit.max, r.main_cpu.min, r.main_cpu.median, r.main_cpu.max);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> levels;
    int frames = 600;
    double warmup = 10.0;  // the earliest the timed frames may start
    bool baseline = false;
    std::string quality = "medium";  // the game's default
    std::string shots;               // a folder for the last frame of each level
    bool passes = false;
    bool serial = false;
    int msaa = -1;    // the quality's own unless given
    float scale = 0;  // the quality's own unless given
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--frames" && i + 1 < argc)
            frames = std::max(1, std::atoi(argv[++i]));
        else if (a == "--warmup" && i + 1 < argc)
            warmup = std::max(0.0, std::atof(argv[++i]));
        else if (a == "--quality" && i + 1 < argc)
            quality = argv[++i];
        else if (a == "--baseline")
            baseline = true;
        else if (a == "--passes")
            passes = true;
        else if (a == "--serial")
            serial = true;
        else if (a == "--msaa" && i + 1 < argc)
            msaa = std::clamp(std::atoi(argv[++i]), 0, 8);
        else if (a == "--scale" && i + 1 < argc)
            scale = std::clamp(static_cast<float>(std::atof(argv[++i])), 0.25f, 1.0f);
        else if (a == "--screenshots" && i + 1 < argc)
            shots = argv[++i];
        else if (a.rfind("--", 0) == 0) {
            std::fprintf(
                stderr,
                "usage: %s [LEVEL...] [--frames N] [--warmup S] [--quality low|medium|high] "
                "[--scale S] [--msaa N] [--baseline] [--screenshots DIR] [--passes] [--serial]\n",
                argv[0]);
            return 2;
        } else
            levels.push_back(a);
    }
    if (levels.empty()) {
        // Every level the content holds, in order.
        engine::EngineConfig cfg;
        cfg.components = game_components();
        engine::Engine eng(cfg);
        for (int k = 1; k <= 99; ++k)
            if (eng.content().has_scene("LEVEL" + std::to_string(k)))
                levels.push_back("LEVEL" + std::to_string(k));
    }

    std::string error;
    engine::WindowOptions wo;
    wo.width = 1280, wo.height = 720;
    wo.vsync = false;
    auto window = engine::Window::open(wo, error);
    if (!window) {
        std::fprintf(stderr, "cannot open the window: %s\n", error.c_str());
        return 1;
    }
    std::printf(
        "%s, %dx%d, %d frames from the busiest stretch after %.0f s of play, %s; "
        "min/median/worst\n",
        window->gl_version().c_str(), window->drawable_width(), window->drawable_height(), frames,
        warmup,
        serial ? "each step before its frame is drawn"
               : "each step while the last frame is drawn, as the game does");
    engine::RendererOptions full = engine::quality_options(engine::RenderQuality::High);
    full.keep_frame = false;
    engine::RenderQuality q;
    if (!engine::parse_render_quality(quality, q)) {
        std::fprintf(stderr, "--quality: low, medium or high\n");
        return 2;
    }
    engine::RendererOptions chosen = engine::quality_options(q);
    chosen.time_passes = passes;
    if (scale > 0) chosen.render_scale = scale;
    if (msaa >= 0) chosen.msaa_samples = msaa;
    // As the game plays: straight into the window (the screenshot is read before the swap).
    chosen.keep_frame = false;
    bool failed = false;
    for (const std::string& level : levels) {
        // About how long the timed frames play (they step on the wall clock).
        const double span = frames * 1.5 / 60.0;
        const double start = busiest_time(*window, level, warmup, span, warmup + 120.0);
        std::printf("%-7s timed from %.1f s of play\n", level.c_str(), start);
        Result base;
        if (baseline) {
            base = run_level(*window, level, full, frames, start, serial, "");
            print(level, "high", base);
        }
        Result r = run_level(*window, level, chosen, frames, start, serial,
                             shots.empty() ? "" : shots + "/" + level + ".png");
        print(level, quality.c_str(), r);
        if (passes) print_passes(r);
        failed |= !r.ok;
        if (baseline && base.ok && r.ok)
            std::printf("%-7s ratio to high: render %.2f, frame %.2f (medians)\n", level.c_str(),
                        r.render.median / base.render.median, r.total.median / base.total.median);
    }
    return failed ? 1 : 0;
}

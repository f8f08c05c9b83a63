// Frame time of a town-sized scene, 5,000 boxes in 20 materials, drawn with
// instancing and with one draw call per box. Run under a display:
//   scripts/with-display.sh build/bench_window_instancing
#include <benchmark/benchmark.h>

#include <cstdio>

#include "platform/gl/gl_renderer.h"
#include "platform/sdl/window.h"

namespace engine {
namespace {

// The frame depends only on the two arguments, so a rerun draws the same boxes. `materials` must
// be above zero when there are boxes, since each box takes its material by remainder.
RenderFrame box_town(int boxes, int materials) {
    RenderFrame f;
    f.width = 1280, f.height = 720;
    f.camera.position = {0, 60, -90};
    f.camera.rotation = look_rotation(Vec3(0, 0, 10) - f.camera.position);
    for (int m = 0; m < materials; ++m) {
        float t = static_cast<float>(m) / static_cast<float>(materials);
        char name[16];
        std::snprintf(name, sizeof name, "m%d", m);
        f.materials.push_back({name, Color{0.3f + 0.7f * t, 0.8f - 0.5f * t, 0.4f, 1}});
    }
    const int side = 71;  // about sqrt(5000)
    for (int i = 0; i < boxes; ++i) {
        MeshInstance b;
        b.mesh = MeshKind::Box;
        b.material = static_cast<std::uint32_t>(i % materials);
        // The grid is centred on the origin: box 0 has column and row -35, so x and z are -56,
        // while box 4999 (row 70, column 29) lands at x = -9.6, z = 56.
        float x = static_cast<float>(i % side - side / 2) * 1.6f;
        float z = static_cast<float>(i / side - side / 2) * 1.6f;
        // The remainder runs 0, 4, 3, 2, 1 and repeats, giving heights 0.5, 2.1, 1.7, 1.3 and 0.9.
        float h = 0.5f + static_cast<float>((i * 7919) % 5) * 0.4f;
        b.model = compose({x, h * 0.5f, z}, angle_axis(static_cast<float>(i % 90), kUp), {1, h, 1});
        b.tint = f.materials[b.material].color;
        f.meshes.push_back(b);
    }
    return f;
}

struct Scene {
    // Declared before the renderer so that it is destroyed after it.
    std::unique_ptr<Window> window;
    std::unique_ptr<GlRenderer> renderer;
    RenderFrame frame = box_town(5000, 20);
    Scene() {
        std::string error;
        WindowOptions wo;
        wo.hidden = true;
        wo.vsync = false;
        window = Window::open(wo, error);
        // A failure in either step leaves `renderer` null, which is what draw_boxes tests.
        if (window) renderer = GlRenderer::create({}, error);
        if (!renderer) std::fprintf(stderr, "cannot start the window: %s\n", error.c_str());
    }
};

Scene& scene() {
    // Built on the first call, before the timed loop, and shared by both benchmarks.
    static Scene s;
    return s;
}

void draw_boxes(benchmark::State& state, bool instancing) {
    Scene& s = scene();
    if (!s.renderer) {
        state.SkipWithError("no window");
        return;
    }
    // The renderer is shared, so without this a benchmark would run in the mode the other one
    // left.
    s.renderer->set_instancing(instancing);
    for (auto _ : state) {
        s.renderer->draw(s.frame);
        s.renderer->finish();
    }
    const RenderStats& st = s.renderer->stats();
    state.counters["draw_calls"] = st.draw_calls;
    state.counters["shadow_draw_calls"] = st.shadow_draw_calls;
    state.counters["instances"] = st.instances;
}

void BM_Boxes5000Instanced(benchmark::State& state) {
    draw_boxes(state, true);
}
void BM_Boxes5000OneCallPerBox(benchmark::State& state) {
    draw_boxes(state, false);
}
BENCHMARK(BM_Boxes5000Instanced)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Boxes5000OneCallPerBox)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
}  // namespace engine

BENCHMARK_MAIN();

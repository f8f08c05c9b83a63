// How long a scene of many colliders takes to load, by count: a grid of
// touching crates, each with a body and a box collider (or a static box
// only), built from a compiled scene with every body in the physics world.
// The time should grow with the count, not with its square. Each load also
// takes the last one's scene apart.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/content/content.h"
#include "platform/engine.h"
#include "platform/physics/physics_components.h"
#include "platform/scene.h"

using namespace engine;

namespace {

std::string grid_scene(int count, bool bodies) {
    std::string json = R"({"objects": [)";
    for (int i = 0; i < count; ++i) {
        if (i) json += ",";
        json += R"({"name": "Crate", "position": [)" + std::to_string(i % 200) + ", 0.5, " +
                std::to_string(i / 200) + R"(], "components": [)" +
                (bodies ? R"({"type": "RigidBody"}, )" : "") + R"({"type": "BoxCollider"}]})";
    }
    return json + "]}";
}

void BM_LoadColliders(benchmark::State& state) {
    const int count = int(state.range(0));
    const bool bodies = state.range(1) != 0;
    EngineConfig cfg;
    cfg.prefs_path = ":memory:";
    Engine eng(cfg);
    ContentErrors errors;
    auto def =
        eng.content().compile_scene_text(grid_scene(count, bodies), "bench_colliders.json", errors);
    if (!def) {
        state.SkipWithError("the generated scene did not compile");
        return;
    }
    def->name = "bench_colliders";
    for (auto _ : state) {
        eng.load_scene_def(*def);  // the last scene is taken apart first
        // A query puts the bodies into the world, as the first step would,
        // without simulating the crates.
        benchmark::DoNotOptimize(eng.scene()->system<PhysicsSystem>().ray_cast(
            {0, 100, 0}, {0, -1, 0}, 1, LayerMask{0xffffffffu}));
    }
    auto& physics = eng.scene()->system<PhysicsSystem>();
    state.counters["colliders"] = count;
    state.counters["bodies_removed"] = double(physics.world().counts().bodies_removed);
}

}  // namespace

BENCHMARK(BM_LoadColliders)
    ->ArgNames({"colliders", "bodies"})
    ->ArgsProduct({{5000, 10000, 20000, 40000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

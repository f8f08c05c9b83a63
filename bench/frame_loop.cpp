// The frame loop's own cost: 10,000 objects, each with a component that works
// every physics step and a routine that wakes every 0.1 s, run for one
// simulated second through the engine, against a plain loop calling the same
// functions the same number of times.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "platform/engine.h"
#include "platform/routine.h"
#include "platform/scene.h"
#include "platform/scene_object.h"

using namespace engine;

namespace {

constexpr int kObjects = 10000;

// The work both loops do: a little arithmetic per step and per wake-up.
struct Work {
    float value = 0;
    int wakes = 0;
    void step(float dt) { value = value * 0.999f + dt; }
    void wake() { ++wakes; }
};

class Busy : public Component {
public:
    static constexpr std::string_view kType = "BenchBusy";
    Work work;
    void on_step(float dt) override { work.step(dt); }
    void on_start() override { Tick(); }
    Routine Tick() {
        for (;;) {
            co_await wait_seconds(0.1);
            work.wake();
        }
    }
};

EngineConfig bench_config() {
    EngineConfig c;
    c.prefs_path = ":memory:";
    return c;
}

std::unique_ptr<Engine> make_scene() {
    auto eng = std::make_unique<Engine>(bench_config());
    SceneSpec empty;
    empty.name = "bench";
    eng->load_scene_spec(empty);
    Scene& s = *eng->scene();
    for (int i = 0; i < kObjects; ++i) {
        SceneObject& o = s.create_object("Busy");
        o.add_component<Busy>();
        s.bring_into_being(o);
    }
    eng->frame();  // first-frame calls and the routines' first waits
    return eng;
}

void BM_EngineSimulatedSecond(benchmark::State& state) {
    auto eng = make_scene();
    for (auto _ : state) {
        for (int f = 0; f < 60; ++f) eng->frame();
    }
    state.counters["objects"] = kObjects;
}
BENCHMARK(BM_EngineSimulatedSecond)->Unit(benchmark::kMillisecond);

// The same calls without the engine's bookkeeping: a plain loop over the same
// components calling their step function 50 times and their wake-up work 10
// times a simulated second.
void BM_PlainLoopSimulatedSecond(benchmark::State& state) {
    auto eng = make_scene();
    std::vector<Busy*> busy;
    for (SceneObject* o : eng->scene()->all_objects()) busy.push_back(o->get_component<Busy>());
    std::vector<Component*> comps(busy.begin(), busy.end());
    double t = 0, next_wake = 0.1;
    for (auto _ : state) {
        for (int f = 0; f < 60; ++f) {
            t += 1.0 / 60.0;
            // 50 steps over 60 frames, as the accumulator gives them.
            if (f % 6 != 5)
                for (Component* c : comps) c->on_step(0.02f);
            if (t >= next_wake) {
                for (Busy* b : busy) b->work.wake();
                next_wake += 0.1;
            }
        }
        benchmark::DoNotOptimize(busy.front()->work.value);
    }
}
BENCHMARK(BM_PlainLoopSimulatedSecond)->Unit(benchmark::kMillisecond);

void BM_MemoryPerObject(benchmark::State& state) {
    for (auto _ : state) {
        struct mallinfo2 before = mallinfo2();
        auto eng = make_scene();
        struct mallinfo2 after = mallinfo2();
        state.counters["bytes_per_object"] =
            static_cast<double>(after.uordblks - before.uordblks) / kObjects;
        benchmark::DoNotOptimize(eng.get());
    }
}
BENCHMARK(BM_MemoryPerObject)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// The frame loop's own cost: 10,000 objects, each with a component that works
// every physics step and a routine that wakes every 0.1 s, run for one
// simulated second through the engine, against a plain loop calling the same
// functions the same number of times (also in turn, as a ratio).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <chrono>
#include <coroutine>
#include <cstdio>
#include <exception>
#include <memory>
#include <vector>

#include "platform/engine.h"
#include "platform/routine.h"
#include "platform/scene.h"
#include "platform/scene_object.h"
#include "spread.h"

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
    SceneDef empty;
    empty.name = "bench";
    eng->load_scene_def(empty);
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

// A bare coroutine for the plain loop: it suspends at every wait and is
// resumed by hand, with no scheduler, no owner and no checks.
struct BareTask {
    struct promise_type {
        BareTask get_return_object() {
            return {std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { std::terminate(); }
    };
    std::coroutine_handle<promise_type> handle;
};

BareTask bare_tick(Work& work) {
    for (;;) {
        co_await std::suspend_always{};
        work.wake();
    }
}

// The same calls without the engine's bookkeeping: a plain loop over the same
// components calling their step function 50 times a simulated second, and
// resuming a coroutine of the same shape as theirs 10 times a second.
class PlainLoop {
  public:
    explicit PlainLoop(Engine& eng) {
        for (SceneObject* o : eng.scene()->all_objects()) {
            Busy* b = o->get_component<Busy>();
            comps_.push_back(b);
            ticks_.push_back(bare_tick(b->work).handle);
        }
    }
    ~PlainLoop() {
        for (auto h : ticks_) h.destroy();
    }
    void simulated_second() {
        for (int f = 0; f < 60; ++f) {
            t_ += 1.0 / 60.0;
            // 50 steps over 60 frames, as the accumulator gives them.
            if (f % 6 != 5)
                for (Component* c : comps_) c->on_step(0.02f);
            if (t_ >= next_wake_) {
                for (auto h : ticks_) h.resume();
                next_wake_ += 0.1;
            }
        }
        benchmark::DoNotOptimize(comps_.front());
    }

  private:
    std::vector<Component*> comps_;
    std::vector<std::coroutine_handle<BareTask::promise_type>> ticks_;
    double t_ = 0, next_wake_ = 0.1;
};

void BM_PlainLoopSimulatedSecond(benchmark::State& state) {
    auto eng = make_scene();
    PlainLoop plain(*eng);
    for (auto _ : state) plain.simulated_second();
}
BENCHMARK(BM_PlainLoopSimulatedSecond)->Unit(benchmark::kMillisecond);

// The two loops in turn, one simulated second each, 20 rounds: the engine's
// time over the plain loop's in each round, min/median/max.
void BM_EngineOverPlainLoop(benchmark::State& state) {
    constexpr int kRounds = 20;
    auto eng = make_scene();
    auto plain_eng = make_scene();
    PlainLoop plain(*plain_eng);
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        std::vector<double> ratios, engine_ms, plain_ms;
        for (int round = 0; round < kRounds; ++round) {
            auto t0 = Clock::now();
            for (int f = 0; f < 60; ++f) eng->frame();
            auto t1 = Clock::now();
            plain.simulated_second();
            auto t2 = Clock::now();
            const double e = std::chrono::duration<double, std::milli>(t1 - t0).count();
            const double p = std::chrono::duration<double, std::milli>(t2 - t1).count();
            engine_ms.push_back(e);
            plain_ms.push_back(p);
            ratios.push_back(e / p);
        }
        state.SetIterationTime(1);
        const Spread r = spread_of(ratios), e = spread_of(engine_ms), p = spread_of(plain_ms);
        state.counters["ratio_min"] = r.min;
        state.counters["ratio_median"] = r.median;
        state.counters["ratio_max"] = r.max;
        std::printf(
            "frame loop, one simulated second: engine %.2f/%.2f/%.2f ms, plain %.2f/%.2f/%.2f ms, "
            "engine/plain %.3f/%.3f/%.3f (min/median/max of %d rounds)\n",
            e.min, e.median, e.max, p.min, p.median, p.max, r.min, r.median, r.max, kRounds);
    }
}
BENCHMARK(BM_EngineOverPlainLoop)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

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

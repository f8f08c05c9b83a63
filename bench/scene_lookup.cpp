// Looking an object up by name or by tag in a 10,000-object scene, as a rocket
// looks up its target every frame: the scene's index against the scan over
// every object that the lookups used to be, in the same run. The target is the
// last object of the scene, the scan's worst case and where a level generator
// puts the objects it adds last; a missing name costs the scan the same.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/scene_object.h"

using namespace engine;

namespace {

constexpr int kObjects = 10000;
constexpr int kLookups = 2000;  // per timed round, for each side
constexpr int kRounds = 25;

std::unique_ptr<Engine> make_scene() {
    EngineConfig c;
    c.prefs_path = ":memory:";
    auto eng = std::make_unique<Engine>(c);
    SceneDef empty;
    empty.name = "bench";
    eng->load_scene_def(empty);
    Scene& s = *eng->scene();
    // Houses with their parts, a tenth of them switched off, then the target.
    for (int i = 0; i < kObjects - 1; ++i) {
        SceneObject& o =
            s.create_object(i % 10 == 0 ? "House (" + std::to_string(i / 10) + ")" : "Wall");
        o.set_tag(i % 7 == 0 ? "Ground" : "Untagged");
        if (i % 10 == 9) o.set_active(false);
        s.bring_into_being(o);
    }
    SceneObject& target = s.create_object("FireWorktarget");
    target.set_tag("Scud");
    s.bring_into_being(target);
    return eng;
}

// The scan the lookups were: active objects in scene order, the first that matches.
SceneObject* scan(const std::vector<SceneObject*>& objects, bool by_tag, const std::string& key) {
    for (SceneObject* o : objects)
        if (o->active_in_scene() && !o->removing() && (by_tag ? o->tag() : o->name()) == key)
            return o;
    return nullptr;
}

double seconds_since(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Each round times the index and the scan back to back; the counters are the
// scan's time over the index's (min, median, max over the rounds) and the
// mean time per lookup of each.
void lookup_rounds(benchmark::State& state, bool by_tag, const std::string& key) {
    auto eng = make_scene();
    Scene& s = *eng->scene();
    const std::vector<SceneObject*> objects = s.all_objects();
    if ((by_tag ? s.find_with_tag(key) : s.find(key)) != scan(objects, by_tag, key)) {
        state.SkipWithError("the index and the scan disagree");
        return;
    }
    std::vector<double> ratios;
    double index_ns = 0, scan_ns = 0;
    for (auto _ : state) {
        ratios.clear();
        index_ns = scan_ns = 0;
        for (int round = 0; round < kRounds; ++round) {
            auto t0 = std::chrono::steady_clock::now();
            for (int i = 0; i < kLookups; ++i)
                benchmark::DoNotOptimize(by_tag ? s.find_with_tag(key) : s.find(key));
            const double index_s = seconds_since(t0);
            t0 = std::chrono::steady_clock::now();
            for (int i = 0; i < kLookups; ++i) benchmark::DoNotOptimize(scan(objects, by_tag, key));
            const double scan_s = seconds_since(t0);
            ratios.push_back(scan_s / index_s);
            index_ns += index_s * 1e9 / kLookups / kRounds;
            scan_ns += scan_s * 1e9 / kLookups / kRounds;
        }
    }
    std::sort(ratios.begin(), ratios.end());
    state.counters["scan_over_index_min"] = ratios.front();
    state.counters["scan_over_index_median"] = ratios[ratios.size() / 2];
    state.counters["scan_over_index_max"] = ratios.back();
    state.counters["index_ns_per_lookup"] = index_ns;
    state.counters["scan_ns_per_lookup"] = scan_ns;
    state.counters["objects"] = kObjects;
}

void BM_FindByNameLastObject(benchmark::State& state) {
    lookup_rounds(state, false, "FireWorktarget");
}
BENCHMARK(BM_FindByNameLastObject)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_FindByNameMissing(benchmark::State& state) {
    lookup_rounds(state, false, "Collider4(Far)");
}
BENCHMARK(BM_FindByNameMissing)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_FindWithTagLastObject(benchmark::State& state) {
    lookup_rounds(state, true, "Scud");
}
BENCHMARK(BM_FindWithTagLastObject)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

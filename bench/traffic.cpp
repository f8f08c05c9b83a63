// Traffic and defences on a level map: LEVEL3 with 100 vehicles driving on
// ten lanes (half of them meeting head-on, so they bump and swerve), ten AA
// guns firing at hovering drones and twenty SAM rockets kept in flight with
// their trails, against the same map without them, run alternately in the
// same process. Reports, per run, the median physics world step and the
// median whole frame with a physics step, the time they add and the ratio,
// with min/median/max over the runs; then lets the loaded run wind down and
// checks that every vehicle, shell, casing, effect, rocket and trail is gone.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "defences/sam_rocket.h"
#include "game/components.h"
#include "inhabitants/move_vehicle.h"
#include "platform/content/content.h"
#include "platform/engine.h"
#include "platform/physics/physics_components.h"
#include "platform/scene.h"
#include "platform/scene_object.h"

namespace {

constexpr int kLanes = 10, kPerLane = 10, kGuns = 10, kRockets = 20;
constexpr double kLoadedSeconds = 20.0;  // vehicles live 30.8 s: all of them drive throughout
constexpr int kRuns = 5;
// After the load stops: vehicles go at 30.8 s, the last rocket within 11 s of
// its launch and its trail 2.5 s later, shells 2 s, casings 4 s, flashes 5 s.
constexpr double kWindDownSeconds = 40.0;

// What must be gone once the load has wound down.
const char* const kTransient[] = {
    "TrafficCar",    "TrafficBus",       "TrafficTruck",     "AAShell",           "AACasing",
    "AAMuzzleFlash", "AAFlak",           "SAMRocket",        "SAMBlast",          "Exhaust",
    "TargetDrone",   "BrokenTrafficCar", "BrokenTrafficBus", "BrokenTrafficTruck"};

engine::EngineConfig config() {
    engine::EngineConfig c;
    c.content_dir = std::string(TORNADO_SOURCE_DIR) + "/content";
    c.seed = 11;
    c.components = game_components();
    return c;
}

struct Loader {
    engine::Engine& eng;
    const engine::ObjectDef* def(const char* name) {
        engine::ContentErrors errors;
        return eng.content().template_def(name, errors);
    }
    engine::SceneObject* put(const char* name, engine::Vec3 at, engine::Quat rotation) {
        const engine::ObjectDef* d = def(name);
        return d ? eng.scene()->instantiate(*d, at, rotation) : nullptr;
    }
    engine::SceneObject* put(const char* name, engine::Vec3 at, float yaw = 0) {
        return put(name, at, engine::angle_axis(yaw, engine::kUp));
    }
};

// East of the town, where nothing else stands: lanes running north-south,
// five vehicles heading north from the south end and five south from the
// north end of each, so they meet in the middle.
void place_traffic(Loader& l) {
    const char* kinds[] = {"TrafficCar", "TrafficCar", "TrafficBus", "TrafficCar", "TrafficTruck"};
    for (int lane = 0; lane < kLanes; ++lane) {
        const float x = 160.0f + 18.0f * float(lane);
        for (int k = 0; k < kPerLane; ++k) {
            const bool north = k % 2 == 0;
            const float z = north ? -120.0f - 16.0f * float(k / 2) : 120.0f + 16.0f * float(k / 2);
            // The right axis is the driving direction: yaw -90 drives +z, 90 drives -z.
            l.put(kinds[(lane + k) % 5], {x, 0, z}, north ? -90.0f : 90.0f);
        }
    }
}

// West of the town: guns in a row, each with a drone hovering in its range.
void place_guns(Loader& l, std::vector<engine::ObjectHandle>& drones) {
    for (int g = 0; g < kGuns; ++g) {
        const float z = -225.0f + 50.0f * float(g);
        l.put("AAGun", {-320, 0, z});
        if (engine::SceneObject* d = l.put("TargetDrone", {-300, 20, z + 10})) {
            auto* mv = d->get_component<MoveVehicle>();
            mv->Speedlow = mv->SpeedHigh = 0.2f;  // it hovers within range
            drones.push_back(d->handle());
        }
    }
}

std::size_t armed_rockets(engine::Scene& s) {
    std::size_t n = 0;
    for (engine::SceneObject* o : s.find_all_with_tag("Missile"))
        if (auto* r = o->get_component<SAMrocket>()) n += r->armed();
    return n;
}

// North of the town: rockets leave nose-up for a target high above the fields.
void top_up_rockets(Loader& l, int& launched) {
    while (armed_rockets(*l.eng.scene()) < std::size_t(kRockets)) {
        const float x = -100.0f + 10.0f * float(launched % 21);
        if (!l.put("SAMRocket", {x, 2, 250}, engine::angle_axis(-60, engine::kRight))) return;
        ++launched;
    }
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Run {
    double step_ms = 0;   // median physics world step
    double frame_ms = 0;  // median frame holding a physics step
    // What the load came to by its end: vehicles still driving, vehicles
    // swerving, shells in the air, rockets launched in all.
    std::size_t vehicles = 0, turning = 0, shells = 0;
    int launched = 0;
};

struct Loaded {
    std::vector<engine::ObjectHandle> drones;
    int launched = 0;
};

// One run of LEVEL3 for `seconds`; with `loaded`, the traffic, guns and
// rockets are placed first and kept up. `wind_down` goes on afterwards and
// returns what should have been removed but was not.
Run run_level(bool loaded, double seconds, std::size_t* leftovers = nullptr,
              std::string* left = nullptr) {
    engine::Engine eng(config());
    if (!eng.load_scene_now("LEVEL3")) return {};
    Loader l{eng};
    Loaded state;
    if (loaded) {
        place_traffic(l);
        place_guns(l, state.drones);
        engine::SceneObject& target = eng.scene()->create_object("FireWorktarget");
        target.set_position({0, 90, 330});
        eng.scene()->bring_into_being(target);
        top_up_rockets(l, state.launched);
    }
    auto* physics = eng.scene()->find_system<engine::PhysicsSystem>();
    std::vector<double> steps, frames;
    const double dt = eng.config().fixed_frame_seconds;
    std::uint64_t seen = eng.clock().steps;
    for (double t = 0; t < seconds; t += dt) {
        if (loaded) top_up_rockets(l, state.launched);
        auto f0 = std::chrono::steady_clock::now();
        eng.frame(dt);
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - f0)
                .count();
        if (eng.clock().steps != seen) {
            seen = eng.clock().steps;
            steps.push_back(physics->last_step_ms());
            frames.push_back(ms);
        }
    }
    Run out{median(steps), median(frames)};
    out.launched = state.launched;
    for (engine::SceneObject* o : eng.scene()->all_objects()) {
        if (auto* mv = o->get_component<MoveVehicle>(); mv && mv->Vehicle) {
            ++out.vehicles;
            out.turning += mv->turn;
        }
        out.shells += o->name() == "AAShell";
    }
    if (leftovers) {
        for (engine::ObjectHandle& d : state.drones)
            if (engine::SceneObject* o = d.get()) eng.scene()->remove(*o);
        eng.run_for(kWindDownSeconds);
        *leftovers = 0;
        for (engine::SceneObject* o : eng.scene()->all_objects())
            for (const char* n : kTransient)
                if (o->name() == n) {
                    ++*leftovers;
                    if (left) *left += std::string(left->empty() ? "" : ", ") + n;
                }
    }
    return out;
}

struct Spread {
    double min = 0, median = 0, max = 0;
};

Spread spread(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return {v.front(), v[v.size() / 2], v.back()};
}

void BM_TrafficAndDefencesOnLevel3(benchmark::State& state) {
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        std::vector<double> step_added, frame_added, step_ratio, frame_ratio, base_frames,
            load_frames;
        for (int r = 0; r < kRuns; ++r) {
            const Run base = run_level(false, kLoadedSeconds);
            const Run load = run_level(true, kLoadedSeconds);
            step_added.push_back(load.step_ms - base.step_ms);
            frame_added.push_back(load.frame_ms - base.frame_ms);
            step_ratio.push_back(load.step_ms / base.step_ms);
            frame_ratio.push_back(load.frame_ms / base.frame_ms);
            base_frames.push_back(base.frame_ms);
            load_frames.push_back(load.frame_ms);
        }
        std::size_t leftovers = 0;
        std::string left;
        const Run last = run_level(true, kLoadedSeconds, &leftovers, &left);
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());

        const Spread sa = spread(step_added), fa = spread(frame_added), sr = spread(step_ratio),
                     fr = spread(frame_ratio), bf = spread(base_frames), lf = spread(load_frames);
        state.counters["frame_ms_added_median"] = fa.median;
        state.counters["frame_ratio_median"] = fr.median;
        state.counters["step_ms_added_median"] = sa.median;
        state.counters["leftovers"] = double(leftovers);
        std::printf(
            "LEVEL3 + %d vehicles, %d guns firing, %d rockets in flight, %d runs of %.0f s each "
            "against the bare map:\n"
            "  frame with a physics step: bare %.2f/%.2f/%.2f ms, loaded %.2f/%.2f/%.2f ms "
            "(min/median/max of the run medians)\n"
            "  added per step, whole frame: %.2f/%.2f/%.2f ms; ratio %.2f/%.2f/%.2f\n"
            "  added per step, physics world step alone: %.2f/%.2f/%.2f ms; ratio %.2f/%.2f/%.2f\n"
            "  at the end of a loaded run: %zu vehicles driving (%zu of them swerving), %zu shells "
            "in the air, %d rockets launched\n"
            "  after %.0f s more with the drones gone: %zu objects left that should have "
            "gone%s%s\n",
            kLanes * kPerLane, kGuns, kRockets, kRuns, kLoadedSeconds, bf.min, bf.median, bf.max,
            lf.min, lf.median, lf.max, fa.min, fa.median, fa.max, fr.min, fr.median, fr.max, sa.min,
            sa.median, sa.max, sr.min, sr.median, sr.max, last.vehicles, last.turning, last.shells,
            last.launched, kWindDownSeconds, leftovers, left.empty() ? "" : ": ", left.c_str());
        if (leftovers)
            state.SkipWithError("vehicles, shells, effects, rockets or trails were left behind");
    }
}

}  // namespace

BENCHMARK(BM_TrafficAndDefencesOnLevel3)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();

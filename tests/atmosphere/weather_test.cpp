// The weather presets: each draw runs its preset on the rain, step by step at
// the right seconds, and leaves the level dry after its end; the nine-way draw
// runs the two dry presets twice as often.
#include "atmosphere/weather.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <vector>

#include "support/test_engine.h"

using namespace engine;

namespace {

struct Preset {
    int choice;  // NumberChoice that runs it
    const char* name;
    std::vector<weather::Step> steps;  // as the game's table gives them, then the rain goes off
};

[[maybe_unused]] void PrintTo(const Preset& p, std::ostream* os) {
    *os << p.choice << " " << p.name;
}

const std::vector<weather::Step> kNORain4 = {{0, 100}, {1, 2}, {2, 5}};
const std::vector<weather::Step> kNORain5 = {{0, 4}, {1, 2}, {2, 5}};

const Preset kPresets[] = {
    {1, "GOODweather1", {{0, 20}, {1, 2}, {2, 5}, {1, 2}, {0, 50}, {1, 2}, {4, 5}, {1, 2}}},
    {2, "GOODweather2", {{0, 10}, {1, 2}, {2, 5}, {1, 2}, {0, 20}, {1, 2}, {4, 20}, {1, 2}}},
    {3, "GOODweather3", {{0, 70}, {1, 2}, {2, 5}, {5, 2}, {0, 20}, {1, 2}, {5, 10}, {1, 2}}},
    {4, "NORain4", kNORain4},
    {5, "NORain5", kNORain5},
    {6,
     "LateStorm6",
     {{0, 70},
      {3, 2},
      {6, 5},
      {15, 5},
      {25, 30},
      {10, 5},
      {3, 2},
      {0, 60},
      {3, 2},
      {15, 20},
      {3, 2}}},
    {7,
     "EarlyStorm7",
     {{0, 1},
      {3, 2},
      {6, 5},
      {60, 60},
      {100, 5},
      {60, 5},
      {20, 5},
      {5, 2},
      {1, 80},
      {3, 2},
      {6, 5},
      {40, 20},
      {80, 10},
      {60, 10},
      {20, 5},
      {5, 5},
      {1, 4}}},
    {8, "NORain4", kNORain4},
    {9, "NORain5", kNORain5},
};

struct Level {
    std::unique_ptr<Engine> eng;
    weather* w = nullptr;
    ParticleEmitter* rain = nullptr;
    double t0 = 0;  // game time the level started at
};

// The fixture level loaded afresh with the random source at `seed` (as a run
// started with that seed), run through its first frame: the draw.
void restart(Level& l, std::uint64_t seed) {
    l.eng->random().seed(seed);
    EXPECT_TRUE(l.eng->load_scene_now("test_weather_presets"));
    l.t0 = l.eng->clock().game_time;
    l.w = l.eng->scene()->find("Weather")->get_component<weather>();
    l.rain = l.eng->scene()->find("Rain")->get_component<ParticleEmitter>();
    l.eng->frame();
}

Level start(std::uint64_t seed) {
    Level l{testing_support::make_engine(seed)};
    restart(l, seed);
    return l;
}

// A level that has drawn `choice`: the first seed that draws it.
Level start_drawing(int choice) {
    Level l{testing_support::make_engine()};
    for (std::uint64_t s = 1; s < 1000; ++s) {
        restart(l, s);
        if (l.w->NumberChoice == static_cast<float>(choice)) return l;
    }
    ADD_FAILURE() << "no seed draws " << choice;
    return l;
}

// Runs until `t` seconds into the level.
void run_to(Level& l, double t) {
    while (l.eng->clock().game_time - l.t0 < t) l.eng->frame();
}

class WeatherPreset : public ::testing::TestWithParam<Preset> {};

TEST_P(WeatherPreset, SetsEachRateForItsSecondsThenStaysDry) {
    const Preset& p = GetParam();
    Level l = start_drawing(p.choice);
    ASSERT_EQ(l.w->NumberChoice, static_cast<float>(p.choice));
    // Each rate holds from its step's start to the next step's, within a frame or two.
    double at = 0;
    for (const weather::Step& s : p.steps) {
        for (double t : {at + 0.06, at + s.wait / 2, at + s.wait - 0.06}) {
            run_to(l, t);
            EXPECT_EQ(l.rain->rate, s.rate) << p.name << " at " << t << " s";
        }
        at += s.wait;
    }
    for (double t : {at + 0.06, at + 1.0, at + 120.0}) {
        run_to(l, t);
        EXPECT_EQ(l.rain->rate, 0.0f) << p.name << " dry at " << t << " s";
    }
    EXPECT_EQ(l.w->running_routines(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Weather, WeatherPreset, ::testing::ValuesIn(kPresets),
                         [](const auto& info) {
                             return "Choice" + std::to_string(info.param.choice) + "_" +
                                    info.param.name;
                         });

TEST(WeatherDraw, RunsTheTwoDryPresetsTwiceAsOftenAsTheOthers) {
    constexpr int kSeeds = 900;
    std::map<int, int> drawn;
    Level l = start(1);
    for (std::uint64_t s = 1; s <= kSeeds; ++s) {
        restart(l, s);
        drawn[static_cast<int>(l.w->NumberChoice)]++;
        // Whatever is drawn, a preset runs: the rain is set from the first frame on.
        EXPECT_EQ(l.w->running_routines(), 1u) << "seed " << s;
        EXPECT_EQ(l.rain->rate, 0.0f) << "seed " << s;
    }
    std::map<std::string, int> preset;
    for (auto& [choice, n] : drawn) {
        ASSERT_GE(choice, 1);
        ASSERT_LE(choice, 9);
        preset[kPresets[choice - 1].name] += n;
    }
    ASSERT_EQ(preset.size(), 7u);
    for (auto& [name, n] : preset) {
        const bool twice = name == "NORain4" || name == "NORain5";
        const double p = twice ? 2.0 / 9 : 1.0 / 9;
        const double sd = std::sqrt(kSeeds * p * (1 - p));
        EXPECT_NEAR(n, kSeeds * p, 4 * sd) << name;
    }
}

TEST(WeatherRoutine, SwitchedOffTheWeatherLeavesTheLastRate) {
    Level l = start_drawing(7);  // EarlyStorm7: 60 from 8 s to 68 s
    run_to(l, 10);
    ASSERT_EQ(l.rain->rate, 60.0f);
    l.eng->scene()->find("Weather")->set_active(false);
    run_to(l, 240);
    EXPECT_EQ(l.rain->rate, 60.0f);
    EXPECT_GT(l.rain->live_particles(), 0u) << "the rain falls on";
}

TEST(WeatherRoutine, WaitsStandStillWhileTheGameIsPaused) {
    Level l = start_drawing(5);  // NORain5: the drizzle begins after 4 s
    run_to(l, 3);
    l.eng->clock().time_scale = 0;
    for (int i = 0; i < 600; ++i) l.eng->frame();  // ten seconds of real time
    EXPECT_EQ(l.rain->rate, 0.0f);
    l.eng->clock().time_scale = 1;
    run_to(l, 4.1);
    EXPECT_EQ(l.rain->rate, 1.0f);
}

TEST(WeatherRoutine, RainEmitterGoneMeanwhileIsSkipped) {
    Level l = start_drawing(5);
    l.eng->scene()->remove(*l.eng->scene()->find("Rain"));
    run_to(l, 12);
    EXPECT_EQ(l.w->running_routines(), 0u) << "the preset runs to its end";
}

}  // namespace

// Object sounds: each behaviour's timeline of sounds (when, how loud), the
// routines cutting each other off, the latches, the repeating sound and the
// random delays, through the fixture's thing with its feeler.
#include "atmosphere/play_sound_awake.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>
#include <vector>

#include "support/test_engine.h"

using namespace engine;

namespace {

nlohmann::json fixture() {
    std::ifstream in(std::string(TORNADO_SOURCE_DIR) +
                     "/tests/content/scenes/test_weather_sounds.json");
    std::stringstream ss;
    ss << in.rdbuf();
    return nlohmann::json::parse(ss.str());
}

// Where the thing is moved to, and when.
struct Move {
    double at;
    const char* to;  // "Ground", "TornadoVolume", "HighZone", "Stranger" or "away"
};

struct Heard {
    double at;  // seconds into the scene
    float volume;
};

struct Case {
    const char* name;
    const char* fields;  // merged over the thing's PlaySoundAwake
    std::vector<Move> moves;
    std::vector<Heard> heard;  // every sound of the first `until` seconds, in order
    double until;
    // The repeating sound counts its interval down in physics steps with a
    // float, so each interval may run a step long: the n-th sound may come
    // n steps late.
    bool counted_down = false;
};

[[maybe_unused]] void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

struct Listener {
    std::unique_ptr<Engine> eng = testing_support::make_engine(3);
    std::vector<Heard> heard;
    double t0 = 0;
    PlaySoundAwake* sound = nullptr;

    void load(const nlohmann::json& fields) {
        nlohmann::json scene = fixture();
        for (auto& o : scene["objects"])
            if (o["name"] == "Thing")
                for (auto& [k, v] : fields.items()) o["components"][2][k] = v;
        std::string errors;
        ASSERT_TRUE(
            testing_support::load_inline_scene(*eng, "test_weather_sounds", scene.dump(), &errors))
            << errors;
        sound = eng->scene()->find("Thing")->get_component<PlaySoundAwake>();
        t0 = eng->clock().game_time;
    }
    double now() const { return eng->clock().game_time - t0; }
    void move(const char* to) {
        Vec3 at(0, 20, 0);
        if (std::string(to) != "away") at = eng->scene()->find(to)->position();
        eng->scene()->find("Thing")->set_position(at);
    }
    // Frames until `t` seconds in, noting every sound with the time it was heard.
    void run_to(double t, std::vector<Move> moves = {}) {
        auto& plays = static_cast<RecordingAudio&>(eng->audio()).plays;
        std::size_t seen = plays.size();
        while (now() < t) {
            while (!moves.empty() && moves.front().at <= now()) {
                move(moves.front().to);
                moves.erase(moves.begin());
            }
            eng->frame();
            for (; seen < plays.size(); ++seen) heard.push_back({now(), plays[seen].volume});
        }
    }
};

class SoundTimeline : public ::testing::TestWithParam<Case> {};

TEST_P(SoundTimeline, PlaysEachSoundAtItsTimeAndVolume) {
    const Case& c = GetParam();
    Listener r;
    r.load(nlohmann::json::parse(c.fields));
    r.run_to(c.until, c.moves);
    ASSERT_EQ(r.heard.size(), c.heard.size()) << c.name;
    for (std::size_t i = 0; i < c.heard.size(); ++i) {
        // Within a frame, and a physics step for a contact.
        const double slack = 0.06 + (c.counted_down ? 0.021 * static_cast<double>(i) : 0.0);
        EXPECT_NEAR(r.heard[i].at, c.heard[i].at, slack) << c.name << " sound " << i;
        EXPECT_EQ(r.heard[i].volume, c.heard[i].volume) << c.name << " sound " << i;
    }
}

// Volume is 0.5 and Volume2 0.9 throughout; one clip.
const Case kCases[] = {
    {"PlayAwakeOneAfterSeconds1", R"({"PlayAwakeOne": true, "Seconds1": 1})", {}, {{1, 0.5f}}, 5},
    {"PlayAwakeTwoTwiceApart",
     R"({"PlayAwakeTwo": true, "Seconds1": 1, "Seconds2": 2})",
     {},
     {{1, 0.5f}, {3, 0.5f}},
     6},
    {"DestructionAtOnceThenVolume2",
     R"({"DestructionSound": true, "Seconds2": 3})",
     {},
     {{0, 0.5f}, {3, 0.9f}},
     6},
    // SoundSet1 ends at 1 s and stops every routine: the second destruction sound never plays.
    {"FirstSetCutsTheDestructionSoundOff",
     R"({"PlayAwakeOne": true, "DestructionSound": true, "Seconds1": 1, "Seconds2": 3})",
     {},
     {{0, 0.5f}, {1, 0.5f}},
     6},
    // Two waits of Seconds2 after the tornado reaches it; a second visit does nothing.
    {"AnimalCriesTwoWaitsLater",
     R"({"AnimalTrig": true, "Seconds2": 2})",
     {{1, "TornadoVolume"}, {2, "away"}, {6, "TornadoVolume"}},
     {{5, 0.9f}},
     12},
    {"StrangerStartsNothing",
     R"({"AnimalTrig": true, "TriggerSet": true, "GoHigh": true, "Seconds2": 1})",
     {{1, "Stranger"}},
     {},
     6},
    // Both start on one landing and wake together 1 s later; SoundSet1, started
    // first, plays and stops SoundSet2 before it plays: one sound, never a second.
    {"LandingStartsBothAndTheFirstCutsTheOtherOff",
     R"({"TriggerSet": true, "HitEachOtherTrig": true, "Seconds1": 1, "Seconds2": 2})",
     {{1, "Ground"}},
     {{2, 0.5f}},
     8},
    {"LandingOnce",
     R"({"TriggerSet": true, "Seconds1": 0.5})",
     {{1, "Ground"}, {2, "away"}, {3, "Ground"}},
     {{1.5, 0.5f}},
     6},
    // One latch for the landing pair and the cry: the cry came first, so no landing sound.
    {"CryAndLandingShareOneLatch",
     R"({"AnimalTrig": true, "HitEachOtherTrig": true, "Seconds1": 0.5, "Seconds2": 1})",
     {{1, "TornadoVolume"}, {1.5, "away"}, {2, "Ground"}},
     {{3, 0.9f}},
     8},
    {"LiftedOnceIntoTheHighZone",
     R"({"GoHigh": true, "Seconds2": 1})",
     {{1, "HighZone"}, {1.5, "away"}, {2.5, "HighZone"}},
     {{1, 0.5f}, {2, 0.9f}},
     6},
    // Timeer left at 0: the first sound in the first physics step, then at the fixed interval.
    {"RepeatingAtAFixedInterval",
     R"({"playrandomsounds": true, "Random1": 2, "Random2": 2})",
     {},
     {{0, 0.5f}, {2, 0.5f}, {4, 0.5f}, {6, 0.5f}},
     7,
     true},
    {"RepeatingWithALongStart",
     R"({"playrandomsounds": true, "LongStart": true, "Seconds2": 3, "Random1": 2, "Random2": 2})",
     {},
     {{3, 0.5f}, {5, 0.5f}, {7, 0.5f}},
     8,
     true},
    // The repeating sound redraws Seconds2 (to 1) before SoundSet2's second
    // wait begins, so that wait lasts 1 s, not 10.
    {"WaitsReadSeconds2WhenTheyBegin",
     R"({"PlayAwakeTwo": true, "Seconds1": 1.5, "Seconds2": 10, "playrandomsounds": true, "Random1": 1, "Random2": 1})",
     {},
     {{0, 0.5f}, {1, 0.5f}, {1.5, 0.5f}, {2, 0.5f}, {2.5, 0.5f}, {3, 0.5f}},
     3.3,
     true},
    {"EmptyClipListPlaysNothing",
     R"({"PlayAwakeOne": true, "DestructionSound": true, "playrandomsounds": true, "playsoundclip": []})",
     {},
     {},
     4},
};

INSTANTIATE_TEST_SUITE_P(PlaySoundAwake, SoundTimeline, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PlaySoundAwake, EachSoundDrawsItsClipAnewAndPlaysWhereTheObjectIs) {
    Listener r;
    r.load(nlohmann::json::parse(
        R"({"playrandomsounds": true, "Random1": 0.5, "Random2": 0.5, "playsoundclip": ["thud", "crash_wood", "glass_small"]})"));
    r.run_to(20);
    const auto& plays = static_cast<RecordingAudio&>(r.eng->audio()).plays;
    ASSERT_EQ(plays.size(), 40u);
    std::map<std::string, int> clips;
    for (const auto& p : plays) {
        clips[p.clip]++;
        EXPECT_EQ(p.position, Vec3(0, 20, 0));
    }
    EXPECT_EQ(clips.size(), 3u) << "every clip of the list comes up";
}

TEST(PlaySoundAwake, RandomizedDelaysFallWithinTheirBounds) {
    Listener r;
    bool low_first = false;
    for (std::uint64_t seed = 1; seed <= 60; ++seed) {
        r.eng->random().seed(seed);
        r.load(nlohmann::json::parse(R"({"RandomizeTime": true, "Random1": 2, "Random2": 5})"));
        r.eng->frame();
        // The first delay is drawn from 0 up, the second between the bounds.
        EXPECT_GE(r.sound->Seconds1, 0.0f);
        EXPECT_LE(r.sound->Seconds1, 5.0f);
        EXPECT_GE(r.sound->Seconds2, 2.0f);
        EXPECT_LE(r.sound->Seconds2, 5.0f);
        low_first = low_first || r.sound->Seconds1 < 2.0f;
    }
    EXPECT_TRUE(low_first) << "Seconds1 also falls below Random1";
}

TEST(PlaySoundAwake, SwitchedOffTheObjectEndsItsRoutines) {
    Listener r;
    r.load(nlohmann::json::parse(R"({"DestructionSound": true, "Seconds2": 3})"));
    r.run_to(1);
    r.eng->scene()->find("Thing")->set_active(false);
    r.run_to(5);
    ASSERT_EQ(r.heard.size(), 1u) << "the crash at once only";
}

}  // namespace

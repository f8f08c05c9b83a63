// `tornado sim --watch` reports what a player would see change: a pop-up's
// text typed out letter by letter, the clock label ticking, a field's value.
#include "tools/watch.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/registry.h"
#include "support/run_tornado.h"
#include "support/test_engine.h"

namespace {

using testing_support::make_engine;

// Plays a scene in a fresh engine and records the changes a Watcher hands to its sink, for the
// tests to compare by value and time. Watches are added before the scene loads, and the first
// observation comes before the first frame, so starting values are recorded too. The later tests
// check the error texts of malformed watches directly on a Watcher, and the JSON events through
// the command-line program.
std::vector<tools::WatchChange> watch(const std::string& scene,
                                      const std::vector<std::string>& what, double seconds) {
    auto e = make_engine();
    tools::Watcher w;
    std::string error;
    for (const auto& x : what) EXPECT_TRUE(w.add(x, e->content().registry(), error)) << error;
    std::vector<tools::WatchChange> seen;
    auto sink = [&](const tools::WatchChange& c) { seen.push_back(c); };
    EXPECT_TRUE(e->load_scene_now(scene));
    w.observe(*e, sink);
    // Counts frames by adding a sixtieth of a second, without asking the engine's clock; 3.6
    // seconds is about 216 frames.
    for (double t = 0; t < seconds; t += 1.0 / 60) {
        e->frame();
        w.observe(*e, sink);
    }
    return seen;
}

std::vector<tools::WatchChange> only(const std::vector<tools::WatchChange>& all,
                                     const std::string& property) {
    std::vector<tools::WatchChange> out;
    for (const auto& c : all)
        if (c.property == property) out.push_back(c);
    return out;
}

TEST(Watch, PopUpTextIsSeenTypedOneLetterAtATime) {
    const auto texts = only(watch("test_mission_sim", {"DesplayTextSMALL"}, 4.0), "text");
    // Stops the test here if too little was recorded, as front() on an empty vector is undefined.
    ASSERT_GT(texts.size(), 4u);
    EXPECT_EQ(texts.front().value, "");
    for (std::size_t i = 1; i < texts.size(); ++i) {
        // Each change adds one character to what was there (UTF-8 aware: the
        // earlier text is a prefix and the new one is longer).
        EXPECT_EQ(texts[i].value.rfind(texts[i - 1].value, 0), 0u) << texts[i].value;
        // size() counts bytes, so a character of several UTF-8 bytes adds more than one; hence
        // greater, not exactly one more.
        EXPECT_GT(texts[i].value.size(), texts[i - 1].value.size());
        EXPECT_GT(texts[i].time, texts[i - 1].time);
    }
}

TEST(Watch, ClockLabelTicksOncePerSecond) {
    const auto all =
        watch("test_mission_countdown", {"Timer", "COUNTDOWNcontrol:Countdown.SetTIMEtogo"}, 3.6);
    const auto texts = only(all, "text");
    ASSERT_EQ(texts.size(), 6u);
    const char* shown[] = {"", "60", "59", "58", "57", "56"};
    // The label is empty at load, shows 60 within the first frames and then drops at each half
    // second. The run of 3.6 seconds ends after the change at 3.5 and before the next, which gives
    // six entries. The tolerance of 0.02 is a little over one frame, 0.0167.
    const double at[] = {0.0, 0.03, 0.5, 1.5, 2.5, 3.5};
    for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(texts[i].value, shown[i]);
        EXPECT_NEAR(texts[i].time, at[i], 0.02) << shown[i];
        EXPECT_EQ(texts[i].object, "Timer");
    }
    // A field watch reports the field as the registry shows it.
    const auto field = only(all, "Countdown.SetTIMEtogo");
    ASSERT_FALSE(field.empty());
    // For a field watch the object is the whole watch string, while a plain watch gives just the
    // name, as with Timer above.
    EXPECT_EQ(field.front().object, "COUNTDOWNcontrol:Countdown.SetTIMEtogo");
}

TEST(Watch, AnObjectReferenceFieldShowsItsTargetsPath) {
    const auto all = watch("LEVEL1", {"COUNTDOWNcontrol:Countdown.Tick1house"}, 0.1);
    const auto ticks = only(all, "Countdown.Tick1house");
    ASSERT_FALSE(ticks.empty());
    // Only the last value is checked, so an earlier one may differ. The quotes belong to the
    // value, unlike in a label's text.
    EXPECT_EQ(ticks.back().value, "\"HUD/GOALholder/TickAnimation1\"");
}

TEST(Watch, MalformedWatchesAreRejectedWithTheReason) {
    auto e = make_engine();
    struct Case {
        const char* what;
        const char* error;
    };
    // The cases fail one part further along each time: the name, the form, the component type,
    // then the field.
    const Case cases[] = {
        {"", "--watch \"\": no object name"},
        {"Timer:Label", "--watch \"Timer:Label\": expected NAME:Type.field"},
        {"Timer:Nothing.text", "--watch \"Timer:Nothing.text\": no component type \"Nothing\""},
        {"Timer:Label.nope", "--watch \"Timer:Label.nope\": Label has no field \"nope\""},
    };
    for (const Case& c : cases) {
        tools::Watcher w;
        std::string error;
        EXPECT_FALSE(w.add(c.what, e->content().registry(), error)) << c.what;
        EXPECT_EQ(error, c.error);
    }
}

TEST(Watch, SimPrintsWatchEventsAsJson) {
    const auto [status, out] = testing_support::run_tornado(
        "sim test_mission_countdown --seconds 1 --json --watch Timer " +
        testing_support::fixtures());
    ASSERT_EQ(status, 0) << out;
    // One second of play takes in the change to 59 at 0.5. The pattern ends right after 0.5, so
    // further digits in the printed time still match.
    EXPECT_NE(out.find(R"({"event":"watch","time":0.5)"), std::string::npos) << out;
    EXPECT_NE(out.find(R"("object":"Timer","property":"text","value":"59"})"), std::string::npos)
        << out;
}

}  // namespace

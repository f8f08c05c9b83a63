// The level's end on a panel: it comes up with the first letter of a
// mission-complete or time-up pop-up (and no other), shows the whole text as
// it is typed, the score and the clock, hides the pop-up's own line, and stays.
#include "hud/end_panel.h"

#include <gtest/gtest.h>

#include "platform/ui/ui.h"
#include "support/test_engine.h"

using namespace engine;

namespace {

// An inline scene holds a pop-up label, a score, a clock and an inactive End panel, all joined by
// the paths given to EndPanel. The fixture loads it and runs one frame; after that a test writes
// the pop-up's text, runs a frame and reads the labels back. State builds up inside one fixture,
// because a panel that has come up stays up.
const char* const kScene = R"({"objects": [
  {"name": "HUD", "layer": "UI", "components": [{"type": "ScreenRect", "stretch": true},
     {"type": "EndPanel", "Watch": ["HUD/Pop"], "Panel": "HUD/End", "Title": "HUD/End/Title",
      "Score": "HUD/End/Score", "ScoreFrom": "HUD/SCORE", "Time": "HUD/End/Time",
      "TimeFrom": "HUD/Timer"}],
   "children": [
     {"name": "Pop", "layer": "UI", "components": [{"type": "ScreenRect"}, {"type": "Label"}]},
     {"name": "SCORE", "layer": "UI", "components": [{"type": "ScreenRect"},
        {"type": "Label", "text": "EF4: 640"}]},
     {"name": "Timer", "layer": "UI", "components": [{"type": "ScreenRect"},
        {"type": "Label", "text": "37"}]},
     {"name": "End", "layer": "UI", "active": false, "components": [{"type": "ScreenRect"}],
      "children": [
        {"name": "Title", "layer": "UI", "components": [{"type": "ScreenRect"}, {"type": "Label"}]},
        {"name": "Score", "layer": "UI", "components": [{"type": "ScreenRect"}, {"type": "Label"}]},
        {"name": "Time", "layer": "UI", "components": [{"type": "ScreenRect"}, {"type": "Label"}]}]}]}]})";

struct Fixture {
    std::unique_ptr<Engine> eng = testing_support::make_engine();
    Fixture() {
        std::string errors;
        EXPECT_TRUE(testing_support::load_inline_scene(*eng, "test_end_panel", kScene, &errors))
            << errors;
        eng->frame();
    }
    Label& label(const char* path) { return *eng->scene()->find(path)->get_component<Label>(); }
    // A missing End object reads as down, the same as an inactive one.
    bool panel_up() {
        for (SceneObject* o : eng->scene()->all_objects())
            if (o->name() == "End") return o->active_in_scene();
        return false;
    }
    void pop(const std::string& text) {
        label("Pop").text = text;
        eng->frame();
    }
};

TEST(EndPanel, OtherPopUpsLeaveItDown) {
    Fixture f;
    // The texts share one fixture, so a panel wrongly raised by one of them would fail the later
    // ones too. "E" is "EF3" with only its first letter typed.
    for (const char* t : {"EF3", "30 seconds left", "Time warning", "10 seconds left", "E"}) {
        f.pop(t);
        EXPECT_FALSE(f.panel_up()) << t;
    }
}

TEST(EndPanel, ComesUpWithTheEndsFirstLetterAndStays) {
    struct Case {
        const char* first;
        const char* whole;
    };
    for (const Case c :
         {Case{"任", "任务完成"}, Case{"目", "目标完成"}, Case{"O", "Out of time"}}) {
        // Each ending needs a fresh scene, or the panel left up by the case before would satisfy
        // the check on the first letter.
        Fixture f;
        f.pop(c.first);
        ASSERT_TRUE(f.panel_up()) << c.whole;
        EXPECT_EQ(f.label("Pop").color.a, 0.0f) << "the pop-up's own line is hidden";
        f.pop(c.whole);
        // The title must keep the whole text here: a panel that went on copying the watched label
        // would end up blank.
        f.pop("");  // the pop-up clears its line
        EXPECT_TRUE(f.panel_up());
        EXPECT_EQ(f.label("Title").text, c.whole);
        // The panel puts its own word and two spaces before the source label's text, so "EF4: 640"
        // becomes "Score  EF4: 640".
        EXPECT_EQ(f.label("Score").text, "Score  EF4: 640");
        EXPECT_EQ(f.label("Time").text, "Time  37");
    }
}

}  // namespace

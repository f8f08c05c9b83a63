// The level's panels as the LevelPanels HUD carries them: the general panel's
// timeline with and without a close, help opening and closing (the icon, the
// closes that overlap), lightning from "SunBeams" with its cool-down and flash,
// and the cloud-shadow switch. Buttons are pressed where they show on screen.
#include "hud/ship_features.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "atmosphere/sky_light.h"
#include "platform/ui/ui.h"
#include "support/test_engine.h"

using namespace engine;

namespace {

// The tests drive a loaded panel scene by game time: they run frames up to a moment, click a
// button at the centre of its box, and read back animator states, boxes and ShipFeatures fields.
// Panels owns the engine and measures time from the scene's load, so the times in the tests are
// seconds into the level. Presses take effect between frames, which is why the order of run_to,
// press and frame matters throughout.
struct Panels {
    std::unique_ptr<Engine> eng = testing_support::make_engine(5);
    double t0 = 0;

    explicit Panels(const char* scene_json = nullptr) {
        if (scene_json) {
            std::string errors;
            EXPECT_TRUE(
                testing_support::load_inline_scene(*eng, "test_hud_panels", scene_json, &errors))
                << errors;
        } else {
            EXPECT_TRUE(eng->load_scene_now("test_hud_panels"));
        }
        t0 = eng->clock().game_time;
    }
    double now() const { return eng->clock().game_time - t0; }
    void run_to(double t) {
        while (now() < t) eng->frame();
    }
    // Objects being removed are skipped, and null means no match. on() reads null as off, but
    // ship(), slide() and box() dereference the result at once and need the object to exist.
    SceneObject* named(const char* name) const {
        for (SceneObject* o : eng->scene()->all_objects())
            if (o->name() == name && !o->removing()) return o;
        return nullptr;
    }
    ShipFeatures& ship() const { return *named("LevelPanels")->get_component<ShipFeatures>(); }
    std::string slide(const char* panel) const {
        return named(panel)->get_component<Animator>()->current_state();
    }
    bool on(const char* name) const {
        SceneObject* o = named(name);
        return o && o->active_in_scene();
    }
    ScreenBox box(const char* name) const {
        return named(name)->get_component<ScreenRect>()->box(eng->screen_size());
    }
    // Wholly off the screen (the drop-down panel waits under its bottom edge).
    bool hidden(const char* name) const {
        const ScreenBox b = box(name);
        return b.max.y <= 0.0f || b.min.y >= eng->screen_size().y;
    }
    // A press where the button shows on screen, as a player's would be.
    void press(const char* button) {
        ScreenBox b = box(button);
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_TRUE(eng->scene()->system<UiSystem>().click((b.min + b.max) * 0.5f)) << button;
    }
    // Counts root objects whose name starts with "Lightning". LightningButton shares that prefix,
    // but it has a parent and so is left out.
    int strikes() const {
        int n = 0;
        for (SceneObject* o : eng->scene()->all_objects())
            n += !o->removing() && o->name().rfind("Lightning", 0) == 0 && !o->parent();
        return n;
    }
};

TEST(GeneralPanel, DropsAt1sRollsUpAt9sAndItsCloseButtonGoesAt11s) {
    Panels p;
    p.run_to(0.9);
    EXPECT_EQ(p.slide("GenralDropDown"), "");
    EXPECT_TRUE(p.hidden("GenralDropDown")) << "hidden under the bottom edge";
    p.run_to(1.6);
    EXPECT_EQ(p.slide("GenralDropDown"), "GenPopDown");
    EXPECT_FALSE(p.hidden("GenralDropDown")) << "up on screen";
    EXPECT_LE(p.box("GenralDropDown").max.y, p.eng->screen_size().y) << "wholly on screen";
    EXPECT_EQ(p.named("GenText")->get_component<Label>()->text, "Wreck the farm");
    p.run_to(8.9);
    EXPECT_EQ(p.slide("GenralDropDown"), "GenPopDown");
    p.run_to(9.6);
    EXPECT_EQ(p.slide("GenralDropDown"), "GenPopDown2");
    EXPECT_TRUE(p.hidden("GenralDropDown")) << "gone back down";
    p.run_to(10.9);
    EXPECT_TRUE(p.on("ButtonX"));
    p.run_to(11.1);
    EXPECT_FALSE(p.on("ButtonX"));
}

TEST(GeneralPanel, ClosedByHandItRollsUpAtOnceAndStaysUp) {
    Panels p;
    p.run_to(5);
    p.press("ButtonX");
    p.run_to(5.6);
    EXPECT_EQ(p.slide("GenralDropDown"), "GenPopDown2");
    EXPECT_FALSE(p.on("ButtonX"));
    EXPECT_TRUE(p.hidden("GenralDropDown"));
    // By 12 both the roll-up due at 9 and the button's removal due at 11 have passed, so a
    // leftover step would have shown itself.
    p.run_to(12);
    EXPECT_EQ(p.slide("GenralDropDown"), "GenPopDown2");
    EXPECT_TRUE(p.hidden("GenralDropDown")) << "the timeline's roll-up does not slide it again";
    EXPECT_EQ(p.ship().running_routines(), 0u);
}

struct HelpCase {
    const char* name;
    std::vector<double> presses;
    struct Look {
        double at;
        bool open;  // the help panel is in on screen
        bool icon;  // the help icon shows
    };
    std::vector<Look> looks;
};

[[maybe_unused]] void PrintTo(const HelpCase& c, std::ostream* os) {
    *os << c.name;
}

// Opened at 0.5, the panel closes by itself at 0.5 + 14 = 14.5, so the looks fall at 14.3 and 15.
// That close brings no icon; a close by hand at 5.5 shows it from 5.5 + 3 to 5.5 + 7.
const HelpCase kHelp[] = {
    {"OpenedItClosesAfter14s",
     {0.5},
     {{1, true, false}, {14.3, true, false}, {15, false, false}, {25, false, false}}},
    // Closed by hand at 5.5: the icon shows from 8.5 to 12.5; the close at 14.5 changes nothing.
    {"ClosedByHandTheIconShowsFrom3To7sAfter",
     {0.5, 5.5},
     {{5.2, true, false},
      {6.2, false, false},
      {8.3, false, false},
      {8.7, false, true},
      {12.3, false, true},
      {12.7, false, false},
      {15, false, false}}},
    // Reopened at 9.5: the first opening's close still comes at 14.5, and the
    // icon of the close at 4.5 shows on over the open panel until 11.5.
    {"ReopenedItClosesWithTheFirstOpening",
     {0.5, 4.5, 9.5},
     {{10.2, true, true},
      {11.7, true, false},
      {14.3, true, false},
      {15.2, false, false},
      {24, false, false}}},
};

class HelpPanel : public ::testing::TestWithParam<HelpCase> {};

TEST_P(HelpPanel, OpensAndClosesOnTime) {
    const HelpCase& c = GetParam();
    Panels p;
    std::size_t next = 0;
    for (const auto& look : c.looks) {
        // next carries over from look to look, so each press happens once, in order, at the first
        // frame start at or after its time. In the reopened case all three presses fall before the
        // first look at 10.2.
        while (p.now() < look.at) {
            if (next < c.presses.size() && p.now() >= c.presses[next])
                p.press("HelpButton"), ++next;
            p.eng->frame();
        }
        const float screen_w = p.eng->screen_size().x;
        // A closed panel waits past the right edge, and one still sliding counts as open while
        // part of it is inside. The looks therefore keep clear of the slides.
        EXPECT_EQ(p.box("HELP2").min.x < screen_w, look.open) << c.name << " at " << look.at;
        EXPECT_EQ(p.on("HELP"), look.icon) << c.name << " icon at " << look.at;
        EXPECT_EQ(p.ship().onoff2, !look.open) << c.name << " at " << look.at;
    }
}

INSTANTIATE_TEST_SUITE_P(ShipFeatures, HelpPanel, ::testing::ValuesIn(kHelp),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HelpPanel, PressingTheOpenPanelClosesIt) {
    Panels p;
    p.run_to(0.5);
    p.press("HelpButton");
    p.run_to(1.5);
    p.press("HELP2");
    p.run_to(2.5);
    // HELP2 is here the animator state that the close leaves behind, which has the same name as
    // the panel object. onoff2 is true while the panel is closed.
    EXPECT_EQ(p.slide("HELP2"), "HELP2");
    EXPECT_TRUE(p.ship().onoff2);
}

TEST(Lightning, StrikesFromSunBeamsOnceEachCoolDown) {
    Panels p;
    const ShipFeatures& ship = p.ship();
    ASSERT_EQ(ship.coolDown, 3.0f);
    p.run_to(1);
    p.press("LightningButton");
    p.eng->frame();
    EXPECT_EQ(p.strikes(), 0) << "the cool-down counts from the start";
    // At 3.5 the timer has passed the cool-down of 3, so this press strikes and sets it back to 0.
    p.run_to(3.5);
    p.press("LightningButton");
    EXPECT_EQ(p.strikes(), 1);
    // The strike may be any one of three bolts, so the one that is present is compared.
    EXPECT_EQ(p.named("Lightning1") ? p.named("Lightning1")->position()
                                    : (p.named("Lightning2") ? p.named("Lightning2")->position()
                                                             : p.named("Lightning3")->position()),
              p.named("SunBeams")->position());
    EXPECT_EQ(ship.timer, 0.0f);
    p.run_to(4.5);
    EXPECT_NEAR(ship.timer, 1.0f, 0.02f) << "counted up frame by frame";
    p.press("LightningButton");
    p.press("LightningButton");
    EXPECT_EQ(p.strikes(), 1) << "presses within the cool-down do nothing";
    // 6.6 - 3.5 = 3.1 s since the last strike, just over the cool-down. The count of 2 also needs
    // the first bolt to be still in the scene.
    p.run_to(6.6);
    p.press("LightningButton");
    EXPECT_EQ(p.strikes(), 2);
}

TEST(Lightning, AStrikeLightsTheSceneForTwoFramesWithThunder) {
    Panels p;
    p.run_to(4);
    // The cast is unchecked and relies on the test engine's audio being a RecordingAudio. Clearing
    // the list leaves only the sounds of this strike to count.
    auto& audio = static_cast<RecordingAudio&>(p.eng->audio());
    audio.plays.clear();
    const Color before = p.eng->scene()->environment().ambient;
    p.press("LightningButton");
    std::vector<bool> lit;
    for (int i = 0; i < 5; ++i) {
        p.eng->frame();
        // The margin of 0.2 in red tells the flash from small changes in the ambient light.
        lit.push_back(p.eng->scene()->environment().ambient.r > before.r + 0.2f);
    }
    EXPECT_EQ(lit, (std::vector<bool>{true, true, false, false, false}));
    // The comparison is exact: the flash has to put back the stored colour, not one close to it.
    EXPECT_EQ(p.eng->scene()->environment().ambient, before);
    ASSERT_EQ(audio.plays.size(), 1u) << "the crack at once";
    p.run_to(7);
    ASSERT_EQ(audio.plays.size(), 2u) << "the roll a moment later";
    EXPECT_EQ(audio.plays[1].volume, 0.9f);
}

TEST(Lightning, WithNothingToStrikeTheButtonDoesNothing) {
    Panels p(R"({"objects": [
        {"name": "SunBeams", "position": [0, 90, 0]},
        {"template": "LevelPanels", "name": "LevelPanels", "overrides": {"ShipFeatures": {"projectile": []}}}]})");
    p.run_to(5);
    p.press("LightningButton");
    EXPECT_EQ(p.strikes(), 0);
    // The timer has run since the level began, so about 5 here shows that a press without a bolt
    // does not set it back to 0.
    EXPECT_GT(p.ship().timer, 4.9f) << "the cool-down is not restarted";
}

TEST(CloudShadows, FirstPressHidesThemTheNextShowsThem) {
    Panels p;
    p.run_to(0.5);
    EXPECT_TRUE(p.on("CloudShaddows"));
    p.press("CloudButton");
    EXPECT_FALSE(p.on("CloudShaddows"));
    p.press("CloudButton");
    EXPECT_TRUE(p.on("CloudShaddows"));
}

}  // namespace

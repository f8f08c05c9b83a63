// The extras switch: its light shows the stored setting, its first press
// always changes the setting (the switch starts from the store, whatever the
// scene set), the store keeps it across scenes, and marked extras are left
// out of the next scene while it is off.
#include "hud/plus_on_off.h"

#include <gtest/gtest.h>

#include <ostream>

#include "platform/ui/ui.h"
#include "support/test_engine.h"

using namespace engine;

namespace {

struct Start {
    const char* name;
    const char* stored;       // "PLUSSS" before the scene; nullptr: absent
    bool scene_on;            // OnOff1 as the scene sets it
    bool light_before;        // the light as the scene sets it
    bool light;               // the light once the switch has started
    const char* after_press;  // stored by the first press
    bool light_after;
};

[[maybe_unused]] void PrintTo(const Start& s, std::ostream* os) {
    *os << s.name;
}

const Start kStarts[] = {
    {"AbsentTurnsOff", nullptr, false, true, true, "plusoff", false},
    {"OnTurnsOff", "pluson", true, false, true, "plusoff", false},
    {"OffTurnsOn", "plusoff", true, true, false, "pluson", true},
    // The scene's start value disagrees with the store: the switch follows the store.
    {"OnWithTheSceneOffStillTurnsOff", "pluson", false, true, true, "plusoff", false},
    {"OffWithTheSceneOnStillTurnsOn", "plusoff", true, true, false, "pluson", true},
    // Anything else stored leaves the switch as the scene has it.
    {"UnknownTextKeepsTheScene", "maybe", false, false, false, "pluson", true},
};

class ExtrasSwitch : public ::testing::TestWithParam<Start> {};

TEST_P(ExtrasSwitch, FirstPressChangesWhatIsShown) {
    const Start& c = GetParam();
    auto eng = testing_support::make_engine();
    if (c.stored) eng->prefs().set_string("PLUSSS", c.stored);
    std::string errors;
    const std::string scene = std::string(R"({"objects": [
        {"name": "HUD", "layer": "UI", "components": [{"type": "ScreenRect", "stretch": true}],
         "children": [{"template": "ExtrasSwitch", "name": "ExtrasSwitch",
                       "overrides": {"PlusOnOff": {"OnOff1": )") +
                              (c.scene_on ? "true" : "false") + R"(}}}]}]})";
    ASSERT_TRUE(testing_support::load_inline_scene(*eng, "switch", scene, &errors)) << errors;
    SceneObject* light = eng->scene()->find("Greenlight");
    ASSERT_NE(light, nullptr);
    light->set_active(c.light_before);
    eng->frame();
    EXPECT_EQ(light->active_self(), c.light) << c.name;
    SceneObject* sw = eng->scene()->find("ExtrasSwitch");
    ScreenBox b = sw->get_component<ScreenRect>()->box(eng->screen_size());
    ASSERT_TRUE(eng->scene()->system<UiSystem>().click((b.min + b.max) * 0.5f));
    EXPECT_EQ(eng->prefs().get_string("PLUSSS"), c.after_press) << c.name;
    EXPECT_EQ(light->active_self(), c.light_after) << c.name;
}

INSTANTIATE_TEST_SUITE_P(PlusOnOff, ExtrasSwitch, ::testing::ValuesIn(kStarts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PlusOnOfflook, MarkedExtrasAreLeftOutOfTheNextSceneWhileTheSettingIsOff) {
    auto eng = testing_support::make_engine();
    ASSERT_TRUE(eng->load_scene_now("test_hud_extras"));
    eng->frame();
    EXPECT_NE(eng->scene()->find("Extra"), nullptr);
    eng->scene()->find("ExtrasSwitch")->get_component<PlusOnOff>()->OnOff();  // on to off
    ASSERT_EQ(eng->prefs().get_string("PLUSSS"), "plusoff");
    eng->frame();
    EXPECT_NE(eng->scene()->find("Extra"), nullptr) << "this scene keeps it";
    ASSERT_TRUE(eng->load_scene_now("test_hud_extras"));
    eng->frame();
    EXPECT_EQ(eng->scene()->find("Extra"), nullptr);
    eng->scene()
        ->find("ExtrasSwitch")
        ->get_component<PlusOnOff>()
        ->OnOff();  // off to on, at the first press
    ASSERT_EQ(eng->prefs().get_string("PLUSSS"), "pluson");
    ASSERT_TRUE(eng->load_scene_now("test_hud_extras"));
    eng->frame();
    EXPECT_NE(eng->scene()->find("Extra"), nullptr);
}

}  // namespace

// The help panel names the keys as the player has bound them.
#include "hud/key_help.h"

#include <gtest/gtest.h>

#include "platform/ui/ui.h"
#include "support/test_engine.h"

namespace {

// Key names reach the help text by two routes here: through stored preferences and a loaded
// LevelPanels template, and through a direct call to KeyHelp::fill. The preferences are set before
// the scene loads, so the panel finds them when it starts.
TEST(KeyHelp, NamesTheBoundKeysInTheLevelsHelpPanel) {
    auto e = testing_support::make_engine();
    e->prefs().set_string("KeyForward", "I");
    e->prefs().set_string("KeyPause", "Space");
    std::string errors;
    ASSERT_TRUE(testing_support::load_inline_scene(
        *e, "help", R"({"objects": [{"template": "LevelPanels", "name": "Panels"}]})", &errors))
        << errors;
    e->frame();
    engine::SceneObject* text = nullptr;
    for (engine::SceneObject* o : e->scene()->all_objects())
        if (o->name() == "HelpText") text = o;
    ASSERT_NE(text, nullptr);
    const std::string shown = text->get_component<engine::Label>()->text;
    EXPECT_NE(shown.find("(or I A S D)"), std::string::npos) << shown;
    for (const char* key : {"Space: pause", "F3", "F5", "F11", "Escape"})
        EXPECT_NE(shown.find(key), std::string::npos) << key << " in " << shown;
    EXPECT_EQ(shown.find('{'), std::string::npos) << shown;
}

TEST(KeyHelp, FillsEveryMarkEvenWhenAKeyNameIsLonger) {
    engine::KeyBindings keys;
    // The pause key's name is itself a mark: a fill that searched its own output again would never
    // finish.
    keys.names = {"Keypad 8", "K", "J", "L", "{pause}"};
    EXPECT_EQ(KeyHelp::fill("{forward}{forward} {right} {pause} {pause}", keys),
              "Keypad 8Keypad 8 L {pause} {pause}");
}

}  // namespace

// What the HUD adds by itself: a name field being typed into shows a blinking
// caret after its text (also when it is still empty), half a second on and
// half off, and a field not being typed into none; while the game is paused a
// "Paused" sign shows over the middle of the screen, at the window's scale.
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/render/render_components.h"
#include "platform/scene_object.h"
#include "platform/ui/ui.h"
#include "support/test_engine.h"

namespace engine {

namespace {

const char* kField = R"({"objects": [
  {"name": "Field", "components": [{"type": "ScreenRect", "size": [400, 56, 0]},
     {"type": "InputField", "text_label": "Field/Text"}],
   "children": [{"name": "Text", "components": [{"type": "ScreenRect", "size": [400, 34, 0]},
     {"type": "Label"}]}]}]})";

// How many of 60 frames show the field's text as `text`, and as `text` with the caret.
std::pair<int, int> shown(Engine& e, const std::string& text) {
    int plain = 0, caret = 0;
    RenderFrame f;
    for (int i = 0; i < 60; ++i) {
        e.frame();
        build_render_frame(*e.scene(), f, 0.0f);
        for (const HudText& t : f.hud_texts) {
            plain += t.text == text;
            caret += t.text == text + "|";
        }
    }
    return {plain, caret};
}

TEST(HudCaret, BlinksAfterTheTextOfTheFieldBeingTyped) {
    auto e = testing_support::make_engine();
    std::string errors;
    ASSERT_TRUE(testing_support::load_inline_scene(*e, "caret", kField, &errors)) << errors;
    e->frame();
    InputField& field = *e->scene()->find("Field")->get_component<InputField>();
    field.type("ab");
    EXPECT_EQ(shown(*e, "ab"), std::make_pair(60, 0)) << "no caret before the field is focused";
    field.focus();
    const auto [plain, caret] = shown(*e, "ab");
    EXPECT_EQ(plain + caret, 60);
    EXPECT_EQ(caret, 30) << "on half the time";
    field.backspace();
    field.backspace();
    EXPECT_EQ(shown(*e, "").second, 30) << "an empty field shows the caret alone";
}

TEST(HudPausedSign, ShowsWhileTheClockStandsStill) {
    auto e = testing_support::make_engine();
    std::string errors;
    ASSERT_TRUE(testing_support::load_inline_scene(*e, "caret", kField, &errors)) << errors;
    const auto sign = [&](Vec2 screen) -> const HudText* {
        static RenderFrame f;
        f.width = static_cast<int>(screen.x), f.height = static_cast<int>(screen.y);
        e->frame();
        build_render_frame(*e->scene(), f, 0.0f);
        for (const HudText& t : f.hud_texts)
            if (t.text == "Paused") return &t;
        return nullptr;
    };
    EXPECT_EQ(sign({1280, 720}), nullptr);
    e->clock().time_scale = 0.0f;
    for (const Vec2 screen : {Vec2(1280, 720), Vec2(2560, 1440)}) {
        const HudText* t = sign(screen);
        ASSERT_NE(t, nullptr);
        EXPECT_FLOAT_EQ(t->size, 96.0f * screen.y / 720.0f);
        EXPECT_NEAR((t->min.x + t->max.x) * 0.5f, screen.x * 0.5f, 1.0f) << "centred";
    }
    e->clock().time_scale = 1.0f;
    EXPECT_EQ(sign({1280, 720}), nullptr);
}

}  // namespace
}  // namespace engine

// The HUD's text field: typing within its limit, whole characters only, and
// the end of an edit on Enter or when the player clicks elsewhere.
#include "platform/ui/ui.h"

#include <gtest/gtest.h>

#include "support/test_engine.h"

using namespace engine;

namespace {

const char* kScene = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "ScreenRect", "stretch": true}], "children": [
    {"name": "Field", "components": [
       {"type": "ScreenRect", "anchor": [0.5, 0.5, 0], "size": [300, 40, 0]},
       {"type": "InputField", "character_limit": 4, "text_label": "Canvas/Field/Text"}],
     "children": [{"name": "Text", "components": [{"type": "Label"}]}]}
  ]}
]})";

struct TextField : ::testing::Test {
    std::unique_ptr<Engine> eng = testing_support::make_engine();
    InputField* field = nullptr;
    std::vector<std::string> ended;
    void SetUp() override {
        std::string errors;
        ASSERT_TRUE(testing_support::load_inline_scene(*eng, "ui", kScene, &errors)) << errors;
        eng->frame();
        field = eng->scene()->find("Field")->get_component<InputField>();
        field->add_end_edit_listener([this](const std::string& t) { ended.push_back(t); });
    }
    UiSystem& ui() { return eng->scene()->system<UiSystem>(); }
};

TEST_F(TextField, TypesWholeCharactersUpToItsLimit) {
    ASSERT_TRUE(ui().click({640, 360}));  // the field sits in the middle of a 1280x720 screen
    EXPECT_TRUE(field->focused());
    field->type("詹姆斯镇X");
    EXPECT_EQ(field->text, "詹姆斯镇");
    field->backspace();
    EXPECT_EQ(field->text, "詹姆斯");
    EXPECT_EQ(eng->scene()->find("Text")->get_component<Label>()->text, "詹姆斯");
}

TEST_F(TextField, ClickingElsewhereEndsTheEdit) {
    ui().click({640, 360});
    field->type("Ann");
    ui().click({10, 10});
    EXPECT_FALSE(field->focused());
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0], "Ann");
    ui().click({10, 10});  // no edit running: nothing more ends
    EXPECT_EQ(ended.size(), 1u);
}

}  // namespace

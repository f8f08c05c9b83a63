// Scripted input runs through the engine's input step, the same code the window
// uses: keys steer, clicks press HUD buttons, typing fills the focused field.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>

#include "platform/input.h"
#include "platform/ui/ui.h"
#include "support/test_engine.h"

namespace {

using namespace engine;
using testing_support::make_engine;

// Feeds `script` to the engine frame by frame for `seconds`, as `tornado sim` does.
void play_script(Engine& e, const std::string& script, double seconds) {
    // The script's clock starts at 0 in each call, whatever the engine has already run. The ASSERT
    // returns from this helper alone, so a caller goes on after a script that does not parse.
    ScriptedInput in;
    std::string error;
    ASSERT_TRUE(in.parse(script, "script.txt", error)) << error;
    const double dt = e.config().fixed_frame_seconds;
    // The small margin absorbs rounding in the summed times. With dt = 1/60 and 0.5 seconds, 30
    // additions may land a hair below 0.5, and without the margin a 31st frame would run.
    for (double t = 0; t + 1e-9 < seconds; t += dt) {
        // The input is set before the frame, so the frame at time t acts on what the script says
        // for t.
        e.set_raw_input(in.sample(t));
        e.frame(dt);
    }
}

// This returns a value, and ASSERT macros work only in functions that return void; hence the
// EXPECTs and the fallback to the origin when there is no tornado.
Vec3 tornado_after(const std::string& script) {
    auto e = make_engine();
    EXPECT_TRUE(e->load_scene_now("test_steer"));
    play_script(*e, script, 4.0);
    SceneObject* t = e->scene()->find("Tornado");
    EXPECT_NE(t, nullptr);
    return t ? t->position() : Vec3(0);
}

TEST(ScriptedInput, SteeringKeyMovesTheTornadoAsFarAsHoldingTheControl) {
    // The FORWARD control shows at (640, 235) on the 1280 x 720 screen.
    const Vec3 by_pointer = tornado_after("0.1 down 640 235\n3.0 up\n");
    // Both scripts hold from 0.1 to 3.0 s and let go for the rest of the 4 s, so the comparison
    // covers the slowing down as well as the push.
    const Vec3 by_key = tornado_after("0.1 key forward down\n3.0 key forward up\n");
    // Two runs in which nothing moved would agree too; this rules them out.
    EXPECT_GT(by_pointer.z, 50.0f);  // it started at z = 40
    EXPECT_NEAR(by_key.x, by_pointer.x, 1e-3f);
    EXPECT_NEAR(by_key.z, by_pointer.z, 1e-3f);
}

TEST(ScriptedInput, ClickOnALitMenuButtonStartsItsLevel) {
    auto e = make_engine();
    ASSERT_TRUE(e->load_scene_now("Menu"));
    e->run_for(0.5);
    SceneObject* tile = nullptr;
    for (SceneObject* o : e->scene()->all_objects())
        if (o->name() == "EF21") tile = o;
    ASSERT_NE(tile, nullptr);
    ASSERT_TRUE(tile->get_component<Button>()->enabled());
    const ScreenBox box = tile->get_component<ScreenRect>()->box(e->screen_size());
    const Vec2 c = (box.min + box.max) * 0.5f;
    play_script(*e, "0.1 click " + std::to_string(c.x) + " " + std::to_string(c.y) + "\n", 0.5);
    // back() on an empty list is undefined, so the test has to stop here if the click loaded
    // nothing.
    ASSERT_FALSE(e->scene_loads().empty());
    EXPECT_EQ(e->scene_loads().back().scene, "LEVEL1");
}

TEST(ScriptedInput, TypingGoesToTheFocusedFieldAndEnterEndsTheEdit) {
    auto e = make_engine();
    ASSERT_TRUE(testing_support::load_inline_scene(*e, "typing", R"({"objects": [
        {"name": "Canvas", "components": [{"type": "ScreenRect", "size": [1280, 720, 0]}], "children": [
          {"name": "Field", "components": [
            {"type": "ScreenRect", "anchor": [0.5, 0.5, 0], "pivot": [0.5, 0.5, 0], "size": [400, 60, 0]},
            {"type": "InputField", "character_limit": 7, "text_label": "Canvas/Field/Text"}],
           "children": [{"name": "Text", "components": [{"type": "ScreenRect"}, {"type": "Label"}]}]}]}]})"));
    auto* field = e->scene()->find("Field")->get_component<InputField>();
    std::string ended;
    field->add_end_edit_listener([&](const std::string& t) { ended = t; });

    // Typing before the field has focus goes nowhere.
    play_script(*e,
                "0.1 text \"lost\"\n0.2 click 640 360\n0.3 text \"名字 #1\"\n0.4 backspace\n"
                "0.5 text \"ab\\\"c\"  # a comment\n0.6 enter\n",
                1.0);
    // The first text leaves five characters, the backspace takes off the 1, and ab"c would make
    // eight, so the c is dropped. The limit counts characters and not bytes: 名 and 字 take three
    // bytes each in UTF-8.
    EXPECT_EQ(field->text, "名字 #ab\"");  // seven characters at most
    EXPECT_EQ(ended, "名字 #ab\"");
    EXPECT_EQ(e->scene()->find("Text")->get_component<Label>()->text, "名字 #ab\"");
}

TEST(ScriptedInput, ClickLastsOneFrameAndMalformedLinesNameTheLine) {
    // Both clicks are due at time 0 but come out one after the other: press at 0, release at 0.01,
    // press at 0.02, release at 0.03. Each sample moves the script on, so the calls have to be
    // made in time order.
    ScriptedInput in;
    std::string error;
    ASSERT_TRUE(in.parse("0 click 10 20\n0 click 30 40\n", "s.txt", error)) << error;
    EXPECT_TRUE(in.sample(0).pointer_held);
    EXPECT_FALSE(in.sample(0.01).pointer_held);  // the release is seen before the next press
    RawInput second = in.sample(0.02);
    EXPECT_TRUE(second.pointer_held);
    EXPECT_EQ(second.pointer, Vec2(30, 40));
    EXPECT_FALSE(in.sample(0.03).pointer_held);

    struct Bad {
        const char* script;
        const char* error;
    };
    const Bad cases[] = {
        {"1 text abc\n", "s.txt:1: \"text\" needs a quoted text"},
        {"1 text \"abc\n", "s.txt:1: text has no closing quote"},
        {"# fine\n1 down 1 2\n2 click 3 4\n", "s.txt:3: \"click\" while the pointer is held"},
        {"1 click 3\n", "s.txt:1: \"click\" needs x and y"},
        {"1 enter now\n", "s.txt:1: unexpected \"now\" at end of line"},
        {"0x1p3 back\n", "s.txt:1: bad time \"0x1p3\""},
        {"1 down 0x10 20\n", "s.txt:1: bad x \"0x10\""},
        {"pref \"HighScore1\" float 1e39\n", "s.txt:1: float value 1e39 is beyond a 32-bit float"},
        {"pref \"HighScore1\" float -3.5e38\n",
         "s.txt:1: float value -3.5e38 is beyond a 32-bit float"},
        {"pref \"HighScore1\" float 0x1p200\n", "s.txt:1: bad float value \"0x1p200\""},
        {"\xEF\xBB\xBF\xEF\xBB\xBF"
         "1 back\n",
         "s.txt:1: bad time \"\xEF\xBB\xBF"
         "1\""},
    };
    for (const Bad& b : cases) {
        // A fresh parser for each case keeps one failed script from affecting the next.
        ScriptedInput s;
        EXPECT_FALSE(s.parse(b.script, "s.txt", error)) << b.script;
        EXPECT_EQ(error, b.error) << b.script;
    }
}

// A byte-order mark at the start is no part of the script, as in content files.
TEST(ScriptedInput, AByteOrderMarkIsSkipped) {
    ScriptedInput in;
    std::string error;
    ASSERT_TRUE(in.parse("\xEF\xBB\xBFpref \"Levelunlock\" int 3\n0.5 back\n", "s.txt", error))
        << error;
    ASSERT_EQ(in.prefs().size(), 1u);
    EXPECT_EQ(in.prefs()[0].i, 3);
    EXPECT_TRUE(in.sample(0.5).back_pressed);
}

// A recording names its scene and seed; replayed on another one, it says so.
TEST(ScriptedInput, ARecordingOnAnotherSceneOrSeedIsNamed) {
    ScriptedInput in;
    std::string error;
    ASSERT_TRUE(
        in.parse("# The input of a game of tornado\n# It started in LEVEL1 with --seed 77; "
                 "its frames step 1/60 s\n0.5 back\n",
                 "rec.txt", error))
        << error;
    // The scene and seed are read from the comment lines at the top, so editing those lines in a
    // recording changes what it is checked against.
    EXPECT_EQ(in.recorded_scene(), "LEVEL1");
    EXPECT_EQ(in.mismatch("rec.txt", "LEVEL1", 77), "");
    EXPECT_EQ(in.mismatch("rec.txt", "LEVEL2", 77),
              "rec.txt was recorded in LEVEL1 with --seed 77; this run is LEVEL2 with --seed 77, "
              "so it will not play the recorded game again");
    EXPECT_NE(in.mismatch("rec.txt", "LEVEL1", 1).find("this run is LEVEL1 with --seed 1"),
              std::string::npos);
    ScriptedInput by_hand;
    ASSERT_TRUE(by_hand.parse("0.5 back\n", "s.txt", error));
    // A script without such a header has nothing to compare and fits any scene and seed.
    EXPECT_EQ(by_hand.mismatch("s.txt", "LEVEL3", 9), "");
}

}  // namespace

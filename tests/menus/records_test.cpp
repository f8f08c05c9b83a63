// The results screen: the record label against what the store holds (first
// finished run, no record, a tie, a new record, empty names), and the name
// field typed into through the engine's input, Chinese names and the field's
// limit included.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "menus/menus_test_support.h"
#include "platform/clock.h"
#include "platform/ui/ui.h"
#include "support/test_engine.h"

using menus_test::named;

namespace {

// Drives the results scene through a whole engine and judges it by its label texts and stored
// keys. Preferences go in before the scene loads, so that it finds them when it starts; frames
// then run before anything is read back. The parameterised part feeds in one set of starting keys
// per case and checks the record label. The fixture part sends pointer, backspace, text and enter
// as raw input, and watches the store through a write hook set before the load.
struct Stored {
    float fastest;       // "Fastesttime", -1: none
    float record;        // "HighScore1", -1: none
    const char* holder;  // "Winner1"
    const char* winner;  // "Winner"
    const char* player;  // "Player name"
};

// One case: the keys before the load, then the label, the record and its holder expected
// afterwards.
struct RecordCase {
    const char* name;
    Stored before;
    const char* label;
    float record_after;
    const char* holder_after;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RecordCase; a failing case then prints its name instead of its bytes.
[[maybe_unused]] void PrintTo(const RecordCase& c, std::ostream* os) {
    *os << c.name;
}

class Records : public ::testing::TestWithParam<RecordCase> {};

TEST_P(Records, TheLabelAndTheStoredRecord) {
    const RecordCase& c = GetParam();
    auto e = testing_support::make_engine();
    engine::PrefStore& p = e->prefs();
    // A negative number leaves the key out instead of storing it, which keeps "no record" apart
    // from a record of 0.
    if (c.before.fastest >= 0) p.set_float("Fastesttime", c.before.fastest);
    if (c.before.record >= 0) p.set_float("HighScore1", c.before.record);
    // The three names are written even when empty, so the cases cover empty names and not absent
    // keys.
    p.set_string("Winner1", c.before.holder);
    p.set_string("Winner", c.before.winner);
    p.set_string("Player name", c.before.player);
    ASSERT_TRUE(e->load_scene_now("ScoreScreen"));
    e->frame();
    e->frame();
    EXPECT_EQ(named(*e, "Record")->get_component<engine::Label>()->text, c.label);
    EXPECT_FLOAT_EQ(p.get_float("HighScore1"), c.record_after);
    EXPECT_EQ(p.get_string("Winner1"), c.holder_after);
}

// Times show as the nearest whole second in at least two digits: 8.4 plus 1 is 9.4, shown as 09,
// and 41.6 plus 1 is 42.6, shown as 43. The second line appears only where a record was already
// stored. In the tie, 45 plus 1 equals the stored 46, and an equal time does not replace the
// holder. With no time stored the run counts as 0 plus 1, so 1 becomes the record.
INSTANTIATE_TEST_SUITE_P(
    ScoreScreen, Records,
    ::testing::Values(
        // The run is shown and compared with one second added.
        RecordCase{"FirstFinishedRun",
                   {41.6f, -1, "", "Ann", "Bob"},
                   "Fastest Time: Ann  :43\n",
                   42.6f,
                   "Ann"},
        RecordCase{"NoNewRecord",
                   {45, 42.6f, "Ann", "Bob", "Bob"},
                   "Fastest Time: Ann  :43\nYour Time: Bob  :46",
                   42.6f,
                   "Ann"},
        RecordCase{"ATieKeepsTheRecord",
                   {45, 46, "Ann", "Bob", "Bob"},
                   "Fastest Time: Ann  :46\nYour Time: Bob  :46",
                   46,
                   "Ann"},
        RecordCase{"NewRecord",
                   {30.2f, 50, "Ann", "Bob", "Bob"},
                   "Fastest Time: Bob  :31\nYour Time: Bob  :31",
                   31.2f,
                   "Bob"},
        // The holder is the name stored for the next record, the second line
        // the name as last typed.
        RecordCase{"NewRecordHolderIsTheWinnerKey",
                   {8.4f, 50, "Ann", "Cy", "Dee"},
                   "Fastest Time: Cy  :09\nYour Time: Dee  :09",
                   9.4f,
                   "Cy"},
        RecordCase{"EmptyNames",
                   {30.2f, 50, "Ann", "", ""},
                   "Fastest Time:   :31\nYour Time:   :31",
                   31.2f,
                   ""},
        // A record of 0 is a record: the key being there is what counts.
        RecordCase{"ARecordOfZeroStands",
                   {12, 0, "Ann", "Bob", "Bob"},
                   "Fastest Time: Ann  :00\nYour Time: Bob  :13",
                   0,
                   "Ann"},
        RecordCase{"NothingStoredYet", {-1, -1, "", "", "名字"}, "Fastest Time:   :01\n", 1, ""},
        RecordCase{"ChineseNames",
                   {20, 30, "王", "李小龙", "李小龙"},
                   "Fastest Time: 李小龙  :21\nYour Time: 李小龙  :21",
                   21,
                   "李小龙"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- the name

class NameField : public ::testing::Test {
  protected:
    std::unique_ptr<engine::Engine> e = testing_support::make_engine();
    int name_stay_writes = 0;

    // An assertion that fails in here ends only this helper, not the test that called it.
    void load(const std::string& stored_name) {
        e->prefs().set_string("Player name", stored_name);
        // Set before the load so that a write made while the scene starts is counted too.
        e->prefs().on_write = [this](const std::string& key, const std::string&) {
            if (key == "NameStay") ++name_stay_writes;
        };
        // Any value other than 1 would do: it lets a test see that the scene sets the speed back.
        e->clock().time_scale = 1.05f;  // as a level leaves it
        ASSERT_TRUE(e->load_scene_now("ScoreScreen"));
        e->frame();
        e->frame();
    }
    std::string placeholder() {
        return named(*e, "Placeholder")->get_component<engine::Label>()->text;
    }
    // Clicks into the field, types `text` and presses enter, each in a frame of its own.
    void type_name(const std::string& text, int backspaces = 0) {
        // The box is worked out from the current screen size, so the click lands on the field at
        // any resolution.
        const engine::ScreenBox box =
            named(*e, "NameField")->get_component<engine::ScreenRect>()->box(e->screen_size());
        engine::RawInput in;
        in.pointer_held = true;
        in.pointer = (box.min + box.max) * 0.5f;
        e->set_raw_input(in);
        e->frame();
        // The pointer is let go in a frame of its own, which gives the click both a press and a
        // release.
        e->set_raw_input({});
        e->frame();
        // One frame carries one backspace, so three characters take three frames. The flag may
        // stay set from frame to frame; each frame still deletes one.
        for (int i = 0; i < backspaces; ++i) {
            engine::RawInput b;
            b.backspace_pressed = true;
            e->set_raw_input(b);
            e->frame();
        }
        engine::RawInput t;
        // The whole text arrives in a single frame, so the field has to apply its limit within one
        // input.
        t.typed = text;
        e->set_raw_input(t);
        e->frame();
        engine::RawInput enter;
        enter.enter_pressed = true;
        e->set_raw_input(enter);
        e->frame();
        e->set_raw_input({});
        e->frame();
    }
};

TEST_F(NameField, ThePlaceholderShowsTheStoredNameAndTheScreenRunsAtNormalSpeed) {
    load("Ann");
    EXPECT_EQ(placeholder(), "Ann");
    EXPECT_FLOAT_EQ(e->clock().time_scale, 1.0f);
}

TEST_F(NameField, WithNoNameThePlaceholderAsksForOne) {
    load("");
    EXPECT_EQ(placeholder(), "Enter Name");
}

// Both keys must change: "Player name" feeds the second line of the record label, and "Winner"
// becomes the holder at the next record.
TEST_F(NameField, ATypedNameIsStoredWhenTheEditEnds) {
    load("Ann");
    type_name("名字 #1");
    EXPECT_EQ(e->prefs().get_string("Player name"), "名字 #1");
    EXPECT_EQ(e->prefs().get_string("Winner"), "名字 #1");
    // The record keeps its holder: a typed name counts from the next finished run.
    EXPECT_EQ(e->prefs().get_string("Winner1"), "");
}

// The edit to "Bob" must not reach NameStay, which keeps the name found when the scene started.
TEST_F(NameField, TheNameHeldAtTheStartIsStoredOnceNotEveryFrame) {
    load("Ann");
    EXPECT_EQ(name_stay_writes, 1);
    EXPECT_EQ(e->prefs().get_string("NameStay"), "Ann");
    type_name("Bob");
    e->run_for(2);
    EXPECT_EQ(name_stay_writes, 1) << "a durable commit per frame for nothing";
    EXPECT_EQ(e->prefs().get_string("NameStay"), "Ann");
}

TEST_F(NameField, ANameLongerThanTheFieldIsCutAtItsLimit) {
    load("");
    const std::string twenty = "一二三四五六七八九十甲乙丙丁戊己庚辛壬癸";
    type_name(twenty);
    const std::string stored = e->prefs().get_string("Player name");
    // substr counts bytes, not characters: 16 characters of three bytes make 48 of the 60 bytes,
    // so a cut inside a character would fail here.
    EXPECT_EQ(stored, twenty.substr(0, 16 * 3)) << "16 whole characters of three bytes each";
}

TEST_F(NameField, ClearingTheFieldStoresTheEmptyName) {
    load("");
    type_name("Ann");
    EXPECT_EQ(e->prefs().get_string("Player name"), "Ann");
    // Three backspaces remove "Ann"; the empty text types nothing, and enter then ends the edit
    // with an empty field.
    type_name("", 3);
    EXPECT_EQ(e->prefs().get_string("Player name"), "");
    EXPECT_EQ(e->prefs().get_string("Winner"), "");
    e->frame();
    EXPECT_EQ(placeholder(), "Enter Name");
}

}  // namespace

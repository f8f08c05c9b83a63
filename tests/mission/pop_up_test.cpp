// The pop-up texts: guards that drop a text asked for while one runs, and the
// pace of the letters.
#include <gtest/gtest.h>

#include "mission/mission_text.h"
#include "mission/text_pop_up_big.h"
#include "mission/text_pop_up_small.h"
#include "mission_fixture.h"
#include "platform/scene.h"

using namespace mission_test;

namespace {

class PopUpTest : public ::testing::Test {
  protected:
    // Also called from inside a test to start over with a fresh engine, so it must reset the
    // static counters and look both pop-ups up again.
    void SetUp() override {
        Countdown::reset_all();
        eng = testing_support::make_engine();
        // No clock, no goals: only the pop-ups act.
        load_level(*eng, nlohmann::json{{"L1", false}, {"CountDOWNtimer", false}});
        eng->frame();
        big = eng->scene()->find("DesplayTextBIG")->get_component<TextPopUpBig>();
        small = eng->scene()->find("DesplayTextSMALL")->get_component<TextPopUpSmall>();
    }
    void TearDown() override { Countdown::reset_all(); }
    std::size_t letters(const std::string& object) {
        return mission::characters_of(text_of(*eng, object)).size();
    }
    std::unique_ptr<engine::Engine> eng;
    // Owned by the scene inside eng, so both pointers go stale once eng is replaced.
    TextPopUpBig* big = nullptr;
    TextPopUpSmall* small = nullptr;
};

TEST_F(PopUpTest, ACallWhileBusyIsLostNotQueued) {
    big->EF3();
    big->EF4();
    // The letters come at 0, 1 and 2 s, and the guard holds for 3 pauses plus the 1 s fade-out,
    // until 4 s. At 3.5 s the text is whole; at 6.5 s the guard is long free, so a queued EF4
    // would have shown.
    eng->run_for(3.5);
    EXPECT_EQ(text_of(*eng, "DesplayTextBIG"), "EF3");
    eng->run_for(3);
    EXPECT_EQ(text_of(*eng, "DesplayTextBIG"), "EF3");  // EF4 never came
    big->EF5();
    EXPECT_EQ(text_of(*eng, "DesplayTextBIG"), "E");
}

TEST_F(PopUpTest, ChineseTextsTakeFourSecondsBigAndOnePointTwoSmall) {
    const struct {
        bool on_big;
        double per_letter;
        const char* object;
    } cases[] = {{true, 1.0, "DesplayTextBIG"}, {false, 0.3, "DesplayTextSMALL"}};
    // MISSIONcomplete may show any of these; all have four characters, so the timing below holds
    // for each.
    const std::vector<std::string> texts = {"任务完成", "目标完成", "达到目标"};
    for (auto& k : cases) {
        SCOPED_TRACE(k.object);
        SetUp();
        k.on_big ? big->MISSIONcomplete() : small->MISSIONcomplete();
        EXPECT_EQ(letters(k.object), 1u);
        // The first letter shows at once and one more after each pause: 3 letters at 2.5 pauses, 4
        // at 3.5.
        eng->run_for(k.per_letter * 2.5);
        EXPECT_EQ(letters(k.object), 3u);
        eng->run_for(k.per_letter);
        ASSERT_EQ(letters(k.object), 4u);
        EXPECT_NE(std::find(texts.begin(), texts.end(), text_of(*eng, k.object)), texts.end());
        // Letters end at 4 pauses; the fade-out then holds the guard 1 s more.
        eng->run_for(k.per_letter * 0.5 + 0.9);  // 4 pauses + 0.9 s
        k.on_big ? big->EF3() : small->EF3();
        EXPECT_EQ(letters(k.object), 4u);  // still busy: dropped
        // Now 4 pauses + 1.1 s, just past the guard's end: 5.1 s for the big text, 2.3 s for the
        // small one.
        eng->run_for(0.2);
        k.on_big ? big->EF3() : small->EF3();
        EXPECT_EQ(text_of(*eng, k.object), "E");
    }
}

TEST_F(PopUpTest, TimeWarningsRunBesideTheMissionTextOnTheSecondLabel) {
    small->MISSIONcomplete();
    small->timeUp();
    small->timeislow();  // second label busy: ignored
    // Long enough for all eleven characters of the warning, and for the four mission letters, the
    // last of which comes at 0.9 s.
    eng->run_for(1.6);
    EXPECT_EQ(text_of(*eng, "DesplayTextSMALL2"), "Out of time");
    EXPECT_EQ(letters("DesplayTextSMALL"), 4u);
    eng->run_for(2);
    EXPECT_EQ(text_of(*eng, "DesplayTextSMALL2"), "Out of time");
    small->timeisverylow();
    EXPECT_EQ(text_of(*eng, "DesplayTextSMALL2"), "1");
}

}  // namespace

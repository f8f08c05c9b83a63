// Location messages: the tornado entering a named place drops the panel with
// the place's message, rolls it up 6 s later and removes the place 7 s after
// the first entry; the far-away place loads the menu; the turn-back warning
// shows once; nothing else sets a place off.
#include "hud/general_update.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>

#include "platform/ui/ui.h"
#include "support/test_engine.h"

using namespace engine;

namespace {

// A location scene with its own engine. load() sets the place's flags and makes the current game
// time zero, enter() and leave() move objects, and run_to() steps frames. load() has to come
// first, because the other methods work on the loaded scene.
struct Place {
    std::unique_ptr<Engine> eng = testing_support::make_engine();
    double t0 = 0;

    void load(const nlohmann::json& flags) {
        std::ifstream in(std::string(TORNADO_SOURCE_DIR) +
                         "/tests/content/scenes/test_hud_location.json");
        std::stringstream ss;
        ss << in.rdbuf();
        nlohmann::json scene = nlohmann::json::parse(ss.str());
        // The flags go into the second component of "Place" before the scene is built, so the
        // scene file has to keep GeneralUpdate in that position.
        for (auto& o : scene["objects"])
            if (o["name"] == "Place")
                for (auto& [k, v] : flags.items()) o["components"][1][k] = v;
        std::string errors;
        ASSERT_TRUE(
            testing_support::load_inline_scene(*eng, "test_hud_location", scene.dump(), &errors))
            << errors;
        t0 = eng->clock().game_time;
    }
    double now() const { return eng->clock().game_time - t0; }
    // Stops at the first frame at or after t, so it can overshoot by part of a frame, and a time
    // already past runs nothing.
    void run_to(double t) {
        while (now() < t) eng->frame();
    }
    void enter(const char* who) { eng->scene()->find(who)->set_position(Vec3(0, 10, 0)); }
    void leave(const char* who) { eng->scene()->find(who)->set_position(Vec3(100, 10, 0)); }
    bool place_there() const { return eng->scene()->find("Place") != nullptr; }
    std::string text() const { return eng->scene()->find("GenText")->get_component<Label>()->text; }
    void set_text(const std::string& t) {
        eng->scene()->find("GenText")->get_component<Label>()->text = t;
    }
    // Like text() and set_text(), this uses what find() returns without a null check, so it can't
    // be called once the HUD is removed.
    const Animator& panel() const {
        return *eng->scene()->find("GenralDropDown")->get_component<Animator>();
    }
    std::string slide() const { return panel().current_state(); }
    // Compares names exactly and counts repeats, so a scene loaded twice gives 2 and fails a check
    // for one load.
    int loads(const std::string& scene) const {
        int n = 0;
        for (auto& l : eng->scene_loads()) n += l.scene == scene;
        return n;
    }
};

struct Message {
    const char* flag;
    const char* text;
};

// GoogleTest finds this by argument-dependent lookup and prints the flag for a failing case
// instead of the struct's raw bytes.
[[maybe_unused]] void PrintTo(const Message& m, std::ostream* os) {
    *os << m.flag;
}

// The flag is also the test's name suffix, so flags must be distinct and use only letters, digits
// or underscores. Texts may repeat, as for level2B and level3A.
const Message kMessages[] = {
    {"MainlevelA", "顺河而下"},
    {"MainlevelB", "好吧，对豪华轿车发动空袭"},
    {"level1A", "拆掉这幢房子"},
    {"level1B", "干得漂亮"},
    {"level2A", "好活"},
    {"level2B", "干得好!"},
    {"level3A", "干得好!"},
    {"level3B", "需要一个EF3完全摧毁一个燃料站"},
    {"level12A", "欢迎来到詹姆斯镇"},
    {"level12B", "欢迎来到克拉伦斯"},
    {"level12C", "欢迎来到这个偏僻的地方"},
    {"MIDDLEofnoware", "这边没有城镇，掉头"},
    {"Farm1", "欢迎来到福克机场"},
    {"Farm2", "艾琳乡村农场"},
    {"Farm3", "唐纳德农场"},
    {"Farm4", "山林农场"},
    {"Farm5", "绿地乡村农场"},
    {"Farm6", "西崖农家店加油站"},
};

class LocationMessage : public ::testing::TestWithParam<Message> {};

// Entry at 1 s makes the roll-up due at 1 + 6 = 7 s and the removal at 1 + 7 = 8 s, so the checks
// at 6.9, 7.15 and 8.15 lie on either side of those moments.
TEST_P(LocationMessage, DropsWithTheMessageRollsUpAfter6sAndThePlaceGoesAfter7s) {
    Place p;
    p.load({{GetParam().flag, true}});
    p.run_to(1);
    // An empty state means that no slide has started: the flag alone does nothing before the
    // entry.
    EXPECT_EQ(p.slide(), "");
    p.enter("Tornado");
    p.run_to(1.1);
    EXPECT_EQ(p.text(), GetParam().text);
    EXPECT_EQ(p.slide(), "GenPopDown");
    p.run_to(6.9);
    EXPECT_EQ(p.slide(), "GenPopDown");
    p.run_to(7.15);
    EXPECT_EQ(p.slide(), "GenPopDown2");
    EXPECT_TRUE(p.place_there());
    p.run_to(8.15);
    EXPECT_FALSE(p.place_there());
    EXPECT_EQ(p.text(), GetParam().text) << "the label keeps the message";
    EXPECT_EQ(p.loads("MenuTA"), 0);
}

INSTANTIATE_TEST_SUITE_P(GeneralUpdate, LocationMessage, ::testing::ValuesIn(kMessages),
                         [](const auto& info) { return std::string(info.param.flag); });

TEST(GeneralUpdate, FarAwayPlaceLoadsTheMenu6sLaterWithThePanelLeftDown) {
    Place p;
    p.load({{"LevelReset", true}});
    p.enter("Tornado");
    p.run_to(0.2);
    EXPECT_EQ(p.text(), "你去了远离城镇的地方");
    p.run_to(6.0);
    EXPECT_EQ(p.loads("MenuTA"), 0);
    // The panel has to be read before the load, since scene() is MenuTA afterwards.
    EXPECT_EQ(p.slide(), "GenPopDown");
    p.run_to(6.3);
    ASSERT_EQ(p.loads("MenuTA"), 1);
    EXPECT_EQ(p.eng->scene()->name(), "MenuTA");
}

TEST(GeneralUpdate, EveryFlagSetActsInOrderAndTheLabelKeepsTheLast) {
    Place p;
    // Farm3 is listed first but its message wins, so the order comes from the component and not
    // from this list. MainlevelC and level4B have no message, which leaves three of the five flags
    // to start a roll-up.
    p.load({{"Farm3", true},
            {"level1A", true},
            {"level12C", true},
            {"MainlevelC", true},
            {"level4B", true}});
    p.enter("Tornado");
    p.run_to(0.2);
    EXPECT_EQ(p.text(), "唐纳德农场") << "Farm3 comes after level1A and level12C";
    const auto* place = p.eng->scene()->find("Place")->get_component<GeneralUpdate>();
    EXPECT_EQ(place->running_routines(), 3u) << "each message rolls the panel up on its own";
}

TEST(GeneralUpdate, FlagsWithoutAMessageDoNothingButTheRemoval) {
    Place p;
    p.load({{"MainlevelC", true}, {"MainlevelD", true}, {"level4A", true}, {"level4B", true}});
    // A known text makes even a message that blanks the label show up as a change.
    p.set_text("before");
    p.enter("Tornado");
    p.run_to(3);
    EXPECT_EQ(p.text(), "before");
    EXPECT_EQ(p.slide(), "");
    p.run_to(7.2);
    EXPECT_FALSE(p.place_there());
}

TEST(GeneralUpdate, AnythingButTheTornadoLeavesThePlaceAlone) {
    Place p;
    p.load({{"Farm3", true}});
    // The cow goes to the same point that enter() uses, so only who it is differs. Running to 12 s
    // goes well past the 7 s removal an entry would have started.
    p.eng->scene()->find("Cow")->set_position(Vec3(0, 10, 0));
    p.run_to(12);
    EXPECT_TRUE(p.place_there());
    EXPECT_EQ(p.text(), "");
    EXPECT_EQ(p.slide(), "");
}

TEST(GeneralUpdate, TheFirstEntryDecidesWhenThePlaceGoes) {
    Place p;
    p.load({{"Farm3", true}});
    p.enter("Tornado");
    p.run_to(2);
    p.leave("Tornado");
    p.run_to(4);
    p.enter("Tornado");
    // Counted from the second entry at 4 s, the place would stay until 11 s.
    p.run_to(7.1);
    EXPECT_FALSE(p.place_there()) << "7 s after the first entry, not the second";
}

TEST(GeneralUpdate, SecondEntryShowsTheMessageAgainButTheWarningOnlyOnce) {
    // The two flags go through the same steps in a new scene each time: an ordinary message comes
    // back on re-entry, the warning doesn't. Both entries fall before the 7 s removal.
    for (const char* flag : {"Farm3", "MIDDLEofnoware"}) {
        Place p;
        p.load({{flag, true}});
        p.enter("Tornado");
        p.run_to(1);
        const std::string message = p.text();
        p.leave("Tornado");
        // Overwriting the label shows whether the second entry writes it; otherwise the first
        // message would still be there in both cases.
        p.set_text("another place");
        p.run_to(2);
        p.enter("Tornado");
        p.run_to(2.2);
        if (std::string(flag) == "MIDDLEofnoware")
            EXPECT_EQ(p.text(), "another place") << "the warning's latch is cleared";
        else
            EXPECT_EQ(p.text(), message);
    }
}

TEST(GeneralUpdate, MissingPanelAndLabelLeaveTheMessageUnseen) {
    Place p;
    p.load({{"Farm3", true}, {"LevelReset", true}});
    p.eng->scene()->remove(*p.eng->scene()->find("HUD"));
    // Entering at 0.5 s makes the menu load due at 6.5 s, just before the check at 6.8. Farm3 is
    // set too, so a message with no label to write to must not stop the load.
    p.run_to(0.5);
    p.enter("Tornado");
    p.run_to(6.8);
    EXPECT_EQ(p.loads("MenuTA"), 1) << "the far-away place still sends the player back";
}

}  // namespace

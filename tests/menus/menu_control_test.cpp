// The level select: which buttons light for the stored progress, which
// tornado picture shows, and that only lit buttons start their level.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>

#include "menus/menu_shell.h"
#include "menus/menus_test_support.h"
#include "platform/ui/ui.h"
#include "support/test_engine.h"

using menus_test::load_requested;
using menus_test::named;

namespace {

// Opens a menu with a chosen stored progress and checks its buttons, its tornado picture and what
// pressing does. open_menu prepares every test: it stores the progress, loads the scene and runs
// one frame, after which buttons are compared or pressed. A press or a shell call is followed by
// another frame before the tests look for the requested level or the wish to quit. The names below
// are in level order, so entry k - 1 is the button of level k.
const char* const kStages[12] = {"EF21", "EF22", "EF23", "EF24", "EF31", "EF32",
                                 "EF33", "EF41", "EF42", "EF43", "EF51", "EF52"};
// The tint of a lit button; a locked one must have some other colour.
const engine::Color kWhite{1, 1, 1, 1};

std::unique_ptr<engine::Engine> open_menu(std::optional<int> levelunlock,
                                          const char* scene = "Menu") {
    auto e = testing_support::make_engine();
    // Stored before the scene loads, so the unlocking pass finds it. With no value the key stays
    // unset, which is a different case from a stored 0.
    if (levelunlock) e->prefs().set_int("Levelunlock", *levelunlock);
    EXPECT_TRUE(e->load_scene_now(scene));
    e->frame();  // the unlocking pass runs before the first frame
    return e;
}

struct LightCase {
    std::optional<int> stored;
    // One more than the stored number, kept within 1 and 12: 3 lights 4, 12 still lights 12 and -5
    // lights 1.
    int lit;              // buttons 1..lit are lit
    const char* picture;  // the one tornado picture shown
};

// Failures name the case.
[[maybe_unused]] void PrintTo(const LightCase& c, std::ostream* os) {
    *os << (c.stored ? "stored " + std::to_string(*c.stored) : std::string("nothing stored"))
        << " lights " << c.lit << ", shows " << c.picture;
}

class MenuLighting : public ::testing::TestWithParam<LightCase> {};

// The rules, on a menu that hands the menu all twelve buttons.
TEST_P(MenuLighting, LightsButtonsAndPictureForStoredProgress) {
    const LightCase c = GetParam();
    for (const char* scene : {"test_menus_all_levels"}) {
        SCOPED_TRACE(scene);
        auto e = open_menu(c.stored, scene);
        for (int k = 1; k <= 12; ++k) {
            SCOPED_TRACE(kStages[k - 1]);
            engine::SceneObject* b = named(*e, kStages[k - 1]);
            ASSERT_NE(b, nullptr);
            const bool lit = k <= c.lit;
            // The enabled state and the tint are checked apart, since a button could look lit and
            // yet not respond, or the reverse.
            EXPECT_EQ(b->get_component<engine::Button>()->enabled(), lit);
            EXPECT_EQ(b->get_component<engine::Image>()->color == kWhite, lit);
        }
        for (const char* tor : {"TOR2", "TOR3", "TOR4"}) {
            SCOPED_TRACE(tor);
            ASSERT_NE(named(*e, tor), nullptr);
            // All three pictures are checked, so a second one left showing fails as well.
            EXPECT_EQ(named(*e, tor)->active_self(), std::string(tor) == c.picture);
        }
    }
}

// The values sit at the edges of the picture ranges: 7 still shows TOR3 and 8 is the first with
// TOR4. Nothing stored and negative numbers must behave like 0.
INSTANTIATE_TEST_SUITE_P(Levelunlock, MenuLighting,
                         ::testing::Values(LightCase{std::nullopt, 1, "TOR2"},
                                           LightCase{0, 1, "TOR2"}, LightCase{1, 2, "TOR2"},
                                           LightCase{3, 4, "TOR3"}, LightCase{7, 8, "TOR3"},
                                           LightCase{8, 9, "TOR4"}, LightCase{11, 12, "TOR4"},
                                           LightCase{12, 12, "TOR4"}, LightCase{-1, 1, "TOR2"},
                                           LightCase{-5, 1, "TOR2"}));

// The real menus hand over only the buttons of levels that are built: the
// others stay locked whatever the progress, and the pictures still follow it.
TEST(MenuControl, LevelsNotBuiltStayLockedInTheRealMenus) {
    // Progress 11 would light all twelve buttons, so any that stays locked does so because its
    // level is not built.
    for (const char* scene : {"Menu", "MenuTA"}) {
        SCOPED_TRACE(scene);
        auto e = open_menu(11, scene);
        for (int k = 1; k <= 12; ++k) {
            SCOPED_TRACE(kStages[k - 1]);
            const bool built = e->content().has_scene("LEVEL" + std::to_string(k));
            engine::SceneObject* b = named(*e, kStages[k - 1]);
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->get_component<engine::Button>()->enabled(), built);
        }
        EXPECT_TRUE(named(*e, "TOR4")->active_self());
    }
}

TEST(MenuControl, LockedButtonDoesNothing) {
    // Progress 0 lights only the first button, which makes the second the nearest locked one.
    auto e = open_menu(0);
    auto* button = named(*e, "EF22")->get_component<engine::Button>();
    // A locked button refuses the press itself; the checks after the frame show that nothing was
    // started late either.
    EXPECT_FALSE(button->press());
    e->frame();
    EXPECT_FALSE(load_requested(*e, "LEVEL2"));
    EXPECT_EQ(e->scene()->name(), "Menu");
}

TEST(MenuControl, EachLitButtonStartsItsLevel) {
    for (int k = 1; k <= 12; ++k) {
        SCOPED_TRACE(kStages[k - 1]);
        // Every button gets a fresh engine, so a level requested by an earlier press cannot
        // satisfy this check.
        auto e = open_menu(11, "test_menus_all_levels");
        EXPECT_TRUE(named(*e, kStages[k - 1])->get_component<engine::Button>()->press());
        e->frame();
        EXPECT_TRUE(load_requested(*e, "LEVEL" + std::to_string(k)));
    }
}

TEST(MenuShell, GameStartsLoadTheFirstFourLevels) {
    using Op = void (MenuShell::*)();
    // Pointers to the four start methods, in level order, let one loop call each on its own new
    // menu.
    const Op ops[4] = {&MenuShell::GameStartL1, &MenuShell::GameStartL2, &MenuShell::GameStartL3,
                       &MenuShell::GameStartL4};
    for (int k = 1; k <= 4; ++k) {
        auto e = open_menu(std::nullopt);
        (named(*e, "AppShell")->get_component<MenuShell>()->*ops[k - 1])();
        e->frame();
        EXPECT_TRUE(load_requested(*e, "LEVEL" + std::to_string(k))) << k;
    }
}

TEST(MenuShell, BackKeyQuitsAtOnce) {
    auto e = open_menu(std::nullopt);
    // Half a second without the key shows that the menu does not ask to quit by itself.
    e->run_for(0.5);
    EXPECT_FALSE(e->quit_requested());
    menus_test::press_back(*e);
    e->frame();
    EXPECT_TRUE(e->quit_requested());
}

TEST(MenuShell, ScreenStaysAwakeAndLinksOpen) {
    auto e = open_menu(std::nullopt);
    EXPECT_TRUE(e->screen_never_sleeps());
    // The expected addresses come from the project's own content, so changing them there does not
    // break the test.
    const auto& links = e->content().project().links;
    EXPECT_TRUE(named(*e, "Privacy")->get_component<engine::Button>()->press());
    EXPECT_TRUE(named(*e, "MoreGames")->get_component<engine::Button>()->press());
    // Asserted before indexing; it also shows that each press opened exactly one address, in the
    // order pressed.
    ASSERT_EQ(e->opened_urls().size(), 2u);
    EXPECT_EQ(e->opened_urls()[0], links.at("privacy"));
    EXPECT_EQ(e->opened_urls()[1], links.at("more_games"));
}

}  // namespace

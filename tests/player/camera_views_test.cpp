// The three camera views on the level's tornado: the top view to start with,
// the view buttons switching camera, controls and cloud cap in their order,
// the cloud routine at 1 s, and the keys steering through the shown view's
// controls only.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/render/render_components.h"
#include "platform/ui/ui.h"
#include "player/enable_dissable.h"
#include "player/user_control.h"
#include "support/test_engine.h"
#include "units_support.h"

using namespace engine;
using testing_support::make_engine;

namespace {

// Loads a scene, presses view buttons by name and checks which children of the tornado are active
// and which camera the scene reports as its main one. The fixture finds objects by path and moves
// time on frame by frame; the parameterized suites derive from it and differ only in the buttons
// pressed and the view expected. Game time matters throughout, because the clouds go down at 1 s
// whatever was pressed before then, so a test has to know on which side of that moment it acts.
class CameraViews : public ::testing::Test {
  public:
    std::unique_ptr<Engine> eng = make_engine();

    void SetUp() override {
        ASSERT_TRUE(eng->load_scene_now("test_units_views"));
        eng->frame();
        eng->frame();
    }
    SceneObject* tornado() { return eng->scene()->find("Tornado"); }
    // Walks down from the tornado one child name at a time. For "RotateView/RotateCamera" the
    // first slash is at 10, so the child "RotateView" is taken and the search goes on at 11; no
    // further slash means the rest is the last name. A missing child ends the walk with null.
    SceneObject* under(const std::string& path) {
        SceneObject* o = tornado();
        std::size_t at = 0;
        while (o && at <= path.size()) {
            const std::size_t slash = path.find('/', at);
            o = o->child(
                path.substr(at, slash == std::string::npos ? std::string::npos : slash - at));
            if (slash == std::string::npos) break;
            at = slash + 1;
        }
        return o;
    }
    // Reads the object's own flag, not its parents'. The path has to exist, as the result is used
    // without a null check.
    bool on(const std::string& path) { return under(path)->active_self(); }
    void press(const std::string& button) {
        ASSERT_NE(units_test::named(*eng, button), nullptr) << button;
        units_test::press_button(*eng, button);
    }
    // The time is absolute game time, not a span. Whole frames run until the clock reaches it, so
    // the stop may be slightly late, and a time already past runs nothing.
    void run_to(double t) {
        while (eng->clock().game_time < t) eng->frame();
    }
};

// What each view shows: its camera (with its controls under it) and whether
// the cloud cap is up.
struct Shown {
    // The cases fill these by position, so their order matters: {false, true, false, true} is the
    // side view with clouds.
    bool top, side, rotating, clouds;
};

void expect_shown(CameraViews& v, Shown s) {
    EXPECT_EQ(v.on("Main Camera"), s.top);
    EXPECT_EQ(v.on("SideCamera"), s.side);
    EXPECT_EQ(v.on("RotateView"), s.rotating);
    EXPECT_EQ(v.on("TornadoUPPERclouds (2)"), s.clouds);
    // The rotating view is switched on its parent, RotateView, but the main camera is the
    // RotateCamera below it, hence the different name here.
    EXPECT_EQ(main_camera(*v.eng->scene())->object().name(), s.top    ? "Main Camera"
                                                             : s.side ? "SideCamera"
                                                                      : "RotateCamera");
}

TEST_F(CameraViews, TheLevelOpensInTheTopViewWithTheCloudsUpForOneSecond) {
    auto* views = tornado()->get_component<EnableDissable>();
    EXPECT_EQ(views->Clouds.get(), under("TornadoUPPERclouds (2)"));
    expect_shown(*this, {true, false, false, true});
    run_to(0.95);
    EXPECT_TRUE(on("TornadoUPPERclouds (2)"));
    run_to(1.1);
    expect_shown(*this, {true, false, false, false});
}

struct SwitchCase {
    const char* name;
    std::vector<std::string> buttons;  // pressed after the first second, in order
    Shown shown;
};

[[maybe_unused]] void PrintTo(const SwitchCase& c, std::ostream* os) {
    *os << c.name;
}

class CameraViewSwitch : public CameraViews, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(CameraViewSwitch, ShowsTheChosenView) {
    // By now the cloud routine has had its moment at 1 s, so the cloud state checked below comes
    // from the buttons alone.
    run_to(1.2);
    for (const std::string& b : GetParam().buttons) press(b);
    expect_shown(*this, GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, CameraViewSwitch,
    ::testing::Values(SwitchCase{"Side", {"SideViewButton"}, {false, true, false, true}},
                      SwitchCase{"Rotating", {"RotateViewButton"}, {false, false, true, true}},
                      SwitchCase{"TopAgainHidesTheClouds",
                                 {"SideViewButton", "TopViewButton"},
                                 {true, false, false, false}},
                      SwitchCase{"SideThenRotating",
                                 {"SideViewButton", "RotateViewButton"},
                                 {false, false, true, true}},
                      SwitchCase{"TheShownViewAgain",
                                 {"RotateViewButton", "RotateViewButton"},
                                 {false, false, true, true}},
                      SwitchCase{"TopWhileTop", {"TopViewButton"}, {true, false, false, false}}),
    [](const auto& info) { return std::string(info.param.name); });

// A button press does not cancel the running cloud routine: the side view puts the clouds up at
// 0.4 s and the routine still takes them down at 1 s. A later press puts them up again for good.
TEST_F(CameraViews, ASideViewChosenInTheFirstSecondLosesItsCloudsAtOneSecond) {
    run_to(0.4);
    press("SideViewButton");
    expect_shown(*this, {false, true, false, true});
    run_to(1.1);
    expect_shown(*this, {false, true, false, false});
    press("RotateViewButton");
    EXPECT_TRUE(on("TornadoUPPERclouds (2)"));
}

TEST_F(CameraViews, TheRotatingViewCirclesTheTornado) {
    press("RotateViewButton");
    const Vec3 start = under("RotateView/RotateCamera")->position();
    // Two seconds from now, as run_to takes absolute time. The distance checked is the straight
    // line between start and end, not the path along the circle.
    run_to(eng->clock().game_time + 2);
    EXPECT_GT(glm::length(under("RotateView/RotateCamera")->position() - start), 5.0f);
}

// The keys hold the pointer over the first live control of their tag: only
// the shown view's controls are live, so the tornado steers through them.
struct KeysCase {
    const char* name;
    const char* button;  // "" for the opening top view
    const char* camera;  // the camera whose FORWARD the pointer ray meets
};

[[maybe_unused]] void PrintTo(const KeysCase& c, std::ostream* os) {
    *os << c.name;
}

class CameraViewKeys : public CameraViews, public ::testing::WithParamInterface<KeysCase> {};

TEST_P(CameraViewKeys, SteerThroughTheShownViewsControls) {
    if (*GetParam().button) press(GetParam().button);
    auto* uc = tornado()->get_component<UserControl>();
    RawInput in;
    in.keys.forward = true;
    eng->set_raw_input(in);
    units_test::steps(*eng, 3);
    ASSERT_TRUE(uc->hit);
    ASSERT_NE(uc->hit->object.get(), nullptr);
    EXPECT_EQ(uc->hit->object->tag(), "FORWARD");
    // Several cameras have a control tagged FORWARD, so the tag alone cannot tell the views apart;
    // the parent's name does.
    EXPECT_EQ(uc->hit->object->parent()->name(), GetParam().camera);
    EXPECT_LT(uc->Speed, 0.0f) << "driving forwards";
}

INSTANTIATE_TEST_SUITE_P(Views, CameraViewKeys,
                         ::testing::Values(KeysCase{"Top", "", "Main Camera"},
                                           KeysCase{"Side", "SideViewButton", "SideCamera"},
                                           KeysCase{"Rotating", "RotateViewButton",
                                                    "RotateCamera"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

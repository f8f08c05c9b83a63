// The camera views of a level: a view whose control set lacks some of the
// four on-screen controls is reported at the tornado with what it lacks.
#include <gtest/gtest.h>

#include "lint_fixture.h"
#include "tools/lint.h"

using namespace lint_test;

TEST(LintCameraViews, ASideViewWithoutItsControlsIsReported) {
    fs::path dir = fixture("views_side_controls", [](json& l) {
        // The side view's control set is one arrow of the top view.
        l["objects"][0]["overrides"]["EnableDissable"] = {{"Cav2", "Tornado/Main Camera/FORWARD"}};
    });
    std::vector<std::string> problems = tools::lint_content(dir.string());
    fs::remove_all(dir);
    ASSERT_EQ(problems.size(), 1u) << joined(problems);
    EXPECT_EQ(problems[0],
              "content/scenes/LEVEL1.json:/objects/0: \"Tornado\": EnableDissable.Cav2 (the side "
              "view's controls) "
              "lacks the controls BACK, LEFT, RIGHT");
}

// The rotating view's turn buttons hang in the tornado's template: without
// the left one, the level is reported at its tornado.
TEST(LintCameraViews, ARotatingViewWithoutItsLeftTurnButtonIsReported) {
    fs::path dir = fixture("views_turn_buttons", [](json&) {});
    {
        std::ifstream in(dir / "templates" / "Tornado.json");
        json tornado = json::parse(in);
        std::function<void(json&)> drop = [&](json& o) {
            if (!o.contains("children")) return;
            json& kids = o["children"];
            for (auto it = kids.begin(); it != kids.end();) {
                if (it->value("name", "") == "TurnLeftButton")
                    it = kids.erase(it);
                else
                    drop(*it++);
            }
        };
        drop(tornado);
        std::ofstream(dir / "templates" / "Tornado.json") << tornado.dump(1);
    }
    std::vector<std::string> problems = tools::lint_content(dir.string());
    fs::remove_all(dir);
    ASSERT_EQ(problems.size(), 1u) << joined(problems);
    EXPECT_EQ(problems[0],
              "content/scenes/LEVEL1.json:/objects/0: \"Tornado\": LEVEL1's rotating view "
              "(EnableDissable.Cam3) holds no button bound to Fanrotate.TurnCamL");
}

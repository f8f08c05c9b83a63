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

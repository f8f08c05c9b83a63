// Lint's panel and sound rules on LEVEL1 with the level's panels, a named
// place and object sounds added: the panels' HUD objects must be there, and
// whatever is set to sound must have a clip.
#include <gtest/gtest.h>

#include "game/components.h"
#include "lint_fixture.h"
#include "tools/lint.h"

using namespace lint_test;

namespace {

// Each test here goes through this helper: fixture() writes the content copy with `edit` applied
// to LEVEL1, `extra` may then add files, and lint runs with the game's component registry. `extra`
// has to come after fixture(), which deletes and refills the folder. Left out, it is an empty
// std::function, which tests false and is skipped. The problems come back as strings, so the
// folder can go before a test compares them.
std::vector<std::string> lint(const std::string& name, const std::function<void(json&)>& edit,
                              const std::function<void(const fs::path&)>& extra = {}) {
    fs::path dir = fixture(name, edit);
    if (extra) extra(dir);
    auto problems = tools::lint_content(dir.string(), *game_components());
    fs::remove_all(dir);
    return problems;
}

json panels() {
    return {{"template", "LevelPanels"}, {"name", "LevelPanels"}};
}
// An array of two objects. Callers push its elements one by one, since pushing the array itself
// would nest an array inside the level's objects.
json sky() {
    return json::array({{{"template", "SunBeams"}, {"name", "SunBeams"}},
                        {{"template", "CloudShaddows"}, {"name", "CloudShaddows"}}});
}
// The name is plain "Place" with nothing after it, so the "Place " prefix that clears the level's
// own places does not match it.
json place() {
    return {{"name", "Place"},
            {"components", json::array({{{"type", "BoxCollider"}, {"is_trigger", true}},
                                        {{"type", "GeneralUpdate"}, {"level1A", true}}})}};
}

// LEVEL1 already carries its panels and sky, so this adds a second of each: a name that occurs
// twice brings no line. Comparing joined text with "" prints the unexpected lines on failure.
TEST(LintPanels, ALevelWithItsPanelsAndSkyIsClean) {
    EXPECT_EQ(joined(lint("panels_whole",
                          [](json& level) {
                              level["objects"].push_back(panels());
                              for (const json& o : sky()) level["objects"].push_back(o);
                              level["objects"].push_back(place());
                          })),
              "");
}

// `edit` runs inside lint(), so `at` is set before the expected lines are built from it. The whole
// list is compared, so the order and the absence of further lines count too.
TEST(LintPanels, MissingPanelObjectsAreNamed) {
    std::size_t at = 0;
    const auto problems = lint("panels_no_sky", [&](json& level) {
        // The level as shipped carries its sky and panels: take them away.
        remove_objects(level, [](const json& o) {
            return is_template(o, "SunBeams") || is_template(o, "CloudShaddows") ||
                   is_template(o, "LevelPanels");
        });
        // Taken after the removal and before the push, this is the index the new panels get: with
        // 40 objects left, the report must point at /objects/40.
        at = level["objects"].size();
        level["objects"].push_back(panels());
    });
    const std::string where =
        "content/scenes/LEVEL1.json:/objects/" + std::to_string(at) + ": \"LevelPanels\": ";
    EXPECT_EQ(problems,
              (std::vector<std::string>{
                  where + "LEVEL1 has ShipFeatures but no active object named \"CloudShaddows\"",
                  where + "LEVEL1 has ShipFeatures but no active object named \"SunBeams\"",
              }));
}

TEST(LintPanels, APlaceNeedsTheDropDownPanel) {
    std::size_t at = 0;
    const auto problems = lint("place_alone", [&](json& level) {
        // Without the level's own panels and places, one place alone.
        remove_objects(level, [](const json& o) {
            // rfind at position 0 tests only the start of the name. The prefix takes the turn-back
            // and the far-edge volumes alike, yet only the missing turn-back ring is expected as a
            // line.
            return is_template(o, "LevelPanels") || o.value("name", "").rfind("Place ", 0) == 0;
        });
        at = level["objects"].size();
        level["objects"].push_back(place());
    });
    const std::string where =
        "content/scenes/LEVEL1.json:/objects/" + std::to_string(at) + ": \"Place\": ";
    EXPECT_EQ(problems,
              (std::vector<std::string>{
                  where + "LEVEL1 has GeneralUpdate but no active object named \"GenText\"",
                  where + "LEVEL1 has GeneralUpdate but no active object named \"GenralDropDown\"",
                  // The edge rings went with the places.
                  "content/scenes/LEVEL1.json:/objects: LEVEL1 has no ring of turn-back volumes "
                  "(GeneralUpdate.MIDDLEofnoware): the way out from the tornado's start at 0 "
                  "degrees crosses none",
              }));
}

// Two scene objects with a sound switch on: "Moo" has no clip and must be reported, "Heard" has
// one and must not be. `at` is read before either is pushed, so it is the index of "Moo".
TEST(LintSounds, SilentSoundsInScenesAndTemplatesAreReported) {
    std::size_t at = 0;
    const auto problems = lint(
        "silent",
        [&](json& level) {
            at = level["objects"].size();
            level["objects"].push_back(
                {{"name", "Moo"},
                 {"components",
                  json::array({{{"type", "PlaySoundAwake"}, {"playrandomsounds", true}}})}});
            level["objects"].push_back(
                {{"name", "Heard"},
                 {"components", json::array({{{"type", "PlaySoundAwake"},
                                              {"AnimalTrig", true},
                                              {"playsoundclip", {"moo"}}}})}});
        },
        [](const fs::path& dir) {
            // The level places no SilentCrash, so the line expected for it shows that template
            // files are checked by themselves. The temporary stream closes at the end of the
            // statement, which puts the text on disk before lint reads it.
            std::ofstream(dir / "templates" / "SilentCrash.json")
                << R"({"name": "SilentCrash", "children": [{"name": "Bits", "components": [
                       {"type": "PlaySoundAwake", "DestructionSound": true}]}]})";
        });
    EXPECT_EQ(problems,
              (std::vector<std::string>{
                  "content/scenes/LEVEL1.json:/objects/" + std::to_string(at) +
                      ": \"Moo\": PlaySoundAwake has playrandomsounds on but no clip in "
                      "playsoundclip: it plays "
                      "nothing",
                  "content/templates/SilentCrash.json:/children/0/components/0: PlaySoundAwake has "
                  "DestructionSound on but no clip in playsoundclip: it plays nothing",
              }));
}

}  // namespace

// Broken content gets errors that name the file and the JSON pointer, all at
// once, and a scene with errors does not start.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>

#include "support/run_tornado.h"
#include "support/test_engine.h"
#include "tools/lint.h"

using namespace engine;

namespace {

// One row of the table: a scene text with a fault in it and what the loader must say. The name
// also becomes part of the test's name, so it must stay unique once its spaces are turned into
// underscores.
struct Broken {
    const char* name;
    const char* json;
    const char* expected;  // a piece of the one error line
};

// Failures name the case.
[[maybe_unused]] void PrintTo(const Broken& c, std::ostream* os) {
    *os << c.name;
}

const Broken kBroken[] = {
    {"unknown component", R"({"objects":[{"name":"A","components":[{"type":"NoSuch"}]}]})",
     "bad.json:/objects/0/components/0/type: unknown component type \"NoSuch\""},
    {"unknown field", R"({"objects":[{"name":"A","components":[{"type":"Label","txt":"x"}]}]})",
     "bad.json:/objects/0/components/0/txt: component Label has no field \"txt\""},
    {"wrong type",
     R"({"objects":[{"name":"A","components":[{"type":"Label","font_size":"big"}]}]})",
     "bad.json:/objects/0/components/0/font_size: font_size: expected a number"},
    {"int out of range",
     R"({"objects":[{"name":"A","components":[{"type":"InputField","character_limit":3000000000}]}]})",
     "/objects/0/components/0/character_limit: character_limit: expected a whole number from "
     "-2147483648 to 2147483647, got 3000000000"},
    {"fraction for an int",
     R"({"objects":[{"name":"A","components":[{"type":"InputField","character_limit":2.5}]}]})",
     "/objects/0/components/0/character_limit: character_limit: expected a whole number"},
    {"dangling reference",
     R"({"objects":[{"name":"A","components":[{"type":"InputField","text_label":"Nope/Label"}]}]})",
     "/objects/0/components/0/text_label: no object \"Nope\" at the top of the scene"},
    {"ambiguous reference",
     R"({"objects":[{"name":"B"},{"name":"B"},{"name":"A","components":[{"type":"InputField","text_label":"B"}]}]})",
     "/objects/2/components/0/text_label: reference \"B\" is ambiguous"},
    {"unknown template", R"({"objects":[{"template":"BrokenHose","name":"H"}]})",
     "/objects/0/template: no template \"BrokenHose\""},
    {"colour out of range",
     R"({"objects":[{"name":"A","components":[{"type":"Image","color":[2,0,0]}]}]})",
     "/objects/0/components/0/color: color: colour components lie between 0 and 1"},
    {"bad position", R"({"objects":[{"name":"A","position":[1,2]}]})",
     "bad.json:/objects/0/position: a position is [x, y, z]"},
    {"missing name", R"({"objects":[{"tag":"x"}]})",
     "bad.json:/objects/0: an object entry needs a \"name\""},
    {"unknown key", R"({"objects":[{"name":"A","colour":1}]})",
     "bad.json:/objects/0/colour: unknown key \"colour\""},
    {"bad layer", R"({"objects":[{"name":"A","layer":"Nowhere"}]})",
     "/objects/0/layer: a layer is 0 to 31"},
    {"binding to a missing operation",
     R"({"objects":[{"name":"A","components":[{"type":"Button","onClick":{"target":"A","component":"Button","operation":"Fly"}}]}]})",
     "/objects/0/components/0/onClick/operation: Button has no operation \"Fly\""},
    {"reference to an object without the component",
     R"({"objects":[{"name":"B"},{"name":"A","components":[{"type":"Button","onClick":{"target":"B","component":"Animator","operation":"x"}}]}]})",
     "/objects/1/components/0/onClick/operation: Animator has no operation \"x\""},
    {"binding to an unknown component type",
     R"({"objects":[{"name":"A","components":[{"type":"Button","onClick":{"target":"A","component":"Nope","operation":"Quit"}}]}]})",
     "bad.json:/objects/0/components/0/onClick/component: unknown component type \"Nope\""},
    {"binding to an operation of another type",
     R"({"objects":[{"name":"A","components":[{"type":"MenuControl"},{"type":"Button","onClick":{"target":"A","component":"MenuControl","operation":"Press"}}]}]})",
     "bad.json:/objects/0/components/1/onClick/operation: MenuControl has no operation \"Press\""},
    {"binding to a target without the component",
     R"({"objects":[{"name":"B"},{"name":"A","components":[{"type":"Button","onClick":{"target":"B","component":"PanelSwitch","operation":"Press"}}]}]})",
     "bad.json:/objects/1/components/0/onClick/target: object \"B\" has no PanelSwitch component"},
    {"binding without an operation",
     R"({"objects":[{"name":"A","components":[{"type":"Button","onClick":{"target":"A","component":"PanelSwitch"}}]}]})",
     "bad.json:/objects/0/components/0/onClick: onClick: expected {\"target\": path, "
     "\"component\": type, \"operation\": name}"},
    {"syntax error", "{\"objects\": [\n  {\"name\": \"A\",}\n]}", "bad.json:2:"},
    {"cloud cover out of range", R"({"environment":{"cloud_cover":1.5},"objects":[]})",
     "bad.json:/environment/cloud_cover: expected a number from 0 to 1"},
    {"wind without z", R"({"environment":{"wind":[3]},"objects":[]})",
     "bad.json:/environment/wind: the wind is [x, z] in metres per second"},
    {"unknown environment key", R"({"environment":{"rain":1},"objects":[]})",
     "bad.json:/environment/rain: unknown environment key \"rain\""},
};

class BrokenScene : public ::testing::TestWithParam<Broken> {};

TEST_P(BrokenScene, NamesTheFileAndPointer) {
    auto eng = testing_support::make_engine();
    ContentErrors errors;
    // The text is handed over directly, so bad.json is no file on disk, only the name the errors
    // are to carry.
    auto def = eng->content().compile_scene_text(GetParam().json, "bad.json", errors);
    EXPECT_EQ(def, nullptr);
    // Stops here when there are no errors, because the failure message below reads the first line.
    ASSERT_FALSE(errors.lines.empty());
    bool found = false;
    // One matching line is enough; a row may give further errors beside it.
    for (auto& l : errors.lines) found |= l.find(GetParam().expected) != std::string::npos;
    EXPECT_TRUE(found) << "got: " << errors.lines[0];
}

// GoogleTest takes only letters, digits and underscores in these names, so "unknown component"
// runs as unknown_component. The cast is needed because isalnum is undefined for a negative char.
INSTANTIATE_TEST_SUITE_P(Table, BrokenScene, ::testing::ValuesIn(kBroken), [](const auto& info) {
    std::string n = info.param.name;
    for (char& c : n)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
    return n;
});

// Asks for the template itself, with no scene around it. A template file holds a single object, so
// the pointer begins at /children/0 and not at /objects. The whole line is compared here, path
// included.
TEST(ContentErrors, ABindingInATemplateNamesTheTemplateFile) {
    auto eng = testing_support::make_engine();
    ContentErrors errors;
    EXPECT_EQ(eng->content().template_def("test_broken_binding", errors), nullptr);
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_EQ(errors.lines[0],
              testing_support::test_content_dir() +
                  "/templates/test_broken_binding.json:/children/0/components/0/onClick/operation: "
                  "PanelSwitch has no operation \"Toggle\"");
}

// Three objects with one fault each: a position that is text, an unknown component type and a
// scale of one number. The exact count shows both that the loader goes on after the first fault
// and that no fault is reported twice.
TEST(ContentErrors, EveryErrorOfAFileIsListed) {
    auto eng = testing_support::make_engine();
    ContentErrors errors;
    auto def = eng->content().compile_scene_text(
        R"({"objects":[{"name":"A","position":"here"},{"name":"B","components":[{"type":"Nope"}]},{"name":"C","scale":[1]}]})",
        "three.json", errors);
    EXPECT_EQ(def, nullptr);
    EXPECT_EQ(errors.lines.size(), 3u);
}

TEST(ContentErrors, ABrokenSceneDoesNotStartAndTheCurrentOneGoesOn) {
    auto eng = testing_support::make_engine();
    // A good scene has to be running first, or there would be nothing to go on with.
    ASSERT_TRUE(testing_support::load_inline_scene(*eng, "ok", R"({"objects":[{"name":"Here"}]})"));
    eng->request_scene("test_broken_scene");
    // The request is followed by one frame before the test looks at which scene is current.
    eng->frame();
    EXPECT_EQ(eng->scene()->name(), "ok");
    bool named = false;
    // The errors of a requested scene are read from the engine's log, as the test has no error
    // list of its own here. Either of two pointers will do, and the first is cut short, so it
    // matches any field name that begins with WindowExp.
    for (auto& l : eng->log_lines())
        named |= l.text.find("test_broken_scene.json:/objects/0/components/0/WindowExp") !=
                     std::string::npos ||
                 l.text.find("test_broken_scene.json:/objects/0/components/0/text_label") !=
                     std::string::npos;
    EXPECT_TRUE(named);
}

// Lints a content folder made on the spot, with one scene and two good templates. The scene asks
// for BrokenHose, one letter short of BrokenHouse, which is close enough for the suggestion. The
// single error also shows that a folder without the shared files, such as sounds.json, is not a
// fault in itself, and that paths are reported under content/ whatever the folder is called.
TEST(Lint, ReportsABrokenFixtureWithFileAndPointer) {
    namespace fs = std::filesystem;
    fs::path dir = fs::path(::testing::TempDir()) / "lint_fixture";
    // Files left from an earlier run could add errors and upset the count.
    fs::remove_all(dir);
    fs::create_directories(dir / "scenes");
    fs::create_directories(dir / "templates");
    // Each stream is a temporary that closes at the end of its statement, so the files are fully
    // written before the linter reads them.
    std::ofstream(dir / "scenes" / "LEVELX.json")
        << R"({"objects":[{"template":"BrokenHose","name":"H"}]})";
    std::ofstream(dir / "templates" / "Ok.json") << R"({"name":"Ok"})";
    std::ofstream(dir / "templates" / "BrokenHouse.json") << R"({"name":"BrokenHouse"})";
    auto errors = tools::lint_content(dir.string());
    ASSERT_EQ(errors.size(), 1u);
    // A near miss names the template that was likely meant.
    EXPECT_EQ(errors[0],
              "content/scenes/LEVELX.json:/objects/0/template: no template \"BrokenHose\" (did "
              "you mean \"BrokenHouse\"?)");
}

// Runs the program itself on the test fixtures for half a second of simulation and reads what it
// prints. The load line is compared whole, so its field order and spacing count and its time must
// be 0; for the end line the event name is enough.
TEST(Sim, PrintsLoadsAndLogLines) {
    const auto [status, out] = testing_support::run_tornado(
        "sim test_sim_basic --seconds 0.5 --json " + testing_support::fixtures());
    EXPECT_EQ(status, 0);
    EXPECT_NE(out.find("{\"event\":\"load\",\"time\":0,\"scene\":\"test_sim_basic\"}"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("\"event\":\"end\""), std::string::npos) << out;
}

}  // namespace

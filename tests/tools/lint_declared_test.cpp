// Lint takes the names a level must hold from what the component types
// declare in the registry: a type's every-level lookups and the lookups that
// a set switch makes needed, and never a lookup whose action is only skipped.
#include <gtest/gtest.h>

#include "game/components.h"
#include "lint_fixture.h"
#include "tools/lint.h"

using namespace lint_test;

namespace {

// A type that only this test registers, so whatever lint reports about its
// names can only come from its declarations.
class LintProbe : public engine::Component {
  public:
    static constexpr std::string_view kType = "LintProbe";
    bool ShowsLine = false;
    static void describe(engine::Fields<LintProbe>& f) {
        f.field("ShowsLine", &LintProbe::ShowsLine)
            .looks_up("ProbeTarget", engine::Need::EveryLevel)
            .looks_up_when(&LintProbe::ShowsLine, "ProbeLine")
            .looks_up("ProbeOptional")
            .matches_name("ProbeMatched");
    }
};

std::vector<std::string> lint_with_probe(const std::string& name, const json& extra_objects) {
    engine::ComponentRegistry registry;
    engine::register_engine_components(registry);
    registry.add_registered();
    registry.add<LintProbe>();
    fs::path dir = fixture(name, [&](json& level) {
        for (const json& o : extra_objects) level["objects"].push_back(o);
    });
    auto problems = tools::lint_content(dir.string(), registry);
    fs::remove_all(dir);
    return problems;
}

json probe(bool shows_line) {
    return {{"name", "Probe"},
            {"components", json::array({{{"type", "LintProbe"}, {"ShowsLine", shows_line}}})}};
}

json named(const char* name) {
    return {{"name", name}};
}

TEST(LintDeclaredNames, ComeFromTheTypesDeclarations) {
    EXPECT_EQ(lint_with_probe("probe_missing", json::array({probe(true)})),
              (std::vector<std::string>{
                  "content/scenes/LEVEL1.json:/objects: LEVEL1 has no active object named "
                  "\"ProbeTarget\"",
                  "content/scenes/LEVEL1.json:/objects: LEVEL1 shows ShowsLine but has no active "
                  "object named "
                  "\"ProbeLine\"",
              }));
    // The switch off, the line is not needed; the every-level name is, even
    // in a level without the type.
    EXPECT_EQ(lint_with_probe("probe_off", json::array({probe(false), named("ProbeTarget")})),
              std::vector<std::string>{});
    EXPECT_EQ(lint_with_probe("probe_absent", json::array()),
              (std::vector<std::string>{"content/scenes/LEVEL1.json:/objects: LEVEL1 has no active "
                                        "object named \"ProbeTarget\""}));
    EXPECT_EQ(lint_with_probe("probe_all",
                              json::array({probe(true), named("ProbeTarget"), named("ProbeLine")})),
              std::vector<std::string>{});
}

}  // namespace

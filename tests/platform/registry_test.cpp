// The component registry as engines get it: built by whoever creates the
// engine from the engine's own types and every behaviour registered from its
// own file; and the names and tags the behaviours declare, checked against
// the ones their code uses.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "game/components.h"
#include "platform/content/content.h"
#include "platform/engine.h"
#include "support/test_engine.h"

namespace fs = std::filesystem;

namespace {

TEST(Registration, TheGamesRegistryHoldsTheEnginesTypesAndEveryRegisteredOne) {
    const auto game = game_components();
    const auto engine_only = engine::ComponentRegistry::engine_types();
    ASSERT_FALSE(engine::registered_component_types().empty());
    for (engine::ComponentTypeOf type_of : engine::registered_component_types()) {
        const engine::ComponentType& t = type_of();
        EXPECT_EQ(game->find(t.name), &t) << t.name;
        EXPECT_EQ(engine_only->find(t.name), nullptr) << t.name;
    }
    for (const engine::ComponentType* t : engine_only->all())
        EXPECT_EQ(game->find(t->name), t) << t->name;
    EXPECT_EQ(game->all().size(),
              engine_only->all().size() + engine::registered_component_types().size());
}

TEST(Registration, AnEngineGivenNoRegistryKnowsOnlyItsOwnTypes) {
    engine::EngineConfig config = testing_support::test_config();
    config.components = nullptr;
    engine::Engine e(config);
    engine::ContentErrors errors;
    auto def = e.content().compile_scene_text(
        R"({"objects":[{"name":"A","components":[{"type":"Label"},{"type":"Countdown"}]}]})",
        "plain.json", errors);
    EXPECT_EQ(def, nullptr);
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_EQ(errors.lines[0],
              "plain.json:/objects/0/components/1/type: unknown component type \"Countdown\"");
}

std::string read(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::set<std::string> matches(const std::string& text, const std::regex& re) {
    std::set<std::string> out;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator();
         ++it)
        out.insert((*it)[1]);
    return out;
}

// Each behaviour file's literal lookups by name, names it compares contacts
// with and tags it tests are declared by the types that file registers, so
// lint and `tornado fields` see every one.
TEST(DeclaredLookups, EveryLiteralNameAndTagOfABehaviourIsDeclared) {
    const auto registry = game_components();
    const std::regex registered(R"re(TORNADO_REGISTER_COMPONENT\((\w+)\))re");
    const std::regex tag(R"re(has_tag\("([^"]+)"\))re");
    const std::regex name(R"re((?:\bfind\(|name\(\) == )"([^"]+)")re");
    int files = 0;
    for (const char* sub : {"mission", "player", "effects", "structures", "inhabitants", "defences",
                            "atmosphere", "hud", "menus"}) {
        const fs::path dir = fs::path(TORNADO_SOURCE_DIR) / "src" / sub;
        if (!fs::is_directory(dir)) continue;
        for (const auto& entry : fs::directory_iterator(dir)) {
            if (entry.path().extension() != ".cpp") continue;
            const std::string text = read(entry.path());
            std::set<std::string> tags, names;
            for (const std::string& type : matches(text, registered)) {
                const engine::ComponentType* t = registry->find(type);
                ASSERT_NE(t, nullptr) << type;
                tags.insert(t->tags.begin(), t->tags.end());
                for (const engine::LookupInfo& l : t->lookups) names.insert(l.name);
            }
            ++files;
            const std::string file = entry.path().filename().string();
            for (const std::string& used : matches(text, tag))
                EXPECT_TRUE(tags.count(used)) << file << " tests tag " << used;
            for (const std::string& used : matches(text, name))
                EXPECT_TRUE(names.count(used)) << file << " finds " << used;
        }
    }
    EXPECT_GT(files, 20);
}

}  // namespace

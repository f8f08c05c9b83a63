// References from a component to what the shared files define are checked at
// load: a sound clip or an animation state that is not there is an error
// naming the file and the field, and the scene does not load.
#include <gtest/gtest.h>

#include <string>

#include "platform/content/content.h"
#include "platform/registry.h"

namespace engine {
namespace {

// A component that plays clips, as sound-making behaviours do.
class ClipUser : public Component {
  public:
    static constexpr std::string_view kType = "ClipUser";
    ClipRef Hit;
    ClipList Crashes;
    static void describe(Fields<ClipUser>& f) {
        f.field("Hit", &ClipUser::Hit).field("Crashes", &ClipUser::Crashes);
    }
};

const std::string kBase = std::string(TORNADO_SOURCE_DIR) + "/tests/content/malformed/base";

struct Reference {
    const char* name;
    const char* component;  // the component entry of the scene's one object
    const char* error;      // "" when it loads
};

const Reference kReferences[] = {
    {"clip_defined", R"({"type": "ClipUser", "Hit": "beep", "Crashes": ["beep"]})", ""},
    {"clip_missing", R"({"type": "ClipUser", "Hit": "boom"})",
     "content/scenes/refs.json:/objects/0/components/0/Hit: no clip \"boom\" in sounds.json or "
     "sounds/"},
    {"clip_in_list_missing", R"({"type": "ClipUser", "Crashes": ["beep", "boom"]})",
     "content/scenes/refs.json:/objects/0/components/0/Crashes/1: no clip \"boom\" in sounds.json "
     "or sounds/"},
    {"clip_list_null", R"({"type": "ClipUser", "Crashes": [null]})",
     "content/scenes/refs.json:/objects/0/components/0/Crashes/0: Crashes: a clip list holds clip "
     "names, not null"},
    {"state_defined", R"({"type": "Animator", "state": "Spin"})", ""},
    {"state_none", R"({"type": "Animator", "state": ""})", ""},
    {"state_missing", R"({"type": "Animator", "state": "Wobble"})",
     "content/scenes/refs.json:/objects/0/components/0/state: no animation state \"Wobble\" in "
     "animations.json or animations/"},
};

class References : public testing::TestWithParam<Reference> {};

TEST_P(References, AreCheckedAgainstTheSharedFiles) {
    const Reference& c = GetParam();
    ComponentRegistry registry;
    register_engine_components(registry);
    registry.add<ClipUser>();
    Content content(kBase, registry);
    ASSERT_TRUE(content.load_base()) << content.base_errors().lines.front();
    ContentErrors errors;
    auto scene = content.compile_scene_text(
        std::string(R"({"objects": [{"name": "A", "components": [)") + c.component + "]}]}",
        "content/scenes/refs.json", errors);
    if (std::string(c.error).empty()) {
        EXPECT_NE(scene, nullptr);
        EXPECT_TRUE(errors.empty()) << errors.lines.front();
    } else {
        EXPECT_EQ(scene, nullptr);
        ASSERT_EQ(errors.lines.size(), 1u);
        EXPECT_EQ(errors.lines[0], c.error);
    }
}

INSTANTIATE_TEST_SUITE_P(Content, References, testing::ValuesIn(kReferences),
                         [](const testing::TestParamInfo<Reference>& i) {
                             return std::string(i.param.name);
                         });

}  // namespace
}  // namespace engine

// Reloading the content while a scene runs (F5): edited scenes, templates and
// materials take effect in the restarted scene; a content error anywhere
// leaves the old content and the running scene exactly as they were and
// returns the errors, each naming its file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "platform/render/render_components.h"
#include "support/test_engine.h"

namespace {

namespace fs = std::filesystem;

const char* kMaterials =
    R"({"Paint": {"color": [1, 0, 0, 1], "blend": "opaque", "lit": true, "emissive": 0}})";
const char* kMaterialsBlue =
    R"({"Paint": {"color": [0, 0, 1, 1], "blend": "opaque", "lit": true, "emissive": 0}})";
const char* kTemplate = R"({"name": "test_reload_post", "children": [{"name": "Cap"}]})";
const char* kTemplateRenamed = R"({"name": "test_reload_post", "children": [{"name": "Lamp"}]})";

std::string scene_text(float x) {
    return R"({"environment": {}, "objects": [
        {"name": "Block", "position": [)" +
           std::to_string(x) +
           R"(, 0, 0], "components": [{"type": "MeshRenderer", "mesh": "box", "material": "Paint"}]},
        {"template": "test_reload_post", "name": "Post", "position": [0, 0, 5]}]})";
}

// A content folder of its own: the game's project settings, one material,
// one template and one scene, which the tests then edit on disk.
class ContentReload : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("tornado_reload_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "scenes");
        fs::create_directories(dir / "templates");
        fs::copy(std::string(TORNADO_SOURCE_DIR) + "/content/project.json", dir / "project.json");
        write("materials.json", kMaterials);
        write("templates/test_reload_post.json", kTemplate);
        write("scenes/test_reload.json", scene_text(1));
        engine::EngineConfig c = testing_support::test_config(3);
        c.content_dir = dir.string();
        c.overlay_dirs.clear();
        e = std::make_unique<engine::Engine>(c);
        e->on_log = [](const engine::LogLine&) {};  // warnings are what the tests look at
        ASSERT_TRUE(e->load_scene_now("test_reload"));
        e->frame();
    }
    void TearDown() override {
        e.reset();
        fs::remove_all(dir);
    }
    void write(const std::string& file, const std::string& text) {
        std::ofstream(dir / file) << text;
    }
    engine::Color paint() {
        return e->content().materials()[e->content().material_index("Paint")].color;
    }

    fs::path dir;
    std::unique_ptr<engine::Engine> e;
};

TEST_F(ContentReload, EditsOfSceneTemplateAndMaterialTakeEffect) {
    write("scenes/test_reload.json", scene_text(7));
    write("templates/test_reload_post.json", kTemplateRenamed);
    write("materials.json", kMaterialsBlue);
    const std::size_t loads = e->scene_loads().size();

    EXPECT_TRUE(e->reload_content().empty());
    ASSERT_EQ(e->scene_loads().size(), loads + 1);
    EXPECT_EQ(e->scene()->name(), "test_reload");
    EXPECT_FLOAT_EQ(e->scene()->find("Block")->position().x, 7.0f);
    EXPECT_NE(e->scene()->find("Lamp"), nullptr);
    EXPECT_EQ(e->scene()->find("Cap"), nullptr);
    EXPECT_FLOAT_EQ(paint().b, 1.0f);
    e->frame();
}

struct BadEdit {
    const char* name;
    const char* file;
    const char* text;
    const char* names;  // what the first error line starts with
};

[[maybe_unused]] void PrintTo(const BadEdit& c, std::ostream* os) {
    *os << c.name;
}

class ContentReloadError : public ContentReload, public ::testing::WithParamInterface<BadEdit> {};

TEST_P(ContentReloadError, LeavesTheSceneRunningAndNamesTheFile) {
    const BadEdit& c = GetParam();
    write(c.file, c.text);
    engine::Scene* running = e->scene();
    const std::size_t loads = e->scene_loads().size();
    const std::size_t log = e->log_lines().size();

    const std::vector<std::string> errors = e->reload_content();
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors[0].find(c.names), 0u) << errors[0];
    // Nothing changed: the same scene goes on with the old content.
    EXPECT_EQ(e->scene(), running);
    EXPECT_EQ(e->scene_loads().size(), loads);
    EXPECT_FLOAT_EQ(e->scene()->find("Block")->position().x, 1.0f);
    EXPECT_FLOAT_EQ(paint().r, 1.0f);
    // In the log too, as warnings.
    ASSERT_GT(e->log_lines().size(), log + errors.size());
    EXPECT_TRUE(e->log_lines().back().warning);
    e->frame();
    // Once fixed, the next reload takes.
    write(c.file, std::string(c.file) == "materials.json"           ? kMaterials
                  : std::string(c.file).rfind("templates/", 0) == 0 ? kTemplate
                                                                    : scene_text(2));
    EXPECT_TRUE(e->reload_content().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Reload, ContentReloadError,
    ::testing::Values(
        BadEdit{"HalfWrittenScene", "scenes/test_reload.json", R"({"objects": [{"name": )",
                "content/scenes/test_reload.json:"},
        BadEdit{"UnknownComponent", "scenes/test_reload.json",
                R"({"objects": [{"name": "Block", "components": [{"type": "NoSuchThing"}]}]})",
                "content/scenes/test_reload.json:/objects/0/components/0"},
        BadEdit{"BrokenTemplate", "templates/test_reload_post.json",
                R"({"name": "test_reload_post", "children": 3})",
                "content/templates/test_reload_post.json:"},
        BadEdit{"BrokenMaterials", "materials.json", R"({"Paint": {"color": "red"}})",
                "content/materials.json:"}),
    [](const ::testing::TestParamInfo<BadEdit>& i) { return std::string(i.param.name); });

}  // namespace

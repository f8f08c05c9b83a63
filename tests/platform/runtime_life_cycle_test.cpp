// A phone's life cycle driven headless through the runtime: the app going
// into the background pauses the game and closes the store file with
// everything in it; back in the foreground the game stays paused and the
// store opens again.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/engine.h"
#include "platform/input_source.h"
#include "platform/runtime.h"
#include "support/one_button_scene.h"
#include "support/test_engine.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Sends the background at frame 3 and the foreground at frame 6.
class LifeSource : public InputSource {
  public:
    RawInput next(const InputContext& at) override {
        RawInput raw;
        raw.entered_background = at.frame == 3;
        raw.entered_foreground = at.frame == 6;
        return raw;
    }
};

TEST(RuntimeLifeCycle, BackgroundPausesAndClosesTheStoreForegroundStaysPaused) {
    const fs::path dir = fs::path(::testing::TempDir()) / "tornado_runtime_life";
    fs::remove_all(dir);
    fs::create_directories(dir);
    EngineConfig config = testing_support::test_config(1);
    config.prefs_path = (dir / "prefs.db").string();
    Engine e(config);
    std::string errors;
    ASSERT_TRUE(
        testing_support::load_inline_scene(e, "life", testing_support::kOneButtonScene, &errors))
        << errors;
    e.prefs().set_int("Level1", 2);
    LifeSource source;
    Runtime runtime(e);
    runtime.set_input(&source);
    for (int i = 0; i < 3; ++i) runtime.frame(1.0 / 60);
    EXPECT_FALSE(runtime.paused());
    runtime.frame(1.0 / 60);  // frame 3: into the background
    EXPECT_TRUE(runtime.paused());
    const fs::path wal = dir / "prefs.db-wal";
    EXPECT_TRUE(!fs::exists(wal) || fs::file_size(wal) == 0) << "the log folded into the file";
    const double paused_at = e.clock().game_time;
    for (int i = 0; i < 4; ++i) runtime.frame(1.0 / 60);  // frame 6: back
    EXPECT_TRUE(runtime.paused()) << "still paused for the player";
    EXPECT_FALSE(e.prefs().closed_for_background());
    EXPECT_EQ(e.prefs().get_int("Level1"), 2);
    EXPECT_EQ(e.clock().game_time, paused_at);
}

}  // namespace
}  // namespace engine

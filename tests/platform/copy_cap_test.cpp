// Content that brings objects into being without end is stopped by the
// scene's cap on objects and on copies per step: one warning naming the
// template copied most, a bounded scene, and a game that goes on.
#include <gtest/gtest.h>

#include <string>

#include "platform/scene.h"
#include "support/test_engine.h"

using namespace engine;

namespace {

int cap_warnings(const Engine& e, std::string* text = nullptr) {
    int n = 0;
    for (const LogLine& l : e.log_lines())
        if (l.warning && l.text.find("too many objects") != std::string::npos) {
            ++n;
            if (text) *text = l.text;
        }
    return n;
}

// Eight templates, each firing a copy of the next at itself every frame: the
// copies grow as the eighth power of the frame count.
TEST(CopyCap, RunawaySpawningStopsAtTheCapWithOneWarning) {
    auto e = testing_support::make_engine();
    ASSERT_TRUE(e->load_scene_now("test_runaway_spawn"));
    testing_support::run_seconds(*e, 1.0);
    EXPECT_LE(e->scene()->object_count(), Scene::kMaxLiveObjects);
    EXPECT_GT(e->scene()->object_count(), Scene::kMaxLiveObjects / 2) << "the cap was reached";
    std::string text;
    EXPECT_EQ(cap_warnings(*e, &text), 1);
    EXPECT_NE(text.find("Copied most: \"test_runaway_"), std::string::npos) << text;
    // The game goes on: frames run, and the clean-up still removes what it must.
    const double before = e->clock().game_time;
    testing_support::run_seconds(*e, 0.5);
    EXPECT_GT(e->clock().game_time, before + 0.45);
    EXPECT_EQ(cap_warnings(*e), 1);
}

// Copies in one step are capped too, before the scene is full.
TEST(CopyCap, CopiesInOneStepAreCapped) {
    auto e = testing_support::make_engine();
    ASSERT_TRUE(testing_support::load_inline_scene(*e, "empty", R"({"objects": []})"));
    ContentErrors errors;
    const ObjectDef* def = e->content().template_def("test_runaway_8", errors);
    ASSERT_NE(def, nullptr);
    std::size_t made = 0;
    for (std::size_t i = 0; i < Scene::kMaxCopiesPerStep + 10; ++i)
        made += e->scene()->instantiate(*def, Vec3(0), identity_rotation()) != nullptr;
    EXPECT_EQ(made, Scene::kMaxCopiesPerStep);
    std::string text;
    EXPECT_EQ(cap_warnings(*e, &text), 1);
    EXPECT_NE(text.find("Copied most: \"test_runaway_8\" (" +
                        std::to_string(Scene::kMaxCopiesPerStep) + " copies)"),
              std::string::npos)
        << text;
    e->frame();  // a new frame: copies may be made again
    EXPECT_NE(e->scene()->instantiate(*def, Vec3(0), identity_rotation()), nullptr);
}

}  // namespace

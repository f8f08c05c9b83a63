// Animation states on an object, as people walking and HUD pop-ups use them: a
// looping state repeats without a seam, a one-shot ends and holds, and asking
// for the state already playing lets it run on.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/ui/ui.h"
#include "support/test_engine.h"

using namespace engine;

namespace {

float eased(float u) {
    return u * u * (3 - 2 * u);
}

struct AnimatorStates : ::testing::Test {
    std::unique_ptr<Engine> eng;
    SceneObject* walker = nullptr;
    Animator* anim = nullptr;
    void SetUp() override {
        auto config = testing_support::test_config();
        config.content_dir = testing_support::test_content_dir() + "/shared";
        eng = std::make_unique<Engine>(config);
        ASSERT_TRUE(testing_support::load_inline_scene(*eng, "walk", R"({"objects": [
            {"name": "Walker", "position": [2, 0, 0], "components": [{"type": "Animator"}]}]})"));
        walker = eng->scene()->find("Walker");
        anim = walker->get_component<Animator>();
        eng->frame();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) eng->frame();
    }
    float lift() const { return walker->local_position().y; }  // the walk's offset
};

TEST_F(AnimatorStates, LoopingStateRepeatsWithoutASeam) {
    anim->play("Walk");  // 0 to 1 up over 0.5 s, again and again
    // Frame by frame over more than three rounds: the time runs on across each end.
    for (int n = 1; n <= 100; ++n) {
        eng->frame();
        const float t = std::fmod(n / 60.0f, 0.5f);
        ASSERT_NEAR(lift(), eased(t / 0.5f), 2e-3f) << "frame " << n;
        ASSERT_TRUE(anim->playing());
    }
    EXPECT_NEAR(walker->local_position().x, 2, 1e-6f);  // moves from where it rests
}

TEST_F(AnimatorStates, OneShotEndsAndHoldsThenPlaysAgainWhenAskedAfterItsEnd) {
    anim->play("Pop");  // scale 0.5 to 1 over 0.2 s
    EXPECT_NEAR(walker->local_scale().x, 0.5f, 1e-5f);
    frames(30);
    EXPECT_FALSE(anim->playing());
    EXPECT_NEAR(walker->local_scale().x, 1, 1e-5f);
    frames(30);
    EXPECT_NEAR(walker->local_scale().x, 1, 1e-5f);
    anim->play("Pop");
    EXPECT_TRUE(anim->playing());
    EXPECT_NEAR(walker->local_scale().x, 0.5f, 1e-5f);
}

TEST_F(AnimatorStates, AskingForThePlayingStateLetsItRunOn) {
    anim->play("Walk");
    frames(12);  // 0.2 s in
    const float before = lift();
    ASSERT_GT(before, 0.2f);
    for (int step = 0; step < 6; ++step) {  // asked for every step, as walkers do
        anim->play("Walk");
        eng->frame();
    }
    EXPECT_NEAR(lift(), eased((18 / 60.0f) / 0.5f), 2e-3f);
    anim->play("Wave");  // another state starts at once
    EXPECT_EQ(anim->current_state(), "Wave");
    anim->play("Walk");
    EXPECT_NEAR(lift(), 0, 1e-5f);  // and the walk starts over after it
    frames(6);
    anim->restart("Walk");  // an explicit restart does
    EXPECT_NEAR(lift(), 0, 1e-5f);
    EXPECT_EQ(anim->history().size(), 10u);  // every request is on record
}

}  // namespace

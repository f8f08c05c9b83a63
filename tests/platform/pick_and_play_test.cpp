// Picking one entry of a designer list and playing a clip, as behaviours do
// them: one draw of the engine's random source per pick, nothing drawn or made
// for an empty list, and clips reaching the audio backend at their place.
#include <gtest/gtest.h>

#include <map>
#include <span>
#include <string>
#include <vector>

#include "platform/random.h"
#include "support/test_engine.h"

using namespace engine;
using testing_support::load_inline_scene;
using testing_support::make_engine;

namespace {

// Opens the component's conveniences to the test.
class Chooser : public Component {
  public:
    static constexpr std::string_view kType = "TestChooser";
    // The quarter turn about the up axis makes the copy face +x, which the template test reads
    // back through forward().
    SceneObject* make_one_of(const TemplateList& list, Vec3 at) const {
        return instantiate_one_of(list, at, angle_axis(90, kUp));
    }
    void sound(const ClipRef& clip, Vec3 at, float volume) const { play_clip(clip, at, volume); }
    void sound_one_of(const ClipList& clips, Vec3 at, float volume) const {
        play_one_of(clips, at, volume);
    }
};

struct PickAndPlay : ::testing::Test {
    // The fixed seed makes the picks repeatable. Tests build a second engine with the same seed
    // and compare the two random streams.
    std::unique_ptr<Engine> eng = make_engine(7);
    Chooser* chooser = nullptr;
    // Runs before each test. The chooser has to belong to an object in a loaded scene, because its
    // calls go through that scene and engine.
    void SetUp() override {
        ASSERT_TRUE(load_inline_scene(*eng, "empty", R"({"objects": []})"));
        SceneObject& o = eng->scene()->create_object("Chooser");
        chooser = &o.add_component<Chooser>();
        eng->scene()->bring_into_being(o);
    }
    // A missing template is reported but doesn't stop the test; the reference then holds a null
    // definition.
    TemplateRef templ(const std::string& name) {
        ContentErrors errors;
        const ObjectDef* def = eng->content().template_def(name, errors);
        EXPECT_NE(def, nullptr) << name;
        return TemplateRef{def, name};
    }
    const std::vector<RecordingAudio::Play>& plays() {
        // Relies on make_engine having installed the recording backend, which keeps the clips
        // asked for in order.
        return static_cast<RecordingAudio&>(eng->audio()).plays;
    }
};

// Seeded runs stay what they were: a pick is exactly the draw range_int(0, n)
// that the behaviours made by hand.
TEST_F(PickAndPlay, PicksDrawWhatRangeIntDrewFromTheSameSeed) {
    auto twin = make_engine(7);
    const int texts[] = {10, 11, 12, 13};
    // The sizes vary and include 1, so a one-entry list must use the generator just as
    // range_int(0, 1) does. If one side drew more than the other, later picks would drift apart.
    for (std::size_t n : {1u, 2u, 4u, 3u, 1u, 4u, 2u}) {
        const int* picked = pick_one(eng->random(), std::span<const int>(texts, n));
        ASSERT_NE(picked, nullptr);
        // The distance between the pointers is the picked index.
        EXPECT_EQ(picked - texts, twin->random().range_int(0, static_cast<int>(n))) << n;
    }
}

TEST_F(PickAndPlay, EmptyListsPickMakeAndPlayNothingAndDrawNothing) {
    auto twin = make_engine(7);
    const std::size_t objects = eng->scene()->object_count();
    EXPECT_EQ(eng->random().pick_index(0), -1);
    EXPECT_EQ(pick_one(eng->random(), std::vector<int>{}), nullptr);
    EXPECT_EQ(chooser->make_one_of({}, Vec3(0)), nullptr);
    chooser->sound_one_of({}, Vec3(0), 1.0f);
    chooser->sound(ClipRef{}, Vec3(0), 1.0f);
    EXPECT_EQ(eng->scene()->object_count(), objects);
    EXPECT_TRUE(plays().empty());
    // The next raw number equals the first one of an untouched twin, so none of the calls above
    // took a number from the stream.
    EXPECT_EQ(eng->random().next_u32(), twin->random().next_u32());
}

TEST_F(PickAndPlay, EveryTemplateOfAListComesUpAndTheCopyStandsWhereAsked) {
    const TemplateList list = {templ("test_st_splash"), templ("test_st_popup"),
                               templ("test_st_wall_piece")};
    std::map<std::string, int> made;
    for (int i = 0; i < 300; ++i) {
        SceneObject* copy = chooser->make_one_of(list, Vec3(i, 0, 2));
        ASSERT_NE(copy, nullptr);
        // Counts by object name, which tells the three templates apart.
        ++made[copy->name()];
        EXPECT_NEAR(glm::distance(copy->position(), Vec3(i, 0, 2)), 0, 1e-4);
        EXPECT_NEAR(copy->forward().x, 1, 1e-5);
    }
    ASSERT_EQ(made.size(), 3u);
    for (auto& [name, n] : made) {
        // A band of 30 around 100 is more than three standard deviations, about 8 each, and the
        // seed is fixed.
        EXPECT_GT(n, 70) << name;  // 100 expected each
        EXPECT_LT(n, 130) << name;
    }
}

TEST_F(PickAndPlay, ClipsPlayOnceAtTheirPlaceAndVolume) {
    chooser->sound(ClipRef{"moo"}, Vec3(1, 2, 3), 0.5f);
    const ClipList herd = {ClipRef{"moo"}, ClipRef{"baa"}};
    std::map<std::string, int> heard;
    // The loop index goes into z, so the recorded positions prove the order as well as the place.
    for (int i = 0; i < 200; ++i) chooser->sound_one_of(herd, Vec3(0, 0, i), 0.25f);
    ASSERT_EQ(plays().size(), 201u);
    EXPECT_EQ(plays()[0].clip, "moo");
    EXPECT_EQ(plays()[0].position, Vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(plays()[0].volume, 0.5f);
    // Starts at 1 because entry 0 is the single clip played first; entry i therefore stands at z =
    // i - 1.
    for (std::size_t i = 1; i < plays().size(); ++i) {
        ++heard[plays()[i].clip];
        EXPECT_EQ(plays()[i].position, Vec3(0, 0, i - 1));
        EXPECT_FLOAT_EQ(plays()[i].volume, 0.25f);
    }
    // A clip that was not heard reads as 0 here and fails the bound.
    EXPECT_GT(heard["moo"], 70);
    EXPECT_GT(heard["baa"], 70);
}

}  // namespace

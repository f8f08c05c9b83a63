// The debris particle sets of "PlasticPaper": a burst draws a set, a second
// burst cuts it off and draws again.
#include "structures/particalstart.h"

#include <gtest/gtest.h>

#include <ostream>

#include "platform/random.h"
#include "structures/particle_timeline.h"
#include "structures/structures_support.h"
#include "support/test_engine.h"

using namespace engine;
using namespace structures_test;

namespace {

// The first seed at or after `from` whose first two set draws satisfy `want`.
template <class Want>
std::uint64_t seed_drawing(Want want, std::uint64_t from = 1) {
    for (std::uint64_t s = from;; ++s) {
        Random r(s);
        int first = r.range_int(1, 7);
        int second = r.range_int(1, 7);
        if (want(first, second)) return s;
    }
}

struct TwoBursts {
    const char* label;
    bool (*want)(int first, int second);
};

// Failures name the case.
[[maybe_unused]] void PrintTo(const TwoBursts& c, std::ostream* os) {
    *os << c.label;
}

// The first set always runs 14 s, so the cut at 3 s shows.
const TwoBursts kCases[] = {
    {"second_draw_silences", [](int a, int b) { return (a == 1 || a == 3) && b == 5; }},
    {"second_draw_six_is_five", [](int a, int b) { return (a == 1 || a == 3) && b == 6; }},
    {"second_draw_throws_anew",
     [](int a, int b) { return (a == 1 || a == 3) && b >= 1 && b <= 4 && b != a; }},
};

class ParticalstartBursts : public ::testing::TestWithParam<TwoBursts> {};

TEST_P(ParticalstartBursts, SecondBurstCutsTheFirstSetOff) {
    const std::uint64_t seed = seed_drawing(GetParam().want);
    auto eng = testing_support::make_engine(seed);
    ASSERT_TRUE(eng->load_scene_now("test_structures_sweep"));
    run(*eng, 0.1);
    auto* debris = eng->scene()->find("PlasticPaper")->get_component<particalstart>();
    ParticleEmitter* e1 = debris->Particals1.get();
    ParticleEmitter* e2 = debris->Particals2.get();
    EXPECT_EQ(e1->rate, 0.0f) << "idle until the first burst";
    EXPECT_EQ(e2->rate, 0.0f);

    // Only the bursts draw from here on, so the draws are those of the seed.
    eng->random().seed(seed);
    Random expect(seed);
    const int first = expect.range_int(1, 7);
    const int second = expect.range_int(1, 7);

    debris->BeginParticals();
    EXPECT_EQ(debris->NumberChoice, float(first));
    const double t0 = now(*eng);
    run(*eng, 2.5);
    EXPECT_EQ(e1->rate, set_rate1(first, 2.5));
    run(*eng, t0 + 3.0 - now(*eng));
    debris->BeginParticals();
    EXPECT_EQ(debris->NumberChoice, float(second));
    const double t1 = now(*eng);
    // The second set takes over at once and the first never comes back.
    EXPECT_EQ(e1->rate, set_rate1(second, 0));
    run(*eng, 16.0, [&] {
        double into = now(*eng) - t1;
        if (!near_step_change(second, into)) {
            ASSERT_EQ(e1->rate, set_rate1(second, into)) << into;
        }
    });
    EXPECT_EQ(e1->rate, 0.0f);
    EXPECT_EQ(e2->rate, 0.0f);
    EXPECT_EQ(debris->running_routines(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Draws, ParticalstartBursts, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<TwoBursts>& i) {
                             return std::string(i.param.label);
                         });

// Sets 1 and 3 differ only in their first two steps and both end after 14 s;
// the second emitter follows its own column.
TEST(Particalstart, EachSetRunsItsStepsOnBothEmitters) {
    struct Row {
        int set;
        float rate2_at_half;  // 0.5 s in
        float rate2_at_6s;    // only for sets still running then
        double length;
    };
    const Row rows[] = {{1, 3, 2, 14}, {2, 1, 0.2f, 10}, {3, 4, 2, 14}, {4, 1, 0, 2}, {5, 0, 0, 1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.set);
        const std::uint64_t seed = seed_drawing([&](int a, int) { return a == row.set; });
        auto eng = testing_support::make_engine(seed);
        ASSERT_TRUE(eng->load_scene_now("test_structures_sweep"));
        run(*eng, 0.1);
        auto* debris = eng->scene()->find("PlasticPaper")->get_component<particalstart>();
        ParticleEmitter* e1 = debris->Particals1.get();
        ParticleEmitter* e2 = debris->Particals2.get();
        eng->random().seed(seed);
        debris->BeginParticals();
        ASSERT_EQ(debris->NumberChoice, float(row.set));
        const double t0 = now(*eng);
        run(*eng, 0.5);
        EXPECT_EQ(e1->rate, set_rate1(row.set, 0.5));
        EXPECT_EQ(e2->rate, row.rate2_at_half);
        if (row.length > 6) {
            run(*eng, t0 + 6.0 - now(*eng));
            EXPECT_EQ(e2->rate, row.rate2_at_6s);
        }
        run(*eng, t0 + row.length - 0.05 - now(*eng));
        EXPECT_EQ(debris->running_routines(), 1u) << "ended early";
        run(*eng, 0.1);
        EXPECT_EQ(debris->running_routines(), 0u) << "still running";
        EXPECT_EQ(e1->rate, 0.0f);
        EXPECT_EQ(e2->rate, 0.0f);
    }
}

}  // namespace

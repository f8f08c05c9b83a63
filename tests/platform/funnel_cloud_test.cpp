// The tornado's funnel and cloud masses as the renderer gets them: a column
// that tapers to the ground and darkens towards it, that turns with time and
// changes nothing in the game, that thins away when its stage retires, and
// clouds that shade the ground.
#include "platform/render/funnel_cloud.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/render/render_components.h"
#include "support/test_engine.h"

namespace engine {
namespace {

using testing_support::load_inline_scene;
using testing_support::make_engine;

// Loads a small scene with one funnel and one separate cloud, builds render frames from it and
// judges the billboards and ground shades that come out. The fixture loads the scene and runs one
// engine frame before each test; the tests then pick out the funnel's puffs by position, let time
// pass or move the funnel, and build a new frame to compare. The limits in the tests come from the
// numbers here, so change them together: base at (10, 0, 5), height 30, top radius 8, cloud radius
// 14, rope-out 20. The last test loads its own scene with bad values.
constexpr const char* kFunnelScene = R"({
  "objects": [
    { "name": "Cam", "position": [0, 30, -80], "rotation": [15, 0, 0],
      "components": [ { "type": "Camera", "main": true } ] },
    { "name": "Funnel", "position": [10, 0, 5],
      "components": [ { "type": "FunnelCloud", "height": 30, "radius_bottom": 1.5, "radius_top": 8,
                        "rings": 12, "puffs_per_ring": 6, "skirt_puffs": 10, "debris_count": 20,
                        "cloud_radius": 14, "cloud_puffs": 16, "shade": 0.5, "rope_out": 20 } ] },
    { "name": "Cap", "position": [0, 45, 40],
      "components": [ { "type": "CloudMass", "radius": 10, "thickness": 5, "puffs": 9, "shade": 0.3 } ] }
  ]
})";

// Distance on the ground plane; height is ignored, so puffs at different levels can be measured
// from the same axis.
float flat_distance(Vec3 a, Vec3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}
float brightness(const Color& c) {
    return (c.r + c.g + c.b) / 3;
}

class FunnelCloudTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string errors;
        ASSERT_TRUE(load_inline_scene(*e, "funnel", kFunnelScene, &errors)) << errors;
        e->frame();
    }
    // Starts from an empty RenderFrame on each call, so counts from two calls can be compared.
    RenderFrame frame() {
        RenderFrame f;
        build_render_frame(*e->scene(), f, 1.0f);
        return f;
    }
    // Finds the funnel's puffs by place, as billboards are not matched to an object here. The
    // height limit of 29 stays below the cloud at 30, and 12 m leaves room around the top radius
    // of 8. The cap is about 36 m away on the ground and higher up.
    std::vector<Billboard> funnel_puffs(const RenderFrame& f) const {
        std::vector<Billboard> out;
        for (const Billboard& b : f.billboards)
            if (b.style == BillboardStyle::Puff && b.position.y < 29 &&
                flat_distance(b.position, {10, 0, 5}) < 12)
                out.push_back(b);
        return out;
    }
    std::unique_ptr<Engine> e = make_engine();
};

TEST_F(FunnelCloudTest, ATaperingColumnDarkerAtTheGround) {
    RenderFrame f = frame();
    const auto column = funnel_puffs(f);
    ASSERT_GT(column.size(), 40u);
    float low_reach = 0, high_reach = 0, low_light = 0, high_light = 0;
    int low = 0, high = 0;
    for (const Billboard& b : column) {
        // The outer edge of the puff: its centre's distance from the axis plus half its size.
        const float d = flat_distance(b.position, {10, 0, 5}) + b.size * 0.5f;
        if (b.position.y < 8)
            low_reach = std::max(low_reach, d), low_light += brightness(b.color), ++low;
        if (b.position.y > 20)
            high_reach = std::max(high_reach, d), high_light += brightness(b.color), ++high;
    }
    // Both counts are divisors below, so an empty band must stop the test here.
    ASSERT_GT(low, 0);
    ASSERT_GT(high, 0);
    // The skirt spreads at the foot, so compare the column above it with its top.
    EXPECT_GT(high_reach, 8.0f);
    EXPECT_LT(high_light / high, 1.0f);
    // Means are compared, not sums, because the two bands may hold different numbers of puffs.
    EXPECT_LT(low_light / low, high_light / high) << "darker towards the ground";
    const bool chunks =
        std::any_of(f.billboards.begin(), f.billboards.end(),
                    [](const Billboard& b) { return b.style == BillboardStyle::Chunk; });
    EXPECT_TRUE(chunks) << "debris orbits the foot";
    // Its wall cloud and the cap both shade the ground.
    ASSERT_EQ(f.ground_shades.size(), 2u);
    // The funnel's shade comes first, at the funnel's height of 30; the cap's is second.
    EXPECT_NEAR(f.ground_shades[0].centre.y, 30, 1e-3);
    EXPECT_FLOAT_EQ(f.ground_shades[0].strength, 0.5f);
    EXPECT_GT(f.ground_shades[0].radius, 14);
}

TEST_F(FunnelCloudTest, TurnsWithTimeAndMovesNothing) {
    SceneObject* funnel = e->scene()->find("Funnel");
    const Vec3 at = funnel->position();
    const auto puffs = [](const RenderFrame& f) {
        std::vector<Vec3> out;
        for (const Billboard& b : f.billboards)
            if (b.style == BillboardStyle::Puff) out.push_back(b.position);
        return out;
    };
    const std::vector<Vec3> a = puffs(frame());
    e->run_for(0.5);
    const std::vector<Vec3> b = puffs(frame());
    // Puffs are compared by index, which needs the same number in both frames.
    ASSERT_EQ(a.size(), b.size());
    int moved = 0;
    // Each comparison adds 0 or 1, so this counts the puffs that moved more than 0.1.
    for (std::size_t i = 0; i < a.size(); ++i) moved += glm::length(a[i] - b[i]) > 0.1f;
    EXPECT_GT(moved, static_cast<int>(a.size()) / 2);
    EXPECT_EQ(funnel->position(), at);
    // Camera, funnel and cap: puffs and debris exist in the render frame and add no scene objects.
    EXPECT_EQ(e->scene()->object_count(), 3u);
}

TEST_F(FunnelCloudTest, ARetiringFunnelThinsAwayAsItDrifts) {
    SceneObject* funnel = e->scene()->find("Funnel");
    const std::size_t full = funnel_puffs(frame()).size();
    funnel->set_position({10, 0, -5});  // 10 m of its 20 m rope-out
    RenderFrame half = frame();
    std::size_t thinner = 0;
    // funnel_puffs measures from the starting place, so the same filter is repeated around the new
    // centre at z = -5.
    for (const Billboard& b : half.billboards)
        if (b.style == BillboardStyle::Puff && b.position.y < 29 &&
            flat_distance(b.position, {10, 0, -5}) < 12)
            ++thinner;
    EXPECT_LT(thinner, full * 3 / 4);
    EXPECT_GT(thinner, 0u);
    // From z = 5 to -16 is 21 m, just past the rope-out of 20, so the funnel's puffs and shade
    // must both be gone.
    funnel->set_position({10, 0, -16});
    RenderFrame gone = frame();
    EXPECT_EQ(gone.ground_shades.size(), 1u) << "only the cap's shade is left";
    for (const Billboard& b : gone.billboards)
        EXPECT_GT(b.position.y, 35) << "only the cap's puffs are left";
}

TEST(FunnelCloudFields, OutOfRangeFieldsWarnAndStillDraw) {
    auto e = make_engine();
    std::string errors;
    ASSERT_TRUE(load_inline_scene(*e, "bad", R"({"objects": [
        {"name": "Cam", "components": [{"type": "Camera"}]},
        {"name": "Bad", "components": [{"type": "FunnelCloud", "height": -4, "rings": 100000, "flare": 0}]}]})",
                                  &errors))
        << errors;
    e->frame();
    int warnings = 0;
    // Three fields are out of range, yet one warning is expected for the whole component.
    for (const LogLine& l : e->log_lines())
        warnings += l.warning && l.text.find("FunnelCloud on \"Bad\"") != std::string::npos;
    EXPECT_EQ(warnings, 1);
    RenderFrame f;
    build_render_frame(*e->scene(), f, 1.0f);
    EXPECT_GT(f.billboards.size(), 0u);
    // With 100000 rings asked for, this shows that the number of billboards stays bounded.
    EXPECT_LE(f.billboards.size(), 2048u);
}

}  // namespace
}  // namespace engine

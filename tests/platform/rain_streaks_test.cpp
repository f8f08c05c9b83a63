// Rain as the renderer is given it: particles start anywhere in the emitter's
// box, turned with it, and are drawn as clusters of streaks along their fall
// instead of round billboards.
#include <gtest/gtest.h>

#include "platform/render/render_components.h"
#include "support/test_engine.h"

using namespace engine;

namespace {

TEST(RainStreaks, StartInTheBoxAndStretchAlongTheirFall) {
    auto eng = testing_support::make_engine();
    ASSERT_TRUE(testing_support::load_inline_scene(*eng, "rain", R"({"objects": [
        {"name": "Rain", "position": [10, 30, -5], "rotation": [180, 0, 0],
         "components": [{"type": "ParticleEmitter", "rate": 0, "burst": 200, "lifetime": 5, "speed": 20, "spread": 0,
                         "shape_box": [40, 2, 10], "streak": 0.1, "cluster": 3, "cluster_radius": 2,
                         "size": 0.1, "size_end": 0.1}]}]})"));
    eng->frame();
    auto* e = eng->scene()->find("Rain")->get_component<ParticleEmitter>();
    ASSERT_EQ(e->live_particles(), 200u);
    float min_x = 1e9f, max_x = -1e9f;
    for (const Particle& p : e->particles()) {
        // Turned upside down, the box keeps its size about the emitter.
        EXPECT_LE(std::abs(p.position.x - 10), 20.0f + 0.5f);
        EXPECT_LE(std::abs(p.position.z + 5), 5.0f + 0.5f);
        EXPECT_LE(std::abs(p.position.y - 30), 1.0f + 0.5f);
        EXPECT_LT(p.velocity.y, -19.0f) << "falling";
        min_x = std::min(min_x, p.position.x), max_x = std::max(max_x, p.position.x);
    }
    EXPECT_GT(max_x - min_x, 30.0f) << "spread over the box, not a point";

    RenderFrame frame;
    build_render_frame(*eng->scene(), frame, 1.0f);
    EXPECT_TRUE(frame.billboards.empty()) << "streaks, not billboards";
    ASSERT_EQ(frame.streaks.size(), 600u);
    for (const Streak& s : frame.streaks) {
        const Vec3 d = s.head - s.tail;
        EXPECT_NEAR(d.y, -2.0f, 0.01f) << "0.1 s of a 20 m/s fall";
        EXPECT_NEAR(d.x, 0.0f, 0.01f);
        EXPECT_EQ(s.width, 0.1f);
    }
}

}  // namespace

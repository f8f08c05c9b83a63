// With the world's edges smoothed, a slanted silhouette steps through
// in-between shades where without it every pixel is the shape's or the
// background's. The renderer draws a frame of one tilted white box on black,
// at the screen's size, with and without smoothing.
#include <gtest/gtest.h>

#include <string>

#include "platform/gl/gl_renderer.h"
#include "platform/sdl/window.h"

namespace {

engine::RenderFrame tilted_box(int w, int h) {
    engine::RenderFrame f;
    f.width = w, f.height = h;
    f.camera.position = {0, 0, -5};
    f.environment.fog_color = {0, 0, 0, 1};
    f.environment.fog_start = 500, f.environment.fog_end = 900;
    f.environment.sun_size = 0;
    f.environment.sky_top = f.environment.sky_horizon = {0, 0, 0, 1};
    f.environment.cloud_cover = 0;
    f.materials.push_back({"White", {1, 1, 1, 1}, engine::BlendMode::Opaque, false, 1.0f});
    engine::MeshInstance box;
    box.mesh = engine::MeshKind::Box;
    box.material = 0;
    box.tint = {1, 1, 1, 1};
    box.casts_shadow = false;
    box.model = glm::rotate(engine::Mat4(1.0f), glm::radians(17.0f), engine::Vec3(0, 0, 1)) *
                glm::scale(engine::Mat4(1.0f), engine::Vec3(2.0f));
    f.meshes.push_back(box);
    return f;
}

// Pixels neither background nor shape, as a share of those that are not background.
float in_between_share(const std::vector<std::uint8_t>& px) {
    int partial = 0, lit = 0;
    for (std::size_t i = 0; i + 3 < px.size(); i += 4) {
        const int g = px[i + 1];
        lit += g > 12;
        partial += g > 12 && g < 243;
    }
    return lit > 0 ? static_cast<float>(partial) / static_cast<float>(lit) : 0.0f;
}

TEST(Antialias, SmoothedEdgesStepThroughInBetweenShades) {
    std::string error;
    engine::WindowOptions wo;
    wo.width = 320, wo.height = 240;
    wo.vsync = false;
    auto window = engine::Window::open(wo, error);
    ASSERT_TRUE(window) << error;
    float shares[2] = {};
    for (int smooth = 0; smooth < 2; ++smooth) {
        engine::RendererOptions ro = engine::quality_options(engine::RenderQuality::High);
        ro.antialias = smooth == 1;
        auto renderer = engine::GlRenderer::create(ro, error);
        ASSERT_TRUE(renderer) << error;
        renderer->set_output_size(wo.width, wo.height);
        renderer->draw(tilted_box(wo.width, wo.height));
        renderer->finish();
        int w = 0, h = 0;
        shares[smooth] = in_between_share(renderer->read_pixels(w, h));
        ASSERT_EQ(w, wo.width);
    }
    std::printf("in-between pixels: %.2f %% without smoothing, %.2f %% with\n", shares[0] * 100,
                shares[1] * 100);
    EXPECT_GT(shares[1], 1.4f * shares[0] + 0.01f);
}

}  // namespace

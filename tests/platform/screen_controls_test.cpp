// The on-screen steering controls: 3D objects under the tornado's camera that
// the pointer's ray hits. They are drawn where the camera is drawn, so they
// stay put on screen while the tornado moves, and keep their distance from
// the screen's edges on any window shape.
#include <gtest/gtest.h>

#include <cmath>

#include "hud/ship_features.h"
#include "platform/physics/physics_components.h"
#include "platform/render/render_components.h"
#include "platform/ui/screen_anchor.h"
#include "support/test_engine.h"

namespace engine {
namespace {

using testing_support::load_inline_scene;
using testing_support::make_engine;

// The level's tornado, pushed along by the wind as in LEVEL4.
constexpr const char* kWindyTornado = R"({"objects": [
  {"template": "Tornado", "name": "Tornado", "position": [0, 0, 0],
   "overrides": {"UserControl": {"L4": true, "Alwaysmove": 2500}}}]})";

// Where a world point shows in a drawn frame's camera.
Vec2 on_screen(const CameraView& cam, Vec3 world, Vec2 screen) {
    // This takes the point into the camera's own axes, where z is the distance ahead, and then
    // divides by the half-height of the view at that distance. With a 60 degree camera at the
    // origin, unrotated, on 1280 x 720, the point (2.463, -0.727, 3) has a half-height of 3 *
    // 0.577 = 1.732 and a half-width of 3.079, so it shows at about (1152, 511). A point level
    // with the camera (z = 0) would divide by zero.
    const Vec3 local = glm::inverse(cam.rotation) * (world - cam.position);
    const float t = std::tan(glm::radians(cam.fov_degrees) * 0.5f);
    return {(local.x / (local.z * t * screen.x / screen.y) + 1) * 0.5f * screen.x,
            (1 - local.y / (local.z * t)) * 0.5f * screen.y};
}

// Looks at direct children only and gives nullptr when none has the name. The steering controls
// each have a child called "Pad", so a lookup by name over the scene could not tell them apart;
// the tests walk down from the camera instead. o itself must not be null, which also goes for the
// inner call when two are nested.
SceneObject* child(SceneObject* o, const std::string& name) {
    for (SceneObject* c : o->children())
        if (c->name() == name) return c;
    return nullptr;
}

TEST(ScreenControls, StayPutOnScreenWhileTheTornadoMoves) {
    auto e = make_engine();
    std::string errors;
    ASSERT_TRUE(load_inline_scene(*e, "windy", kWindyTornado, &errors)) << errors;
    SceneObject* tornado = e->scene()->find("Tornado");
    SceneObject* camera = child(tornado, "Main Camera");
    ASSERT_NE(camera, nullptr);
    SceneObject* pad = child(child(camera, "FORWARD"), "Pad");
    ASSERT_NE(pad, nullptr);
    const Vec2 screen(1280, 720);
    const Vec3 start = tornado->position();
    Vec2 first(0);
    float worst = 0;
    RenderFrame f;
    for (int i = 0; i < 240; ++i) {
        e->frame();
        // The window draws between physics steps, as far along as the clock is.
        const float between = static_cast<float>(e->clock().accumulator / e->clock().step_length);
        // The camera and the pad have to be taken at the same fraction between steps. With two
        // different fractions the tornado's own movement would show up as movement of the control.
        build_render_frame(*e->scene(), f, between);
        const Mat4 drawn = pad->get_component<MeshRenderer>()->drawn_matrix(between);
        // Column 3 of the matrix is its translation, the pad's centre in the world.
        const Vec2 at = on_screen(f.camera, Vec3(drawn[3]), screen);
        // Frames 0 to 9 are left to settle, frame 10 sets the reference, and frames 11 to 239 are
        // measured against it. Keeping the worst distance catches a jump in a single frame that a
        // check at the end would miss.
        if (i == 10) first = at;
        if (i > 10) worst = std::max(worst, glm::length(at - first));
    }
    // Without this the test would pass for a tornado that stands still.
    EXPECT_GT(glm::length(tornado->position() - start), 5.0f) << "the wind moved it";
    EXPECT_LT(worst, 0.5f) << "pixels the control moved on screen";
}

// A camera with one control hanging under it, anchored to the bottom-right corner.
constexpr const char* kAnchored = R"({"objects": [
  {"name": "Cam", "components": [{"type": "Camera", "fov": 60, "main": true}], "children": [
    {"name": "Pad", "position": [2.463, -0.727, 3],
     "components": [{"type": "ScreenAnchor", "anchor": [1, 1, 0], "offset": [-128, -208.8, 0], "distance": 3},
                    {"type": "MeshRenderer", "mesh": "box"}]}]}]})";

// The name becomes the last part of the test's name, so it must be unique in its suite and made of
// letters, digits and underscores.
struct Shape {
    const char* name;
    Vec2 size;
};

class ScreenAnchorShapes : public ::testing::TestWithParam<Shape> {};

TEST_P(ScreenAnchorShapes, KeepsItsDistanceFromTheCorner) {
    auto e = make_engine();
    std::string errors;
    ASSERT_TRUE(load_inline_scene(*e, "anchored", kAnchored, &errors)) << errors;
    const Vec2 size = GetParam().size;
    e->set_screen_size(size);
    e->frame();
    e->frame();
    SceneObject* pad = e->scene()->find("Pad");
    Vec2 at;
    ASSERT_TRUE(e->scene()->find("Cam")->get_component<Camera>()->world_to_screen(pad->position(),
                                                                                  size, at));
    // On the 640 x 480 window k is 480 / 720 = 0.667, so the pad is expected at x = 640 - 85.3 =
    // 554.7 and y = 480 - 139.2 = 340.8.
    const float k = size.y / 720;  // offsets are pixels of a 720-pixel-high screen
    EXPECT_NEAR(at.x, size.x - 128 * k, 0.5f);
    EXPECT_NEAR(at.y, size.y - 208.8f * k, 0.5f);
}

// The first three windows share a height of 720, so k stays 1 and just the shape changes; the last
// one changes the scale too.
INSTANTIATE_TEST_SUITE_P(Windows, ScreenAnchorShapes,
                         ::testing::Values(Shape{"Wide16x9", {1280, 720}},
                                           Shape{"Square4x3", {960, 720}},
                                           Shape{"Cinema21x9", {1680, 720}},
                                           Shape{"Small4x3", {640, 480}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ScreenAnchor, OnTheScreenItWasPlacedForItStaysWhereItWasPlaced) {
    auto e = make_engine();
    std::string errors;
    ASSERT_TRUE(load_inline_scene(*e, "anchored", kAnchored, &errors)) << errors;
    e->set_screen_size({1920, 1080});
    e->frame();
    // The comparison is exact on purpose. Working the position out from the offset gives x = 0.8 *
    // 3.079 = 2.4634, close to the placed 2.463 but not equal, so the placed value itself has to
    // survive on a 16:9 screen.
    EXPECT_EQ(e->scene()->find("Pad")->local_position(), Vec3(2.463f, -0.727f, 3));
    e->set_screen_size({960, 720});
    e->frame();
    e->set_screen_size({1280, 720});
    e->frame();
    // After a detour over a 4:3 window the placed position must come back exactly, with no drift
    // left from the move.
    EXPECT_EQ(e->scene()->find("Pad")->local_position(), Vec3(2.463f, -0.727f, 3));
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

struct Rect {
    Vec2 min, max;
    bool overlaps(const Rect& o) const {
        // The comparisons are strict, so rectangles that merely share an edge do not overlap: one
        // ending at x = 10 is clear of one starting at x = 10.
        return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
    }
};

// The level's HUD, drawn on windows of three shapes, leaves the four
// steering controls clear, and every control stays on the screen.
class HudClearOfControls : public ::testing::TestWithParam<Shape> {};

TEST_P(HudClearOfControls, NoLabelOrPanelOverlapsAControl) {
    auto e = make_engine();
    const Vec2 size = GetParam().size;
    e->set_screen_size(size);
    ASSERT_TRUE(e->load_scene_now("LEVEL1"));
    e->run_for(0.5);
    SceneObject* camera = child(e->scene()->find("Tornado"), "Main Camera");
    ASSERT_NE(camera, nullptr);
    const Camera* cam = camera->get_component<Camera>();
    std::vector<Rect> pads;
    for (const char* name : {"FORWARD", "BACK", "LEFT", "RIGHT"}) {
        SceneObject* pad = child(child(camera, name), "Pad");
        ASSERT_NE(pad, nullptr) << name;
        // The box starts inside out, so the first corner sets both min and max.
        Rect r{Vec2(1e9f), Vec2(-1e9f)};
        for (float sx : {-0.5f, 0.5f})
            for (float sy : {-0.5f, 0.5f}) {
                // The corners are taken at plus and minus 0.5 in the pad's own axes and go through
                // its world matrix, so its scale and tilt count. The box around the four projected
                // points is what the HUD must keep clear of.
                Vec2 at;
                ASSERT_TRUE(
                    cam->world_to_screen(Vec3(pad->world_matrix() * Vec4(sx, sy, 0, 1)), size, at));
                r.min = glm::min(r.min, at), r.max = glm::max(r.max, at);
            }
        EXPECT_GE(r.min.x, 0) << name;
        EXPECT_LE(r.max.x, size.x) << name;
        EXPECT_LE(r.max.y, size.y) << name;
        pads.push_back(r);
    }
    // An ASSERT in here leaves the lambda and not the test, so the later stages are still checked
    // after one fails.
    const auto check = [&](const char* when) {
        RenderFrame f;
        // The frame gets the same size that the pads were projected with, so both sets of
        // rectangles are in the same pixels.
        f.width = static_cast<int>(size.x), f.height = static_cast<int>(size.y);
        build_render_frame(*e->scene(), f, 1.0f);
        // Too few texts would let the loops below pass with nothing to compare.
        ASSERT_GT(f.hud_texts.size(), 3u);
        for (const Rect& pad : pads) {
            for (const HudQuad& q : f.hud_quads)
                EXPECT_FALSE(pad.overlaps({q.min, q.max}))
                    << when << ": panel at " << q.min.x << "," << q.min.y;
            for (const HudText& t : f.hud_texts)
                EXPECT_FALSE(pad.overlaps({t.min, t.max}))
                    << when << ": \"" << t.text << "\" at " << t.min.x << "," << t.min.y;
        }
    };
    check("at the start");
    // The drop-down panel comes up 1 s in, then the help panel is called in.
    e->run_for(2.0);
    check("with the drop-down panel up");
    SceneObject* panels = e->scene()->find("LevelPanels");
    ASSERT_NE(panels, nullptr);
    panels->get_component<ShipFeatures>()->HELP();
    e->run_for(1.0);
    check("with the help panel in");
}

INSTANTIATE_TEST_SUITE_P(Windows, HudClearOfControls,
                         ::testing::Values(Shape{"Wide16x9", {1280, 720}},
                                           Shape{"Square4x3", {960, 720}},
                                           Shape{"Cinema21x9", {1680, 720}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine

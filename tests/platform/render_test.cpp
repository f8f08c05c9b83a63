// What the scene hands the renderer: meshes, colours, HUD, camera maths,
// terrain, particles and trails, all checked headless.
#include <gtest/gtest.h>

#include <algorithm>

#include "atmosphere/sky_light.h"
#include "platform/physics/physics_components.h"
#include "platform/render/render_components.h"
#include "platform/ui/ui.h"
#include "support/test_engine.h"

namespace engine {
namespace {

using testing_support::load_inline_scene;
using testing_support::make_engine;

// Loads small JSON scenes into an engine without a window, lets some run for a few frames, and has
// build_render_frame turn the scene into a RenderFrame whose contents are compared with numbers
// worked out from the JSON. The tests share no engine, since each makes its own, but three of them
// share this farm scene. Those three pick meshes by position in the frame, which follows the
// object order here: Ground 0, Barn 1, Shed 2. Putting another drawn renderer among them shifts
// these indices.
constexpr const char* kFarmScene = R"({
  "objects": [
    { "name": "Cam", "position": [0, 4, -10], "rotation": [15, 0, 0],
      "components": [ { "type": "Camera", "fov": 50, "main": true } ] },
    { "name": "Ground", "scale": [40, 1, 40],
      "components": [ { "type": "MeshRenderer", "mesh": "plane", "material": "Grass" } ] },
    { "name": "Barn", "position": [0, 1, 0],
      "components": [ { "type": "MeshRenderer", "mesh": "box", "material": "BarnRed", "casts_shadow": false } ] },
    { "name": "Shed", "position": [3, 1, 0],
      "components": [ { "type": "MeshRenderer", "mesh": "box", "material": "BarnRed" } ] },
    { "name": "Hidden", "active": false,
      "components": [ { "type": "MeshRenderer", "material": "Grass" } ] },
    { "name": "SwitchedOff",
      "components": [ { "type": "MeshRenderer", "material": "Grass", "enabled": false } ] },
    { "name": "Canvas", "components": [ { "type": "ScreenRect", "stretch": true } ],
      "children": [
        { "name": "Panel", "components": [
            { "type": "ScreenRect", "anchor": [0, 1, 0], "pivot": [0, 1, 0], "size": [200, 40, 0] },
            { "type": "Image", "color": [0, 0, 1, 0.5] } ] },
        { "name": "Title", "components": [
            { "type": "ScreenRect", "anchor": [0.5, 0, 0], "pivot": [0.5, 0, 0], "size": [400, 60, 0] },
            { "type": "Label", "text": "任务完成", "color": [1, 1, 0, 1], "font_size": 40, "align": "center" } ] }
      ] }
  ]
})";

TEST(RenderFrame, HoldsLiveMeshesMaterialsCameraAndHud) {
    auto e = make_engine();
    std::string errors;
    ASSERT_TRUE(load_inline_scene(*e, "farm", kFarmScene, &errors)) << errors;
    e->frame();
    RenderFrame f;
    // The HUD rectangles are laid out in this size, so the pixel numbers below hold for 1280 by
    // 720 only.
    f.width = 1280, f.height = 720;
    build_render_frame(*e->scene(), f, 0.0f);

    ASSERT_EQ(f.meshes.size(), 3u)
        << "the inactive object and the switched-off renderer are not drawn";
    const auto& mats = e->content().materials();
    int barn = e->content().material_index("BarnRed");
    ASSERT_GE(barn, 0);
    EXPECT_EQ(f.meshes[0].mesh, MeshKind::Plane);
    EXPECT_EQ(f.meshes[1].mesh, MeshKind::Box);
    EXPECT_EQ(f.meshes[1].material, static_cast<std::uint32_t>(barn));
    // With no colour set on the renderer, its tint is the material's own colour.
    EXPECT_EQ(f.meshes[1].tint, mats[barn].color);
    EXPECT_FALSE(f.meshes[1].casts_shadow);
    EXPECT_TRUE(f.meshes[2].casts_shadow);
    // The index carried by a mesh must also be good for the frame's own material list, not just
    // for the content's.
    EXPECT_EQ(f.materials[f.meshes[1].material].name, "BarnRed");
    // glm matrices are indexed column first: [0][0] is the x scale, here the Ground's 40, and
    // [3][1] on the next line is the y of the translation, here the Barn's 1.
    EXPECT_FLOAT_EQ(f.meshes[0].model[0][0], 40.0f);
    EXPECT_FLOAT_EQ(f.meshes[1].model[3][1], 1.0f);

    EXPECT_FLOAT_EQ(f.camera.fov_degrees, 50.0f);
    EXPECT_NEAR(f.camera.position.y, 4.0f, 1e-5f);

    ASSERT_EQ(f.hud_quads.size(), 1u);
    // Anchor and pivot are both the bottom left corner and y grows downwards, so a panel 40 high
    // has its top edge at 720 - 40 = 680. Its right edge is at 0 + 200.
    EXPECT_FLOAT_EQ(f.hud_quads[0].min.y, 680.0f);
    EXPECT_FLOAT_EQ(f.hud_quads[0].max.x, 200.0f);
    EXPECT_FLOAT_EQ(f.hud_quads[0].color.a, 0.5f);
    ASSERT_EQ(f.hud_texts.size(), 1u);
    EXPECT_EQ(f.hud_texts[0].text, "任务完成");
    EXPECT_EQ(f.hud_texts[0].align, TextAlign::Center);
    EXPECT_FLOAT_EQ(f.hud_texts[0].size, 40.0f);
    // Anchored and pivoted at the middle of the top edge: 1280 / 2 - 400 / 2 = 440.
    EXPECT_FLOAT_EQ(f.hud_texts[0].min.x, 440.0f);
    EXPECT_LT(f.hud_quads[0].sort, f.hud_texts[0].sort) << "scene order is drawing order";

    // A faded label is drawn fainter.
    e->scene()->find("Title")->get_component<Label>()->set_alpha(0.25f);
    // Built into the same frame on purpose: one text afterwards, not two, shows that a build
    // replaces what the last one left.
    build_render_frame(*e->scene(), f, 0.0f);
    ASSERT_EQ(f.hud_texts.size(), 1u);
    EXPECT_FLOAT_EQ(f.hud_texts[0].color.a, 0.25f);
}

// A renderer's colour belongs to that renderer, not to the shared material. No engine frame is run
// here: build_render_frame reads the scene as it stands, so a colour set just before it shows at
// once.
TEST(RenderMaterial, ColourIsPerRendererAndResetBySetMaterial) {
    auto e = make_engine();
    ASSERT_TRUE(load_inline_scene(*e, "farm", kFarmScene));
    auto* barn = e->scene()->find("Barn")->get_component<MeshRenderer>();
    auto* shed = e->scene()->find("Shed")->get_component<MeshRenderer>();
    const Color red = e->content().materials()[barn->material.index].color;
    EXPECT_EQ(barn->color(), red);
    Color faded = red;
    faded.a = 0.3f;
    barn->set_color(faded);
    EXPECT_EQ(barn->color(), faded);
    EXPECT_EQ(shed->color(), red) << "the other renderer of the material keeps its colour";

    RenderFrame f;
    build_render_frame(*e->scene(), f, 0.0f);
    // Barn is mesh 1 and Shed mesh 2. They share BarnRed, so a fade written into the material
    // would show up in both.
    EXPECT_FLOAT_EQ(f.meshes[1].tint.a, 0.3f);
    EXPECT_FLOAT_EQ(f.meshes[2].tint.a, 1.0f);

    MaterialRef burnt{e->content().material_index("Burnt")};
    barn->set_material(burnt);
    // Changing the material drops the faded colour, alpha included, so code that wants to keep a
    // fade must set the colour again afterwards.
    EXPECT_EQ(barn->color(), e->content().materials()[burnt.index].color);
    barn->set_enabled(false);
    build_render_frame(*e->scene(), f, 0.0f);
    // Ground and Shed are left. A disabled renderer gives up its place in the list, so Shed is now
    // mesh 1.
    EXPECT_EQ(f.meshes.size(), 2u);
}

// Content cannot name such a mesh (the loader refuses it); code still may.
TEST(RenderMesh, UnknownMeshWarnsOnceNamingTheObjectAndDrawsABox) {
    auto e = make_engine();
    ASSERT_TRUE(load_inline_scene(*e, "odd", R"({"objects": []})"));
    SceneObject& odd = e->scene()->create_object("Odd Silo");
    // The mesh name is set before bring_into_being, so the component already has it when the
    // object comes alive.
    odd.add_component<MeshRenderer>().mesh = "pyramid";
    e->scene()->bring_into_being(odd);
    int warnings = 0;
    // Counted before the first build, so the warning has to come while the object is brought into
    // being and not from drawing it. One log line must hold both the object's name and the bad
    // mesh name.
    for (auto& l : e->log_lines())
        if (l.warning && l.text.find("Odd Silo") != std::string::npos &&
            l.text.find("pyramid") != std::string::npos)
            ++warnings;
    EXPECT_EQ(warnings, 1);
    RenderFrame f;
    build_render_frame(*e->scene(), f, 0.0f);
    ASSERT_EQ(f.meshes.size(), 1u);
    EXPECT_EQ(f.meshes[0].mesh, MeshKind::Box);
}

// The ground is drawn from the collider's own grid: same samples, same place,
// heights shared between frames and sampled again only when the hills change.
TEST(RenderTerrain, PatchCarriesTheCollidersGridAndFollowsItsHills) {
    auto e = make_engine();
    std::string errors;
    ASSERT_TRUE(load_inline_scene(*e, "hills", R"({"objects": [
        {"name": "Ground", "position": [5, -1, 3], "components": [
            {"type": "TerrainCollider", "size": 120, "resolution": 8, "hills": 4, "hill_length": 60, "seed": 3},
            {"type": "TerrainRenderer", "material": "Grass", "color": [0.5, 1, 1, 1]}]},
        {"name": "Bare", "components": [{"type": "TerrainRenderer", "material": "Grass"}]}]})",
                                  &errors))
        << errors;
    e->frame();
    RenderFrame f;
    build_render_frame(*e->scene(), f, 0.0f);
    // Two TerrainRenderers are loaded, but Bare has no collider to take a grid from.
    ASSERT_EQ(f.terrain.size(), 1u) << "a renderer without a collider draws nothing";
    int warnings = 0;
    for (auto& l : e->log_lines())
        if (l.warning && l.text.find("Bare") != std::string::npos &&
            l.text.find("TerrainCollider") != std::string::npos)
            ++warnings;
    // A frame has run and a render frame has been built by now, and the complaint about Bare must
    // still be there just once.
    EXPECT_EQ(warnings, 1);

    auto* collider = e->scene()->find("Ground")->get_component<TerrainCollider>();
    const HeightFieldShape grid = collider->height_grid();
    // The copy also keeps its hold on the heights, so the pointer comparison further down is made
    // against a grid that is still alive.
    const TerrainPatch p = f.terrain[0];  // a copy: the frame is rebuilt below
    // Resolution counts cells, and 8 cells need 9 samples along each side. The spacing is the size
    // over the cells: 120 / 8 = 15.
    EXPECT_EQ(p.rows, 9);
    EXPECT_EQ(p.columns, 9);
    EXPECT_EQ(p.rows, grid.rows);
    EXPECT_FLOAT_EQ(p.spacing.x, 15.0f);
    ASSERT_TRUE(p.heights);
    EXPECT_EQ(*p.heights, grid.heights);
    EXPECT_GT(*std::max_element(p.heights->begin(), p.heights->end()), 1.0f)
        << "hills, not a flat square";
    // Sample (row 2, column 5) at its world place matches the collider's height there.
    const Vec3 world = Vec3(p.model * Vec4(5 * 15.0f, (*p.heights)[2 * 9 + 5], 2 * 15.0f, 1.0f));
    // The grid starts at its corner, half the size away from the object: 5 - 60 + 5 * 15 = 20.
    // Along z it is 3 - 60 + 2 * 15 = -27. Heights are stored row by row, so row 2, column 5 is
    // element 2 * 9 + 5 = 23.
    EXPECT_NEAR(world.x, 5.0f - 60.0f + 75.0f, 1e-4f);
    EXPECT_NEAR(world.z, 3.0f - 60.0f + 30.0f, 1e-4f);
    // height_at is asked in coordinates measured from the collider's centre: 75 - 60 = 15 and 30 -
    // 60 = -30. The object's own height of -1 is added to its answer.
    EXPECT_NEAR(world.y, -1.0f + collider->height_at(15.0f, -30.0f), 1e-4f);
    const int grass = e->content().material_index("Grass");
    EXPECT_EQ(p.material, static_cast<std::uint32_t>(grass));
    // The renderer's colour multiplies the material's: a red of 0.5 halves the red of Grass.
    EXPECT_FLOAT_EQ(p.tint.r, 0.5f * e->content().materials()[grass].color.r);

    // The next frame shares the same heights; new hills give a new version.
    build_render_frame(*e->scene(), f, 0.0f);
    // The pointers are compared, not the numbers: an unchanged terrain must hand out the very same
    // grid, not an equal copy.
    EXPECT_EQ(f.terrain[0].heights.get(), p.heights.get());
    const auto version = f.terrain[0].version;
    // The field is written directly, with no call to announce the change, so the next build has to
    // notice it by itself.
    collider->hills = 2;
    build_render_frame(*e->scene(), f, 0.0f);
    // Whoever keeps something made from the heights can tell by the version that it is out of
    // date, without comparing the samples.
    EXPECT_NE(f.terrain[0].version, version);
    EXPECT_EQ(*f.terrain[0].heights, collider->height_grid().heights);
}

TEST(RenderInterpolation, DrawsBetweenTheLastTwoPhysicsPoses) {
    auto e = make_engine();
    ASSERT_TRUE(load_inline_scene(*e, "farm", kFarmScene));
    RenderFrame f;
    build_render_frame(*e->scene(), f, 0.0f);
    SceneObject* barn = e->scene()->find("Barn");
    RenderSystem& rs = e->scene()->system<RenderSystem>();
    barn->set_position({0, 1, 0});
    // The step is called by hand, so the two recorded poses are exactly the ones set here, x = 0
    // and then x = 2.
    rs.physics_step(0.02f);
    barn->set_position({2, 1, 0});
    rs.physics_step(0.02f);
    build_render_frame(*e->scene(), f, 0.25f);
    // A quarter of the way from 0 to 2 is 0.5.
    EXPECT_NEAR(f.meshes[1].model[3][0], 0.5f, 1e-5f);
    // Moved since the step (frame code): drawn where it is.
    barn->set_position({5, 1, 0});
    build_render_frame(*e->scene(), f, 0.25f);
    // x = 5 is not the pose the last step recorded, so no blending is done. Blending the recorded
    // poses would still give 0.5 and make the object lag behind the code that moved it.
    EXPECT_NEAR(f.meshes[1].model[3][0], 5.0f, 1e-5f);
    // Resting: exactly its matrix.
    rs.physics_step(0.02f);
    // The second step is needed: after one, the recorded poses are 2 and 5, and a quarter of the
    // way between them is 2.75. After two, both are 5.
    rs.physics_step(0.02f);
    build_render_frame(*e->scene(), f, 0.25f);
    EXPECT_NEAR(f.meshes[1].model[3][0], 5.0f, 1e-5f);
}

// The main flag wins over scene order, but an inactive object or a disabled camera does not count,
// flagged or not. Each change below takes the current winner away.
TEST(RenderCamera, MainCameraPicksTheFlaggedOneElseTheFirst) {
    auto e = make_engine();
    ASSERT_TRUE(load_inline_scene(*e, "cams", R"({"objects": [
        {"name": "A", "components": [{"type": "Camera"}]},
        {"name": "B", "components": [{"type": "Camera", "main": true}]}]})"));
    ASSERT_TRUE(main_camera(*e->scene()));
    EXPECT_EQ(main_camera(*e->scene())->object().name(), "B");
    e->scene()->find("B")->set_active(false);
    EXPECT_EQ(main_camera(*e->scene())->object().name(), "A");
    e->scene()->find("A")->get_component<Camera>()->set_enabled(false);
    // With no usable camera the answer is null, so callers must check it before use.
    EXPECT_EQ(main_camera(*e->scene()), nullptr);
}

// Checks that screen_ray and world_to_screen are each other's inverse, from a plain pose, a tilted
// one and one that also rolls, with narrow and wide views.
TEST(RenderCamera, ScreenRayAndWorldToScreenAgree) {
    struct Case {
        Vec3 position, euler;
        float fov;
    };
    const Case cases[] = {{{0, 0, 0}, {0, 0, 0}, 60},
                          {{3, 10, -20}, {30, 45, 0}, 40},
                          {{-5, 2, 7}, {-10, 200, 5}, 90}};
    const Vec2 screen(1280, 720);
    for (const Case& c : cases) {
        auto e = make_engine();
        ASSERT_TRUE(load_inline_scene(
            *e, "cam", R"({"objects": [{"name": "Cam", "components": [{"type": "Camera"}]}]})"));
        SceneObject* o = e->scene()->find("Cam");
        o->set_pose(c.position, euler_degrees(c.euler));
        auto* cam = o->get_component<Camera>();
        cam->fov = c.fov;

        Camera::Ray centre = cam->screen_ray(screen * 0.5f, screen);
        EXPECT_NEAR(glm::dot(centre.direction, o->forward()), 1.0f, 1e-5f);
        // The ray starts on the near plane, not at the camera's position. For the centre pixel
        // that is straight ahead by the near distance.
        EXPECT_NEAR(glm::length(centre.origin - (c.position + o->forward() * cam->near)), 0.0f,
                    1e-4f);

        // Right of centre is to the camera's right, above is up.
        Camera::Ray right = cam->screen_ray({1200, 360}, screen);
        EXPECT_GT(glm::dot(right.direction, o->right()), 0.1f);
        // Pixel y grows downwards, so y = 20 lies above the centre at 360.
        Camera::Ray top = cam->screen_ray({640, 20}, screen);
        EXPECT_GT(glm::dot(top.direction, o->up()), 0.1f);
        // The top edge of the screen is fov/2 above forward.
        Camera::Ray edge = cam->screen_ray({640, 0}, screen);
        // This fixes the field of view as the vertical one: with fov 60 the middle of the top edge
        // lies 30 degrees above forward. A horizontal field of view would fail here, as the screen
        // is wider than it is high.
        EXPECT_NEAR(glm::degrees(std::acos(glm::dot(edge.direction, o->forward()))), c.fov / 2,
                    1e-2f);

        for (Vec2 px : {Vec2(0, 0), Vec2(100, 600), Vec2(1279, 719), Vec2(640, 360)}) {
            Camera::Ray r = cam->screen_ray(px, screen);
            Vec2 back;
            // The distance of 37 is arbitrary: a point anywhere along the ray in view must land on
            // the pixel the ray came from. The pixels include a corner and the last one, 1279 by
            // 719.
            ASSERT_TRUE(cam->world_to_screen(r.origin + r.direction * 37.0f, screen, back));
            EXPECT_NEAR(back.x, px.x, 1e-2f);
            EXPECT_NEAR(back.y, px.y, 1e-2f);
        }
        Vec2 dummy;
        // A point behind the camera would also divide out to some pixel, so the return value has
        // to be checked before the pixel is used.
        EXPECT_FALSE(cam->world_to_screen(c.position - o->forward() * 5.0f, screen, dummy))
            << "behind the camera";
    }
}

// The half turn about x points the emitter down. The lifetime of 10 s and the cap of 5000 lie far
// beyond what the runs below reach, so neither deaths nor the cap disturb the counts.
constexpr const char* kRainScene = R"({"objects": [
    {"name": "Rain", "position": [0, 20, 0], "rotation": [180, 0, 0], "components": [
        {"type": "ParticleEmitter", "rate": 50, "lifetime": 10, "speed": 5, "spread": 10,
         "shape_radius": 8, "gravity": 1, "max_particles": 5000}]}]})";

// Each call makes a new engine, so runs share nothing but the seed passed in. The particles are
// returned by value because the engine that holds them is gone when the function ends.
std::vector<Particle> rain_after(std::uint64_t seed, double seconds, std::int64_t& emitted) {
    auto e = make_engine(seed);
    // EXPECT and not ASSERT, because a failing ASSERT returns without a value and this function
    // has one to return.
    EXPECT_TRUE(load_inline_scene(*e, "rain", kRainScene));
    testing_support::run_seconds(*e, seconds);
    auto* em = e->scene()->find("Rain")->get_component<ParticleEmitter>();
    emitted = em->emitted();
    RenderFrame f;
    build_render_frame(*e->scene(), f, 0.0f);
    // Without streaks, each live particle becomes one billboard.
    EXPECT_EQ(f.billboards.size(), em->live_particles());
    return em->particles();
}

TEST(RenderParticles, ConstantRateEmitsRateTimesTimeAndRepeatsWithTheSeed) {
    std::int64_t n1 = 0, n2 = 0, n3 = 0;
    auto a = rain_after(7, 2.0, n1);
    auto b = rain_after(7, 2.0, n2);
    auto c = rain_after(8, 2.0, n3);
    // 50 a second for 2 s is 100, with a little room for where the frames fall.
    EXPECT_NEAR(static_cast<double>(n1), 100.0, 2.0);
    EXPECT_EQ(a.size(), static_cast<std::size_t>(n1)) << "lifetime 10 s: nothing has died yet";
    ASSERT_EQ(a.size(), b.size());
    // Compared exactly, without a tolerance: the same seed must repeat the same rain to the last
    // bit.
    for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].position, b[i].position);
    ASSERT_FALSE(c.empty());
    EXPECT_NE(a[0].position, c[0].position) << "another seed, another rain";
    // Falling: the emitter points down and gravity pulls.
    EXPECT_LT(a[0].position.y, 20.0f);
    // The particles start at speed 5 in a cone around straight down, so going faster than 5
    // downwards takes gravity.
    EXPECT_LT(a[0].velocity.y, -5.0f);

    // Rate changes take effect; rate 0 stops new particles.
    auto e = make_engine();
    ASSERT_TRUE(load_inline_scene(*e, "rain", kRainScene));
    auto* em = e->scene()->find("Rain")->get_component<ParticleEmitter>();
    // Set before the first frame, so nothing at all has been emitted when the count is read.
    em->set_rate(0);
    testing_support::run_seconds(*e, 1.0);
    EXPECT_EQ(em->emitted(), 0);
    em->set_rate(200);
    testing_support::run_seconds(*e, 0.5);
    // 200 a second for half a second is 100. The second spent at rate 0 must leave no backlog that
    // bursts out now.
    EXPECT_NEAR(static_cast<double>(em->emitted()), 100.0, 4.0);
}

// Particles live 1 s and emission stops at 0.5 s, so the last ones die at about 1.5 s. The checks
// fall on either side of that, at 1.25 s and at 1.75 s.
TEST(RenderParticles, StoppedEmitterRemovesItsObjectAfterTheLastParticleDies) {
    auto e = make_engine();
    ASSERT_TRUE(load_inline_scene(*e, "smoke", R"({"objects": [
        {"name": "Stack"},
        {"name": "Smoke", "components": [
            {"type": "ParticleEmitter", "rate": 40, "burst": 5, "lifetime": 1.0, "max_particles": 100}]}]})"));
    SceneObject* smoke = e->scene()->find("Smoke");
    auto* em = smoke->get_component<ParticleEmitter>();
    testing_support::run_seconds(*e, 0.5);
    // The burst of 5 and half a second at 40 make about 25.
    EXPECT_GT(em->live_particles(), 20u);
    em->set_max_emission(0);
    em->set_remove_when_finished(true);
    std::int64_t emitted = em->emitted();
    testing_support::run_seconds(*e, 0.75);
    ASSERT_NE(e->scene()->find("Smoke"), nullptr) << "particles still alive";
    EXPECT_EQ(em->emitted(), emitted) << "no new particles once the maximum emission is 0";
    EXPECT_GT(em->live_particles(), 0u);
    testing_support::run_seconds(*e, 0.5);
    // Looked up by name again, because the smoke and em pointers must not be used once the object
    // has been removed.
    EXPECT_EQ(e->scene()->find("Smoke"), nullptr) << "removed once its last particle died";
    EXPECT_NE(e->scene()->find("Stack"), nullptr);
}

TEST(RenderTrail, RibbonFollowsTheObjectAndAutodestructsOnceFaded) {
    auto e = make_engine();
    ASSERT_TRUE(load_inline_scene(*e, "trail", R"({"objects": [
        {"name": "Rocket", "components": [
            {"type": "TrailRenderer", "time": 0.5, "width": 0.4, "width_end": 0, "autodestruct": true}]}]})"));
    SceneObject* rocket = e->scene()->find("Rocket");
    for (int i = 0; i < 30; ++i) {
        // Moved before each frame, so every frame finds the rocket at a new place. z only grows,
        // which lets the order of the points be read from it below.
        rocket->set_position({0, 0, 0.5f * static_cast<float>(i)});
        e->frame();
    }
    RenderFrame f;
    build_render_frame(*e->scene(), f, 0.0f);
    ASSERT_EQ(f.ribbons.size(), 1u);
    const Ribbon& r = f.ribbons[0];
    EXPECT_GT(r.points.size(), 20u);
    EXPECT_LE(r.points.size(), 32u) << "only the last 0.5 s";
    EXPECT_EQ(r.points.size(), r.widths.size());
    EXPECT_LT(r.points.front().z, r.points.back().z) << "oldest first";
    // width_end belongs to the oldest point, so the ribbon widens from 0 at the tail towards 0.4
    // at the rocket.
    EXPECT_LT(r.widths.front(), r.widths.back());

    // The points last 0.5 s. After 0.3 s some are left and the object must stay, and after 0.7 s
    // none are and autodestruct has removed it.
    rocket->get_component<TrailRenderer>()->set_emitting(false);
    testing_support::run_seconds(*e, 0.3);
    EXPECT_NE(e->scene()->find("Rocket"), nullptr) << "still fading";
    testing_support::run_seconds(*e, 0.4);
    EXPECT_EQ(e->scene()->find("Rocket"), nullptr);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST(RenderHud, PicturesAreTintedAndADimTintGreysThemOut) {
    auto e = make_engine();
    std::string errors;
    ASSERT_TRUE(load_inline_scene(*e, "tiles", R"({"objects": [
        {"name": "Lit", "components": [{"type": "ScreenRect"}, {"type": "Image", "texture": "LEVEL1", "desaturate": true}]},
        {"name": "Locked", "components": [{"type": "ScreenRect"},
            {"type": "Image", "texture": "LEVEL1", "desaturate": true, "color": [0.35, 0.35, 0.38, 1]}]},
        {"name": "Text", "components": [{"type": "ScreenRect"}, {"type": "Label", "text": "EF2: 0", "shadow": [0, 0, 0, 0.8]}]}
      ]})",
                                  &errors))
        << errors;
    // Content cannot name a picture that is not there (the loader refuses
    // it); code still may.
    SceneObject& missing = e->scene()->create_object("Missing");
    missing.add_component<ScreenRect>();
    // Set before bring_into_being, as with the unknown mesh above, so the component starts out
    // with the bad name.
    missing.add_component<Image>().texture = "NoSuchPicture";
    e->scene()->bring_into_being(missing);
    e->frame();
    RenderFrame f;
    build_render_frame(*e->scene(), f, 0.0f);
    // Three Images in object order: Lit, Locked, and Missing, which was created last. The Label
    // goes to the texts instead.
    ASSERT_EQ(f.hud_quads.size(), 3u);
    EXPECT_NE(f.hud_quads[0].texture.find("content/images/LEVEL1.png"), std::string::npos);
    // Lit asks for desaturate too, but its tint is plain white, so it stays in full colour. It
    // takes a dim tint as well to turn a picture grey.
    EXPECT_FLOAT_EQ(f.hud_quads[0].saturation, 1.0f);
    EXPECT_EQ(f.hud_quads[0].color, (Color{1, 1, 1, 1}));
    EXPECT_FLOAT_EQ(f.hud_quads[1].saturation, 0.0f) << "locked: grey";
    // The authored red is 0.35, so the tint is raised when the picture is greyed. Multiplying by
    // 0.35 as well would leave it too dark to make out.
    EXPECT_GT(f.hud_quads[1].color.r, 0.5f) << "greyed, not darkened to black";
    EXPECT_TRUE(f.hud_quads[2].texture.empty()) << "a missing picture draws its colour";
    int warnings = 0;
    for (const LogLine& l : e->log_lines())
        warnings +=
            l.warning && l.text.find("content/images/NoSuchPicture.png") != std::string::npos;
    EXPECT_EQ(warnings, 1);
    ASSERT_EQ(f.hud_texts.size(), 1u);
    EXPECT_FLOAT_EQ(f.hud_texts[0].shadow.a, 0.8f);
}

TEST(RenderEnvironment, TheWeatherHookDarkensWhatTheSceneSet) {
    auto e = make_engine();
    std::string errors;
    ASSERT_TRUE(load_inline_scene(*e, "sky",
                                  R"({"environment": {"cloud_cover": 0.3, "wind": [4, -2]},
        "objects": [{"name": "Cam", "components": [{"type": "Camera"}]}]})",
                                  &errors))
        << errors;
    const Environment& authored = e->scene()->authored_environment();
    EXPECT_FLOAT_EQ(authored.cloud_cover, 0.3f);
    EXPECT_EQ(authored.wind, Vec2(4, -2));
    // The rain is worked out from the authored environment, not from the current one, so applying
    // it again does not darken an already darkened sky.
    e->scene()->set_environment(atmosphere::under_rain(authored, 0.8f));
    e->frame();
    RenderFrame f;
    build_render_frame(*e->scene(), f, 0.0f);
    // The sum of the channels serves as a rough brightness, enough to tell darker from lighter.
    const auto light = [](const Color& c) { return c.r + c.g + c.b; };
    EXPECT_LT(light(f.environment.sun_color), light(authored.sun_color) * 0.6f);
    EXPECT_LT(light(f.environment.sky_top), light(authored.sky_top));
    EXPECT_GT(f.environment.cloud_cover, 0.8f);
    EXPECT_LT(f.environment.fog_end, authored.fog_end);
    EXPECT_FLOAT_EQ(e->scene()->authored_environment().cloud_cover, 0.3f)
        << "the scene's own stays";
    const Environment clear = atmosphere::under_rain(authored, 0.0f);
    // Compared exactly: with no rain the sun must come back unchanged, not merely close.
    EXPECT_EQ(clear.sun_color, authored.sun_color);
}

}  // namespace
}  // namespace engine

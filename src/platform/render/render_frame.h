// What one drawn frame holds, independent of any graphics API: the scene's
// meshes, particles, trails and HUD as plain data. The scene fills it; a
// backend (OpenGL in the window build) draws it. Headless runs can fill it too,
// so tests can see what would be drawn.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math.h"

namespace engine {

// Our primitive shapes, all unit-sized and centred on the origin unless noted:
// box 1x1x1; cylinder and cone of radius 0.5 and height 1 along +Y; sphere of
// diameter 1; plane 1x1 in XZ facing +Y; quad 1x1 in XY facing -Z; prism a roof
// of base 1x1 with its ridge along Z at height 0.5 above its base at -0.5.
enum class MeshKind : std::uint8_t { Box, Cylinder, Cone, Sphere, Plane, Quad, Prism, Count };

const char* mesh_kind_name(MeshKind kind);
bool parse_mesh_kind(const std::string& name, MeshKind& out);

// How a material is drawn.
enum class BlendMode : std::uint8_t { Opaque, Transparent, Additive };

struct MaterialDesc {
    std::string name;
    Color color;
    BlendMode blend = BlendMode::Opaque;
    bool lit = true;        // false: colour only, no sun or shadow (glowing windows, sky props)
    float emissive = 0.0f;  // 0..1 how much the colour glows regardless of light
};

struct MeshInstance {
    MeshKind mesh = MeshKind::Box;
    std::uint32_t material = 0;  // index into RenderFrame::materials
    Mat4 model{1.0f};            // world matrix, already interpolated
    Color tint;                  // material colour as it is now (materials can be faded)
    bool casts_shadow = true;
};

// A height-field ground, drawn lit with shadows and fog. Sample (row r,
// column c) sits at (c * spacing.x, heights[r * columns + c], r * spacing.y)
// in the patch's own space, `model` places it in the world. The heights are
// shared with the renderer component, so a frame does not copy them; a backend
// may keep what it built from them as long as `id` and `version` stay the same.
struct TerrainPatch {
    std::uint64_t id = 0;       // the drawing object, unique within the scene
    std::uint64_t version = 0;  // changes whenever the heights change
    Mat4 model{1.0f};
    int rows = 0, columns = 0;
    Vec2 spacing{1, 1};
    std::shared_ptr<const std::vector<float>> heights;  // rows * columns, row-major
    std::uint32_t material = 0;                         // index into RenderFrame::materials
    Color tint;
    bool casts_shadow = true;
};

// How a billboard is drawn: a particle's soft disc, a puff of cloud or dust
// (a lit, cloudy-edged ball: funnels, cloud masses), a flat chunk of debris,
// or a swirl: a disc of cloud lying flat (not facing the camera), its bands
// winding into a dark eye and turned by the rotation, for the storm seen
// from above.
enum class BillboardStyle : std::uint8_t { Disc, Puff, Chunk, Swirl };

struct Billboard {
    Vec3 position;
    float size = 0.1f;  // width; a swirl's diameter
    float rotation_degrees = 0.0f;
    Color color;
    BillboardStyle style = BillboardStyle::Disc;
    std::uint8_t variant = 0;  // which of the puff and chunk shapes (0..3)
    // A swirl is thinned within `clear_radius` of the stretch from `clear_from`
    // to `clear_to`, all on its own plane in half-sizes from its centre (x, z).
    Vec2 clear_from{0}, clear_to{0};
    float clear_radius = 0.0f;
};

// A soft round shade on the ground under a cloud: the sunlight inside
// `radius` metres (measured flat) of `centre` drops by up to `strength`
// (0..1), fading out towards the rim.
struct GroundShade {
    Vec3 centre;
    float radius = 10.0f;
    float strength = 0.5f;
};

struct Ribbon {
    std::vector<Vec3> points;   // oldest first
    std::vector<float> widths;  // one per point
    Color color;
};

// A particle drawn as a thin streak from `tail` to `head`, facing the camera:
// rain, stretched along the way it falls. Fades towards the tail.
struct Streak {
    Vec3 head, tail;
    float width = 0.05f;
    Color color;
};

struct CameraView {
    Vec3 position;
    Quat rotation = Quat(1, 0, 0, 0);
    float fov_degrees = 60.0f;  // vertical
    float near_plane = 0.3f;
    float far_plane = 1000.0f;
    float extra_reach = 0.0f;  // metres the fog and the shadows reach further (a pulled-back view)
};

// The light and the sky of a scene: the sun, the sky's gradient with the sun
// in it, a layer of clouds that drift with the wind and shade the ground, and
// fog. A scene file sets it; components may change it while the scene runs
// (Scene::set_environment), e.g. the weather darkening it under rain.
struct Environment {
    Vec3 sun_direction = glm::normalize(Vec3(-0.4f, -1.0f, 0.3f));  // direction light travels
    Color sun_color{1.0f, 0.96f, 0.88f, 1.0f};
    Color ambient{0.35f, 0.38f, 0.45f, 1.0f};
    Color sky_top{0.30f, 0.50f, 0.85f, 1.0f};
    Color sky_horizon{0.75f, 0.85f, 0.95f, 1.0f};
    Color fog_color{0.75f, 0.82f, 0.90f, 1.0f};
    float fog_start = 150.0f;
    float fog_end = 600.0f;
    float sun_size = 1.0f;      // the sun disc's size, 1 is its usual size, 0 hides it
    float cloud_cover = 0.35f;  // share of the sky under cloud, 0..1
    Color cloud_color{1.0f, 1.0f, 1.0f, 1.0f};      // sunlit tops
    Color cloud_shadow{0.55f, 0.58f, 0.65f, 1.0f};  // undersides
    float cloud_height = 250.0f;                    // metres above the ground
    float cloud_shade = 0.35f;  // how much sunlight a cloud's shadow takes from the ground, 0..1
    Vec2 wind{6.0f, 2.0f};      // the clouds' drift, metres per second along x and z
};

// HUD, in screen pixels with (0,0) at the top-left corner.
struct HudQuad {
    Vec2 min, max;
    Color color;
    int sort = 0;          // drawn in ascending order
    std::string texture;   // a PNG file drawn tinted by `color`; empty: a plain quad
    float saturation = 1;  // 1 keeps the picture's colours, 0 draws it grey
};

enum class TextAlign : std::uint8_t { Left, Center, Right };

struct HudText {
    std::string text;    // UTF-8; '\n' breaks lines
    Vec2 min, max;       // the label's rectangle
    float size = 24.0f;  // pixel height of a line
    Color color;
    TextAlign align = TextAlign::Left;
    int sort = 0;
    Color shadow{0, 0, 0, 0};  // a soft shadow under the glyphs; alpha 0: none
};

struct RenderFrame {
    int width = 1280, height = 720;  // drawable size in pixels
    double time = 0;                 // game seconds: clouds drift with it
    CameraView camera;
    Environment environment;
    std::vector<MaterialDesc> materials;
    std::vector<MeshInstance> meshes;
    std::vector<TerrainPatch> terrain;
    std::vector<Billboard> billboards;
    std::vector<GroundShade> ground_shades;  // the nearest few are drawn
    std::vector<Ribbon> ribbons;
    std::vector<HudQuad> hud_quads;
    std::vector<HudText> hud_texts;
    std::vector<Streak> streaks;             // drawn after the particles, before the HUD
    std::vector<std::string> overlay_lines;  // the frame-time overlay, drawn last when not empty
};

}  // namespace engine

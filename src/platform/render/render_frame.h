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
    bool lit = true;         // false: colour only, no sun or shadow (glowing windows, sky props)
    float emissive = 0.0f;   // 0..1 how much the colour glows regardless of light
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
    std::uint32_t material = 0;  // index into RenderFrame::materials
    Color tint;
    bool casts_shadow = true;
};

struct Billboard {
    Vec3 position;
    float size = 0.1f;
    float rotation_degrees = 0.0f;
    Color color;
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
};

struct Environment {
    Vec3 sun_direction = glm::normalize(Vec3(-0.4f, -1.0f, 0.3f));  // direction light travels
    Color sun_color{1.0f, 0.96f, 0.88f, 1.0f};
    Color ambient{0.35f, 0.38f, 0.45f, 1.0f};
    Color sky_top{0.30f, 0.50f, 0.85f, 1.0f};
    Color sky_horizon{0.75f, 0.85f, 0.95f, 1.0f};
    Color fog_color{0.75f, 0.82f, 0.90f, 1.0f};
    float fog_start = 150.0f;
    float fog_end = 600.0f;
};

// HUD, in screen pixels with (0,0) at the top-left corner.
struct HudQuad {
    Vec2 min, max;
    Color color;
    int sort = 0;  // drawn in ascending order
};

enum class TextAlign : std::uint8_t { Left, Center, Right };

struct HudText {
    std::string text;  // UTF-8; '\n' breaks lines
    Vec2 min, max;     // the label's rectangle
    float size = 24.0f;  // pixel height of a line
    Color color;
    TextAlign align = TextAlign::Left;
    int sort = 0;
};

struct RenderFrame {
    int width = 1280, height = 720;  // drawable size in pixels
    CameraView camera;
    Environment environment;
    std::vector<MaterialDesc> materials;
    std::vector<MeshInstance> meshes;
    std::vector<TerrainPatch> terrain;
    std::vector<Billboard> billboards;
    std::vector<Ribbon> ribbons;
    std::vector<HudQuad> hud_quads;
    std::vector<HudText> hud_texts;
    std::vector<Streak> streaks;  // drawn after the particles, before the HUD
    std::vector<std::string> overlay_lines;  // the frame-time overlay, drawn last when not empty
};

}  // namespace engine

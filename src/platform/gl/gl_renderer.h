// Draws a RenderFrame with OpenGL 3.3 core: sun-lit meshes and terrain with
// soft shadows, cloud shade and fog, the sky with its sun and clouds,
// particles, puffs and trails, then the HUD and the frame-time overlay.
// The world is drawn into an offscreen framebuffer, at a fraction of the
// screen's pixels when asked (software GL pays per pixel), scaled up, and the
// HUD drawn over it at the full size, so text stays sharp; the result is
// blitted to the window, so screenshots read the same with or without a display.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/font_file.h"
#include "platform/render/glyph_atlas.h"
#include "platform/render/render_frame.h"
#include "platform/settings.h"

namespace engine {

namespace gl_detail {
struct Batch;
}
class StreakPass;

struct RendererOptions {
    std::vector<FontChoice> fonts =
        default_fonts();       // tried in order (--font, then project.json's "fonts")
    std::string preload_text;  // characters the content uses, rasterised at start
    // The player's render quality setting ("Quality" in the store): how much
    // the renderer may spend. quality_options() sets the fields below from it.
    RenderQuality quality = RenderQuality::Medium;
    int shadow_map_size = 1024;
    float shadow_distance = 150.0f;  // how far from the camera the ground shows shadows
    float render_scale = 0.7f;  // the world's share of the screen's width and height, 0.25 to 1
    bool soft_shadows = false;  // four shadow taps a pixel instead of one
    // The shadow map is drawn every this many frames, the frames between
    // reading the last one (what casts moves little in a frame's time). Above
    // 1, a regular redraw goes after the world, for the frames that follow.
    int shadow_interval = 1;
    int msaa_samples = 0;  // 0: no multisampling
    // Reads a picture's file (the HUD's images); false with `why` when it
    // cannot. Unset: straight from disk.
    std::function<bool(const std::string& file, std::string& bytes, std::string& why)> read_file;
    // The world's edges smoothed as it is copied to the screen (a filter over
    // its picture, far cheaper on software GL than multisampling); only
    // without multisampling.
    bool antialias = false;
    bool instancing = true;    // false: one draw call per mesh (benchmark comparison)
    bool time_passes = false;  // waits for the GPU after each pass to time it (benchmarks)
    // true: each frame is put together in a target of its own and copied to
    // the window, so read_pixels() and save_png() read it after the buffer
    // swap (screenshots, tests). false: the world is scaled straight into the
    // window's back buffer and the HUD drawn there, saving a full-screen
    // copy; the frame can then be read only before the swap.
    bool keep_frame = true;
};

// What a render quality costs: the world drawn at render_scale(q) of the
// window's width and height (the HUD staying sharp), a shadow map of 512,
// 1024 or 2048 texels, soft-edged at High and drawn every frame there, every
// second frame below; the world's edges smoothed at High.
RendererOptions quality_options(RenderQuality q, RendererOptions base = {});
// "low", "medium" or "high".
bool parse_render_quality(const std::string& name, RenderQuality& out);

// Counted afresh each frame.
struct RenderStats {
    int draw_calls = 0;  // every draw call of the frame, shadow pass and HUD included
    int shadow_draw_calls = 0;
    int batches = 0;          // (mesh, material) runs in the main pass
    int instances = 0;        // meshes drawn in the main pass
    int terrain_patches = 0;  // terrain patches drawn in the main pass
    int shadow_instances = 0;
    bool shadow_map_drawn = false;   // this frame drew the shadow map (else it read the last one)
    long long triangles = 0;         // mesh and terrain triangles of the main pass
    long long shadow_triangles = 0;  // the same in the shadow map
    int billboards = 0;
    float billboard_fill =
        0;  // the billboards' area on screen, in screens (how often each pixel is drawn over)
    int ribbon_triangles = 0;
    int hud_quads = 0;                      // solid quads plus glyphs
    int ground_shades = 0;                  // cloud shades drawn on the ground
    int world_width = 0, world_height = 0;  // pixels the world was drawn at
    // With RendererOptions::time_passes: milliseconds of each pass, GPU work included.
    enum Pass {
        Shadows,
        Opaque,
        Sky,
        Blended,
        Billboards,
        Upscale,
        Hud,
        PassCount
    };  // Shadows: with the shade map
    double pass_ms[PassCount] = {};
    double pass_cpu_ms[PassCount] =
        {};  // the process's CPU time in each, every rasteriser thread counted
};

class GlRenderer {
  public:
    // Needs the window's GL context current. Null with `error` set when a
    // shader does not build. A missing font is a warning: text is then skipped.
    static std::unique_ptr<GlRenderer> create(const RendererOptions& options, std::string& error);
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Renders the frame into the offscreen target (frame.width x frame.height)
    // and blits it to the default framebuffer at the output size. Software GL
    // rasterises the world on its own threads once it is sent; `meanwhile`
    // (when given) runs on this thread then, before the world is scaled up and
    // the HUD drawn over it, so the CPU work of the next frame overlaps it. It
    // must not make GL calls.
    void draw(const RenderFrame& frame, const std::function<void()>& meanwhile = {});
    // Drawn over the HUD into the frame's full-size picture (a tool's panels:
    // the level editor's), so screenshots hold it too.
    std::function<void(int width, int height)> over_hud;
    void set_output_size(int width, int height) { output_w_ = width, output_h_ = height; }
    // The render quality, changed between frames (the settings panel): render
    // scale, shadow map and shadow softness follow it.
    void set_quality(RenderQuality q);
    RenderQuality quality() const { return options_.quality; }
    const RendererOptions& options() const { return options_; }
    void set_instancing(bool on) { options_.instancing = on; }
    bool instancing() const { return options_.instancing; }
    const RenderStats& stats() const { return stats_; }
    // Waits until the GPU has finished (benchmarks time whole frames).
    void finish();
    // Memory is short (a phone's warning): the ground's meshes and the HUD's
    // pictures are let go, to be made again when a frame needs them. Returns
    // how many were let go.
    int free_caches();
    // How many of those the renderer holds now.
    int cached_count() const;

    // RGBA8 of the last frame, top row first.
    std::vector<std::uint8_t> read_pixels(int& width, int& height) const;
    bool save_png(const std::string& path, std::string& error) const;

    GlyphAtlas& glyph_atlas() { return atlas_; }
    // Which fonts did not load, and what text is drawn with instead (or that
    // it is not drawn); "" when the first font loaded.
    const std::string& font_warning() const { return font_warning_; }

  private:
    struct Impl;
    explicit GlRenderer(const RendererOptions& options);
    bool init(std::string& error);
    bool make_shadow_map(int size, std::string& error);
    void make_noise_textures();
    void ensure_targets(int width, int height);
    void fit_shadow_box(const RenderFrame& frame);
    void sort_meshes(const RenderFrame& frame);
    void set_world_uniforms(unsigned program, const RenderFrame& frame);
    void set_cloud_layer(unsigned program, const RenderFrame& frame, float shade);
    bool make_shade_map(std::string& error);
    void draw_shade_map(const RenderFrame& frame);
    // The world's colour buffer into the full-size one the HUD is drawn on.
    void upscale_world();
    void present();
    // Builds the vertex buffers of new or changed terrain patches, frees the gone ones.
    void sync_terrain(const RenderFrame& frame);
    enum class TerrainPass { Shadow, Lit };
    void draw_terrain(const RenderFrame& frame, TerrainPass pass);
    void draw_depth_batches(const std::vector<gl_detail::Batch>& batches);
    void draw_shadows(const RenderFrame& frame);
    void draw_sky(const RenderFrame& frame);
    void draw_meshes(const RenderFrame& frame, bool blended);
    void draw_billboards(const RenderFrame& frame);
    void draw_ribbons(const RenderFrame& frame);
    void draw_hud(const RenderFrame& frame);

    RendererOptions options_;
    std::unique_ptr<Impl> impl_;
    std::unique_ptr<StreakPass> streaks_;  // rain
    GlyphAtlas atlas_;
    std::string font_warning_;
    RenderStats stats_;
    int output_w_ = 0, output_h_ = 0;
};

}  // namespace engine

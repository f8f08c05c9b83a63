// Draws a RenderFrame with OpenGL 3.3 core: sky, sun-lit meshes and terrain
// with soft shadows and fog, particles, trails, then the HUD and the
// frame-time overlay.
// Everything is drawn into an offscreen framebuffer and blitted to the window,
// so screenshots read the same with or without a display.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/glyph_atlas.h"
#include "platform/render/render_frame.h"
#include "platform/settings.h"

namespace engine {

class StreakPass;

struct RendererOptions {
    std::vector<FontChoice> fonts = default_fonts();  // tried in order (project.json's "fonts")
    std::string preload_text;  // characters the content uses, rasterised at start
    int shadow_map_size = 2048;
    float shadow_radius = 60.0f;  // half-size of the shadowed area around the camera's focus
    int msaa_samples = 0;         // 0: no multisampling
    bool instancing = true;       // false: one draw call per mesh (benchmark comparison)
    // The player's render quality setting ("Quality" in the store): how much
    // the renderer may spend; render_scale(quality) is the share of the
    // window's pixels the 3D view may be drawn at, the HUD staying sharp.
    RenderQuality quality = RenderQuality::High;
};

// Counted afresh each frame.
struct RenderStats {
    int draw_calls = 0;         // every draw call of the frame, shadow pass and HUD included
    int shadow_draw_calls = 0;
    int batches = 0;            // (mesh, material) runs in the main pass
    int instances = 0;          // meshes drawn in the main pass
    int terrain_patches = 0;    // terrain patches drawn in the main pass
    int shadow_instances = 0;
    int billboards = 0;
    int ribbon_triangles = 0;
    int hud_quads = 0;          // solid quads plus glyphs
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
    // and blits it to the default framebuffer at the output size.
    void draw(const RenderFrame& frame);
    void set_output_size(int width, int height) { output_w_ = width, output_h_ = height; }
    void set_instancing(bool on) { options_.instancing = on; }
    void set_quality(RenderQuality q) { options_.quality = q; }
    RenderQuality quality() const { return options_.quality; }
    bool instancing() const { return options_.instancing; }
    const RenderStats& stats() const { return stats_; }
    // Waits until the GPU has finished (benchmarks time whole frames).
    void finish();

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
    void ensure_targets(int width, int height);
    // Builds the vertex buffers of new or changed terrain patches, frees the gone ones.
    void sync_terrain(const RenderFrame& frame);
    void draw_terrain(const RenderFrame& frame, bool shadow_pass);
    void draw_shadows(const RenderFrame& frame);
    void draw_sky(const RenderFrame& frame);
    void draw_meshes(const RenderFrame& frame);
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

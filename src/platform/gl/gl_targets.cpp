// The renderer's targets: the world's framebuffer at the render scale, the
// full-size one the HUD is drawn on, the blits between them and to the
// window, the render settings, and reading the last frame back.
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/file_read.h"
#include "platform/gl/gl_renderer_impl.h"
#include "platform/log.h"

namespace engine {

using namespace gl_detail;

// Only the fields that depend on the tier are overwritten; everything else in base passes through,
// such as msaa_samples and keep_frame. That lets set_quality start from the live options and pick
// out what changed.
RendererOptions quality_options(RenderQuality q, RendererOptions base) {
    base.quality = q;
    base.render_scale = render_scale(q);
    switch (q) {
        case RenderQuality::Low:
            base.shadow_map_size = 512, base.soft_shadows = false, base.shadow_interval = 2;
            break;
        case RenderQuality::Medium:
            base.shadow_map_size = 1024, base.soft_shadows = false, base.shadow_interval = 2;
            break;
        case RenderQuality::High:
            // Four times the texels of Medium's map and sixteen times Low's, since the size is the
            // side of a square.
            base.shadow_map_size = 2048, base.soft_shadows = true, base.shadow_interval = 1;
            break;
    }
    base.antialias = q == RenderQuality::High;
    return base;
}

// The match is exact, so "High" with a capital fails. On failure out keeps the value the caller
// put in it.
bool parse_render_quality(const std::string& name, RenderQuality& out) {
    static const std::pair<const char*, RenderQuality> names[] = {{"low", RenderQuality::Low},
                                                                  {"medium", RenderQuality::Medium},
                                                                  {"high", RenderQuality::High}};
    for (const auto& [n, q] : names)
        if (name == n) {
            out = q;
            return true;
        }
    return false;
}

void GlRenderer::set_quality(RenderQuality q) {
    // The shadow size is compared too: if the map could not be made at the last change, asking for
    // the same quality again gets past this line and retries it.
    if (q == options_.quality && impl_->shadow_size == quality_options(q).shadow_map_size) return;
    const RendererOptions wanted = quality_options(q, options_);
    options_.quality = q;
    options_.render_scale = wanted.render_scale;
    options_.soft_shadows = wanted.soft_shadows;
    options_.shadow_interval = wanted.shadow_interval;
    options_.antialias = wanted.antialias;
    // Handled apart from the other settings because it can fail. A failure is only logged, and the
    // rest of the new quality still applies.
    if (wanted.shadow_map_size != impl_->shadow_size) {
        std::string error;
        if (!make_shadow_map(wanted.shadow_map_size, error))
            log_warning(error + "; keeping the shadow map as it was");
    }
    // ensure_targets raises every width to at least 1, so a stored 0 can never match and its early
    // return is not taken.
    impl_->width = 0;  // the targets are made again at the next frame
}

namespace {

// Each name is zeroed once deleted, so a second call does nothing, and tests such as the one on
// resolve_fbo in upscale_world see only targets that exist now.
void delete_target(GLuint& fbo, std::initializer_list<GLuint*> rbs) {
    if (fbo) glDeleteFramebuffers(1, &fbo);
    fbo = 0;
    for (GLuint* rb : rbs) {
        if (*rb) glDeleteRenderbuffers(1, rb);
        *rb = 0;
    }
}

// Returns with the new framebuffer still bound, which ensure_targets relies on to attach the depth
// buffer straight after. With samples at 0 the storage is plain single-sample.
GLuint colour_target(GLuint& rb, int samples, int w, int h) {
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    glGenRenderbuffers(1, &rb);
    glBindRenderbuffer(GL_RENDERBUFFER, rb);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rb);
    return fbo;
}

}  // namespace

// Remakes the targets only when a size or the route to the window has changed. The world gets
// either a texture, which upscale_world draws with a shader, or a renderbuffer, which it can only
// blit; multisampling always means the renderbuffer.
void GlRenderer::ensure_targets(int width, int height) {
    Impl& m = *impl_;
    width = std::max(1, width), height = std::max(1, height);
    const float scale = std::clamp(options_.render_scale, 0.25f, 1.0f);
    // Rounded to the nearest pixel, never below 1: a width of 1281 at scale 0.5 gives 641.
    const int ww = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * scale)));
    const int wh = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * scale)));
    // Straight into the window only when it is the frame's size.
    const bool direct = !options_.keep_frame && (output_w_ <= 0 || output_w_ == width) &&
                        (output_h_ <= 0 || output_h_ == height);
    if (m.fbo && m.width == width && m.height == height && m.world_width == ww &&
        m.world_height == wh && m.direct == direct)
        return;
    m.direct = direct;
    delete_target(m.fbo, {&m.color_rb, &m.depth_rb});
    delete_target(m.resolve_fbo, {&m.resolve_rb});
    delete_target(m.final_fbo, {&m.final_rb});

    const int samples = std::max(0, options_.msaa_samples);
    const bool scaled = ww != width || wh != height;
    // Smoothed, the world is drawn through the upscale's program even at the screen's size.
    const bool smooth = options_.antialias && samples == 0;
    if (m.world_texture) glDeleteTextures(1, &m.world_texture);
    m.world_texture = 0;
    glGenRenderbuffers(1, &m.depth_rb);
    glBindRenderbuffer(GL_RENDERBUFFER, m.depth_rb);
    // Same sample count and size as the colour buffer, since a framebuffer whose attachments
    // differ in samples is incomplete.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, ww, wh);
    if (samples == 0 && (smooth || (direct && scaled)) &&
        texture_target(m.fbo, m.world_texture, ww, wh, 0)) {
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                  m.depth_rb);
    } else {
        // Reached when a texture is not wanted or could not be made. What a failed attempt left
        // behind is deleted first, as colour_target is about to overwrite m.fbo.
        if (m.fbo) glDeleteFramebuffers(1, &m.fbo);
        if (m.world_texture) glDeleteTextures(1, &m.world_texture);
        m.world_texture = 0;
        m.fbo = colour_target(m.color_rb, samples, ww, wh);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                  m.depth_rb);
    }
    // Samples are merged here at the world's own size, because GL refuses to stretch a
    // multisampled blit.
    if (samples > 0) m.resolve_fbo = colour_target(m.resolve_rb, 0, ww, wh);
    // The HUD needs a target of its own when the world is smaller than the screen.
    if (!direct && (scaled || m.world_texture))
        m.final_fbo = colour_target(m.final_rb, 0, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    m.width = width, m.height = height;
    m.world_width = ww, m.world_height = wh;
}

// Takes the finished world to the screen-sized target and leaves that target bound with a
// full-size viewport, ready for what is drawn on top. Samples are resolved first, then one of four
// routes is taken, matching what ensure_targets built.
void GlRenderer::upscale_world() {
    Impl& m = *impl_;
    if (m.resolve_fbo) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m.resolve_fbo);
        glBlitFramebuffer(0, 0, m.world_width, m.world_height, 0, 0, m.world_width, m.world_height,
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    if (m.world_texture) {
        // Scaled up (and smoothed, when asked) by drawing the world's texture
        // over the window or the HUD's target: software GL has a quick path
        // for a plain textured copy like this one.
        glBindFramebuffer(GL_FRAMEBUFFER, m.direct ? 0 : m.final_fbo);
        glViewport(0, 0, m.width, m.height);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDepthMask(GL_FALSE);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        const GLuint p = options_.antialias ? m.smooth_upscale_program : m.upscale_program;
        glUseProgram(p);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, m.world_texture);
        glUniform1i(uniform(p, "u_world"), 0);
        glUniform2f(uniform(p, "u_texel"), 1.0f / static_cast<float>(m.world_width),
                    1.0f / static_cast<float>(m.world_height));
        glBindVertexArray(m.empty_vao);
        glDrawArrays(GL_TRIANGLES, 0, 6);
        // From here alpha is no longer written, so later drawing leaves the copied alpha alone
        // until the mask is changed.
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
        glDepthMask(GL_TRUE);
    } else if (m.direct) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m.world_read_fbo());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // At equal sizes each pixel maps to exactly one, so nearest copies it unchanged; filtering
        // is needed only for a stretch.
        const bool same = m.world_width == m.width && m.world_height == m.height;
        glBlitFramebuffer(0, 0, m.world_width, m.world_height, 0, 0, m.width, m.height,
                          GL_COLOR_BUFFER_BIT, same ? GL_NEAREST : GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    } else if (m.final_fbo) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m.world_read_fbo());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m.final_fbo);
        glBlitFramebuffer(0, 0, m.world_width, m.world_height, 0, 0, m.width, m.height,
                          GL_COLOR_BUFFER_BIT, GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, m.final_fbo);
    } else {
        // The world is already at screen size, so no copy is made and drawing goes on in the
        // framebuffer that holds it.
        glBindFramebuffer(GL_FRAMEBUFFER, m.world_read_fbo());
    }
    glViewport(0, 0, m.width, m.height);
}

// In direct mode upscale_world has already put the picture in the window, so there is nothing to
// copy.
void GlRenderer::present() {
    Impl& m = *impl_;
    if (m.direct) {
        glBindVertexArray(0);
        return;
    }
    // An output size of zero or less means the frame's own size.
    int out_w = output_w_ > 0 ? output_w_ : m.width, out_h = output_h_ > 0 ? output_h_ : m.height;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m.read_fbo());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, m.width, m.height, 0, 0, out_w, out_h, GL_COLOR_BUFFER_BIT,
                      out_w == m.width && out_h == m.height ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindVertexArray(0);
}

void GlRenderer::finish() {
    glFinish();
}

// Gives tightly packed RGBA rows, top row first. Before any target exists the pixels come back
// zeroed, so save_png checks the framebuffer itself.
std::vector<std::uint8_t> GlRenderer::read_pixels(int& width, int& height) const {
    const Impl& m = *impl_;
    width = m.width, height = m.height;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    if (!m.fbo) return pixels;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m.read_fbo());
    // GL_BACK names a buffer of the window; GL rejects it for a framebuffer object.
    if (m.direct) glReadBuffer(GL_BACK);
    // The vector has no room for padding: at an alignment of 8, a row of 3 pixels would take 16
    // bytes instead of 12.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL's rows run bottom-up; images and the HUD run top-down.
    std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> tmp(row);
    // Rows swap in pairs from the outside in. With a height of 5, rows 0 and 4 then 1 and 3 trade
    // places, and the middle row stays.
    for (int y = 0; y < height / 2; ++y) {
        std::uint8_t* a = pixels.data() + y * row;
        std::uint8_t* b = pixels.data() + (height - 1 - y) * row;
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
    return pixels;
}

bool GlRenderer::save_png(const std::string& path, std::string& error) const {
    int w = 0, h = 0;
    std::vector<std::uint8_t> pixels = read_pixels(w, h);
    if (!impl_->fbo) {
        error = path + ": nothing drawn yet";
        return false;
    }
    // Encoded in memory and written with every step checked: a full disk is
    // a failed save, not a picture cut short.
    std::string png;
    // The encoder may hand over its output in several pieces, so each is added to the end. It
    // captures nothing because stb takes a plain function pointer, and the string travels through
    // the void pointer.
    auto append = [](void* to, void* data, int size) {
        static_cast<std::string*>(to)->append(static_cast<const char*>(data),
                                              static_cast<std::size_t>(size));
    };
    if (!stbi_write_png_to_func(append, &png, w, h, 4, pixels.data(), w * 4)) {
        error = path + ": cannot encode the PNG";
        return false;
    }
    std::string why;
    if (!write_whole_file(path, png, why)) {
        error = path + ": " + why;
        return false;
    }
    return true;
}

}  // namespace engine

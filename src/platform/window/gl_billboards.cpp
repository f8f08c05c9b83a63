// The billboard pass (particles, puffs of cloud and dust, chunks of debris),
// one instanced draw sorted far to near so the layers blend as they should,
// and the trail pass.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/window/gl_renderer_impl.h"

namespace engine {

using namespace gl_detail;

namespace {

bool is_puff(const Billboard& b) { return b.style == BillboardStyle::Puff; }

}  // namespace

// Puffs are big, soft and many layers deep: when the world is drawn with one
// sample they go to a target of half its width and height (a quarter of the
// pixels to shade), tested against the world's depth, and are blended over
// the world from there; the small hard-edged billboards (particles, debris)
// are drawn over them at the world's own size.
void GlRenderer::draw_billboards(const RenderFrame& frame) {
    Impl& m = *impl_;
    if (frame.billboards.empty()) return;
    stats_.billboards = 0;
    stats_.billboard_fill = 0;
    const bool offscreen = options_.msaa_samples <= 0 && ensure_puff_target();
    if (offscreen) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m.puff_fbo);
        glBlitFramebuffer(0, 0, m.world_width, m.world_height, 0, 0, m.puff_width, m.puff_height, GL_DEPTH_BUFFER_BIT,
                          GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, m.puff_fbo);
        glViewport(0, 0, m.puff_width, m.puff_height);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        // Colour as if blended over black, alpha as the cover of all layers:
        // the composite below puts them over the world as if drawn there.
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        draw_billboard_set(frame, 1);
        glBindFramebuffer(GL_FRAMEBUFFER, m.fbo);
        glViewport(0, 0, m.world_width, m.world_height);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(m.composite_program);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, m.puff_color);
        glUniform1i(uniform(m.composite_program, "u_layer"), 0);
        glBindVertexArray(m.empty_vao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++stats_.draw_calls;
        draw_billboard_set(frame, 2);
    } else {
        draw_billboard_set(frame, 0);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

bool GlRenderer::ensure_puff_target() {
    Impl& m = *impl_;
    const int w = std::max(1, m.world_width / 2), h = std::max(1, m.world_height / 2);
    if (m.puff_fbo && m.puff_width == w && m.puff_height == h) return true;
    if (m.puff_fbo) glDeleteFramebuffers(1, &m.puff_fbo);
    if (m.puff_color) glDeleteTextures(1, &m.puff_color);
    if (m.puff_depth) glDeleteRenderbuffers(1, &m.puff_depth);
    glGenRenderbuffers(1, &m.puff_depth);
    glBindRenderbuffer(GL_RENDERBUFFER, m.puff_depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
    const bool ok = texture_target(m.puff_fbo, m.puff_color, w, h, m.puff_depth);
    glBindFramebuffer(GL_FRAMEBUFFER, m.fbo);
    m.puff_width = w, m.puff_height = h;
    if (!ok) {
        glDeleteFramebuffers(1, &m.puff_fbo);
        m.puff_fbo = 0;
    }
    return ok;
}

// One sorted, instanced draw of the frame's billboards: `which` 0 all of
// them, 1 the puffs, 2 the others. The blending is set by the caller.
void GlRenderer::draw_billboard_set(const RenderFrame& frame, int which) {
    Impl& m = *impl_;
    const Vec3 eye = frame.camera.position;
    const Vec3 forward = frame.camera.rotation * kForward;
    std::vector<float>& depth = m.scratch;
    depth.resize(frame.billboards.size());
    auto& order = m.order;
    order.clear();
    for (std::uint32_t i = 0; i < frame.billboards.size(); ++i) {
        const Billboard& b = frame.billboards[i];
        if (which != 0 && is_puff(b) != (which == 1)) continue;
        order.push_back(i);
        depth[i] = glm::dot(b.position - eye, forward);
    }
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) { return depth[a] > depth[b]; });
    std::vector<float> data;
    data.reserve(order.size() * 12);
    const float focal = static_cast<float>(m.height) * 0.5f /
                        std::tan(glm::radians(std::clamp(frame.camera.fov_degrees, 1.0f, 170.0f)) * 0.5f);
    double fill = 0;
    for (std::uint32_t i : order) {
        const Billboard& b = frame.billboards[i];
        if (depth[i] < -b.size) continue;  // behind the camera
        const float px = b.size * focal / std::max(depth[i], 1.0f);
        fill += static_cast<double>(std::min(px, static_cast<float>(m.width)) * std::min(px, static_cast<float>(m.height)));
        data.insert(data.end(), {b.position.x, b.position.y, b.position.z, b.size, b.color.r, b.color.g, b.color.b,
                                 b.color.a, glm::radians(b.rotation_degrees), static_cast<float>(b.style),
                                 static_cast<float>(b.variant & 3u), 0.0f});
    }
    const auto count = static_cast<GLsizei>(data.size() / 12);
    if (count == 0) return;
    stats_.billboards += count;
    stats_.billboard_fill += static_cast<float>(fill / (static_cast<double>(m.width) * m.height));
    glBindBuffer(GL_ARRAY_BUFFER, m.billboard_vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STREAM_DRAW);
    const GLuint p = m.billboard_program;
    glUseProgram(p);
    set_mat4(p, "u_view_proj", m.view_proj);
    set_vec3(p, "u_cam_right", frame.camera.rotation * kRight);
    set_vec3(p, "u_cam_up", frame.camera.rotation * kUp);
    set_vec3(p, "u_cam_forward", forward);
    set_sun_and_fog(p, frame);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m.puff_texture);
    glUniform1i(uniform(p, "u_puff"), 0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    if (which != 1) glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(m.billboard_vao);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, count);
    ++stats_.draw_calls;
}

void GlRenderer::draw_ribbons(const RenderFrame& frame) {
    Impl& m = *impl_;
    std::vector<float>& v = m.scratch;
    v.clear();
    const Vec3 eye = frame.camera.position;
    for (const Ribbon& r : frame.ribbons) {
        std::size_t n = r.points.size();
        if (n < 2) continue;
        // Each point gets two vertices, spread across the trail and facing the
        // camera; the oldest end fades out.
        std::vector<Vec3> left(n), right(n);
        std::vector<float> alpha(n);
        for (std::size_t i = 0; i < n; ++i) {
            Vec3 along = r.points[std::min(i + 1, n - 1)] - r.points[i == 0 ? 0 : i - 1];
            Vec3 side = glm::cross(along, eye - r.points[i]);
            float len = glm::length(side);
            side = len > 1e-6f ? side / len : Vec3(0);
            float w = (i < r.widths.size() ? r.widths[i] : (r.widths.empty() ? 0.1f : r.widths.back())) * 0.5f;
            left[i] = r.points[i] - side * w;
            right[i] = r.points[i] + side * w;
            alpha[i] = r.color.a * static_cast<float>(i) / static_cast<float>(n - 1);
        }
        auto put = [&](Vec3 p, float a) { v.insert(v.end(), {p.x, p.y, p.z, r.color.r, r.color.g, r.color.b, a}); };
        for (std::size_t i = 0; i + 1 < n; ++i) {
            put(left[i], alpha[i]), put(right[i], alpha[i]), put(right[i + 1], alpha[i + 1]);
            put(left[i], alpha[i]), put(right[i + 1], alpha[i + 1]), put(left[i + 1], alpha[i + 1]);
            stats_.ribbon_triangles += 2;
        }
    }
    if (v.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, m.ribbon_vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(), GL_STREAM_DRAW);
    GLuint p = m.ribbon_program;
    glUseProgram(p);
    set_mat4(p, "u_view_proj", m.view_proj);
    set_fog(p, frame);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(m.ribbon_vao);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(v.size() / 7));
    ++stats_.draw_calls;
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

}  // namespace engine

// The billboard pass (particles, puffs of cloud and dust, chunks of debris),
// one instanced draw sorted far to near so the layers blend as they should,
// and the trail pass.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/gl/gl_renderer_impl.h"

namespace engine {

using namespace gl_detail;

// Every billboard in one instanced draw at the world's own size, puffs and
// chunks sorted together far to near so the layers blend as they should.
// (Software GL shares a target's work out by tiles: a smaller target of its
// own for the puffs had fewer pixels but fewer tiles, and its copies in and
// out held the frame up.)
void GlRenderer::draw_billboards(const RenderFrame& frame) {
    stats_.billboards = 0;
    stats_.billboard_fill = 0;
    if (frame.billboards.empty()) return;
    Impl& m = *impl_;
    const Vec3 eye = frame.camera.position;
    const Vec3 forward = frame.camera.rotation * kForward;
    std::vector<float>& depth = m.scratch;
    depth.resize(frame.billboards.size());
    auto& order = m.order;
    order.clear();
    for (std::uint32_t i = 0; i < frame.billboards.size(); ++i) {
        const Billboard& b = frame.billboards[i];
        order.push_back(i);
        depth[i] = glm::dot(b.position - eye, forward);
    }
    std::stable_sort(order.begin(), order.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return depth[a] > depth[b]; });
    std::vector<float> data;
    constexpr int kFloats = 16;  // per billboard
    data.reserve(order.size() * kFloats);
    const float focal = focal_pixels(frame.camera, m.height);
    double fill = 0;
    const Frustum view(m.view_proj);
    for (std::uint32_t i : order) {
        const Billboard& b = frame.billboards[i];
        if (depth[i] < -b.size) continue;  // behind the camera
        // Off screen (a quad turned any way fits in its size's circle).
        if (!view.touches(b.position, b.size * 0.71f)) continue;
        const float px = b.size * focal / std::max(depth[i], 1.0f);
        fill += static_cast<double>(std::min(px, static_cast<float>(m.width)) *
                                    std::min(px, static_cast<float>(m.height)));
        data.insert(data.end(),
                    {b.position.x, b.position.y, b.position.z, b.size, b.color.r, b.color.g,
                     b.color.b, b.color.a, glm::radians(std::fmod(b.rotation_degrees, 360.0f)),
                     static_cast<float>(b.style), static_cast<float>(b.variant & 3u),
                     b.clear_radius, b.clear_from.x, b.clear_from.y, b.clear_to.x, b.clear_to.y});
    }
    const auto count = static_cast<GLsizei>(data.size() / kFloats);
    if (count == 0) return;
    stats_.billboards += count;
    stats_.billboard_fill += static_cast<float>(fill / (static_cast<double>(m.width) * m.height));
    glBindBuffer(GL_ARRAY_BUFFER, m.billboard_vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_STREAM_DRAW);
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
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, m.cloud_texture);
    glUniform1i(uniform(p, "u_noise"), 1);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(m.billboard_vao);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, count);
    ++stats_.draw_calls;
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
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
            float w =
                (i < r.widths.size() ? r.widths[i] : (r.widths.empty() ? 0.1f : r.widths.back())) *
                0.5f;
            left[i] = r.points[i] - side * w;
            right[i] = r.points[i] + side * w;
            alpha[i] = r.color.a * static_cast<float>(i) / static_cast<float>(n - 1);
        }
        auto put = [&](Vec3 p, float a) {
            v.insert(v.end(), {p.x, p.y, p.z, r.color.r, r.color.g, r.color.b, a});
        };
        for (std::size_t i = 0; i + 1 < n; ++i) {
            put(left[i], alpha[i]), put(right[i], alpha[i]), put(right[i + 1], alpha[i + 1]);
            put(left[i], alpha[i]), put(right[i + 1], alpha[i + 1]), put(left[i + 1], alpha[i + 1]);
            stats_.ribbon_triangles += 2;
        }
    }
    if (v.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, m.ribbon_vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(),
                 GL_STREAM_DRAW);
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

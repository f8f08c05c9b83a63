// The shade map: the sunlight that clouds leave on the ground round the
// view, made each frame in a small target (the cloud layer's shadows, then a
// soft disc for each cloud that shades the ground: the tornado's wall cloud,
// its cap), so the lit world reads it with one texture fetch a pixel instead
// of working every cloud out itself. It is laid out on the ground as the sun
// sees it: a point at height h reads the map where the sun's ray through it
// meets the ground.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/gl/gl_renderer_impl.h"

namespace engine {

using namespace gl_detail;

namespace {
constexpr float kShadeReach = 420.0f;  // metres from the camera the map reaches
}

bool GlRenderer::make_shade_map(std::string& error) {
    Impl& m = *impl_;
    const bool ok = texture_target(m.shade_fbo, m.shade_texture, kShadeMapSize, kShadeMapSize);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) {
        error = "shade map framebuffer is incomplete";
        return false;
    }
    // A disc a shade: the billboards' unit corners, then centre, radius and strength per instance.
    glGenVertexArrays(1, &m.shade_vao);
    glGenBuffers(1, &m.shade_vbo);
    glBindVertexArray(m.shade_vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.billboard_corner_vbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, m.shade_vbo);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
    glVertexAttribDivisor(1, 1);
    glBindVertexArray(0);
    return true;
}

void GlRenderer::draw_shade_map(const RenderFrame& frame) {
    Impl& m = *impl_;
    const Environment& env = frame.environment;
    const Vec3 to_sun = -sun_direction(env);
    // A sun this low casts no cloud shadows the eye would miss.
    if (to_sun.y <= 0.05f) {
        m.sun_step = Vec3(0);
        m.shade_box = Vec4(0);
        return;
    }
    m.sun_step = to_sun / to_sun.y;

    // What the camera sees of the ground, out to the map's reach, square and
    // on whole texels so the shades do not shimmer as it moves.
    const CameraView& cam = frame.camera;
    const float tan_y = half_fov_tan(cam);
    const float tan_x =
        tan_y * static_cast<float>(m.width) / static_cast<float>(std::max(m.height, 1));
    Vec2 lo(cam.position.x, cam.position.z), hi = lo;
    for (float sx : {-1.0f, 1.0f}) {
        for (float sy : {-1.0f, 1.0f}) {
            const Vec3 dir = glm::normalize(cam.rotation * Vec3(sx * tan_x, sy * tan_y, 1.0f));
            float t = kShadeReach;
            if (dir.y < -1e-3f) t = std::min(t, std::max(cam.position.y, 1.0f) / -dir.y);
            const Vec3 hit = cam.position + dir * t;
            lo = glm::min(lo, Vec2(hit.x, hit.z)), hi = glm::max(hi, Vec2(hit.x, hit.z));
        }
    }
    const float size =
        std::ceil(std::max({hi.x - lo.x, hi.y - lo.y, 64.0f}) / 32.0f) * 32.0f + 32.0f;
    const float texel = size / static_cast<float>(kShadeMapSize);
    const Vec2 centre = (lo + hi) * 0.5f;
    const Vec2 corner(std::floor((centre.x - size * 0.5f) / texel) * texel,
                      std::floor((centre.y - size * 0.5f) / texel) * texel);
    m.shade_box = Vec4(corner.x, corner.y, 1.0f / size, 1.0f);

    glBindFramebuffer(GL_FRAMEBUFFER, m.shade_fbo);
    glViewport(0, 0, kShadeMapSize, kShadeMapSize);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_POLYGON_OFFSET_FILL);
    GLuint p = m.shade_cloud_program;
    glUseProgram(p);
    glUniform4f(uniform(p, "u_shade_box"), m.shade_box.x, m.shade_box.y, m.shade_box.z, 1.0f);
    set_vec3(p, "u_sun_step", m.sun_step);
    set_cloud_layer(p, frame,
                    std::clamp(env.cloud_shade, 0.0f, 1.0f) * (env.cloud_cover > 0 ? 1.0f : 0.0f));
    glBindVertexArray(m.empty_vao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.draw_calls;

    // Each shade where its cloud's shadow falls on the ground, multiplied in.
    std::vector<float>& discs = m.scratch;
    discs.clear();
    for (const GroundShade& s : frame.ground_shades) {
        if (!(s.strength > 0) || !(s.radius > 0)) continue;
        const float x = s.centre.x - m.sun_step.x * s.centre.y,
                    z = s.centre.z - m.sun_step.z * s.centre.y;
        if (x + s.radius < corner.x || z + s.radius < corner.y || x - s.radius > corner.x + size ||
            z - s.radius > corner.y + size)
            continue;
        discs.insert(discs.end(), {x, z, s.radius, std::min(s.strength, 1.0f)});
    }
    stats_.ground_shades = static_cast<int>(discs.size() / 4);
    if (!discs.empty()) {
        glBindBuffer(GL_ARRAY_BUFFER, m.shade_vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(discs.size() * sizeof(float)),
                     discs.data(), GL_STREAM_DRAW);
        p = m.shade_disc_program;
        glUseProgram(p);
        glUniform4f(uniform(p, "u_shade_box"), m.shade_box.x, m.shade_box.y, m.shade_box.z, 1.0f);
        glEnable(GL_BLEND);
        glBlendFunc(GL_DST_COLOR, GL_ZERO);
        glBindVertexArray(m.shade_vao);
        glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(discs.size() / 4));
        ++stats_.draw_calls;
        glDisable(GL_BLEND);
    }
    glBindVertexArray(0);
}

}  // namespace engine

// The sky pass, the uniforms the lit world shares (sun, fog, the shade map) and
// the two textures made at start: the cloud layer's noise, which both the sky
// and the ground's cloud shadows read so they match, and the puff shapes.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/gl/gl_renderer_impl.h"
#include "platform/render/puff_shapes.h"

namespace engine {

using namespace gl_detail;

namespace {

// Smooth value noise that tiles with `period` cells across [0, 1).
float tiled_noise(float x, float y, int period, std::uint32_t seed) {
    const float fx = x * static_cast<float>(period), fy = y * static_cast<float>(period);
    const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    const float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
    const auto at = [&](int cx, int cy) {
        cx = ((cx % period) + period) % period, cy = ((cy % period) + period) % period;
        return puffs::hash01(seed, static_cast<std::uint32_t>(cy * period + cx), 0);
    };
    const float sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
    const float a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
    const float b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
    return a + (b - a) * sy;
}

float fbm(float x, float y, int period, int octaves, std::uint32_t seed) {
    float sum = 0, amp = 0.5f, total = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += amp * tiled_noise(x, y, period << o, seed + static_cast<std::uint32_t>(o) * 101u);
        total += amp;
        amp *= 0.5f;
    }
    return sum / total;
}

GLuint upload_r8(int w, int h, const std::vector<std::uint8_t>& px, GLint wrap) {
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, px.data());
    set_texture_sampling(true, wrap);
    // Bilinear within the nearest mip level: soft shapes show no seam between
    // levels, and software GL samples half as many texels as across two.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    return tex;
}

}  // namespace

void GlRenderer::make_noise_textures() {
    Impl& m = *impl_;
    // Cloud layer: fractal noise stretched to the full range.
    const int cs = 256;
    std::vector<float> v(static_cast<std::size_t>(cs) * cs);
    for (int y = 0; y < cs; ++y)
        for (int x = 0; x < cs; ++x)
            v[static_cast<std::size_t>(y) * cs + x] =
                fbm(static_cast<float>(x) / cs, static_cast<float>(y) / cs, 4, 5, 1234u);
    const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
    const float low = *lo, span = std::max(*hi - *lo, 1e-6f);
    std::vector<std::uint8_t> px(v.size());
    for (std::size_t i = 0; i < v.size(); ++i)
        px[i] = static_cast<std::uint8_t>(std::lround(255.0f * (v[i] - low) / span));
    m.cloud_texture = upload_r8(cs, cs, px, GL_REPEAT);

    // Puffs: four lumpy balls, each in a quarter of the map, empty at their edges.
    const int cell = 64, ps = 2 * cell;
    std::vector<std::uint8_t> puff(static_cast<std::size_t>(ps) * ps, 0);
    for (int shape = 0; shape < 4; ++shape) {
        const int ox = (shape % 2) * cell, oy = (shape / 2) * cell;
        for (int y = 0; y < cell; ++y) {
            for (int x = 0; x < cell; ++x) {
                const float u = (static_cast<float>(x) + 0.5f) / cell * 2 - 1;
                const float w = (static_cast<float>(y) + 0.5f) / cell * 2 - 1;
                const float d2 = (u * u + w * w) * 1.08f;
                const float falloff = std::max(0.0f, 1.0f - d2);
                const float lumps = fbm((u + 1) * 0.5f, (w + 1) * 0.5f, 3, 3,
                                        77u + static_cast<std::uint32_t>(shape));
                const float density = puffs::smooth(0.12f, 0.62f, falloff * (0.45f + 1.0f * lumps));
                puff[static_cast<std::size_t>(oy + y) * ps + ox + x] =
                    static_cast<std::uint8_t>(std::lround(255.0f * density));
            }
        }
    }
    m.puff_texture = upload_r8(ps, ps, puff, GL_CLAMP_TO_EDGE);
}

// The sun, fog and the shade map the lit programs (meshes and terrain) share.
void GlRenderer::set_world_uniforms(unsigned program, const RenderFrame& frame) {
    Impl& m = *impl_;
    const GLuint p = program;
    set_sun_and_fog(p, frame);
    set_vec3(p, "u_sun_step", m.sun_step);
    glUniform4f(uniform(p, "u_shade_box"), m.shade_box.x, m.shade_box.y, m.shade_box.z,
                m.shade_box.w);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, m.shade_texture);
    glUniform1i(uniform(p, "u_shade_map"), 1);
    glActiveTexture(GL_TEXTURE0);
}

// The cloud layer's map (on texture unit 1), scale, height, cover, drift
// with the wind, and how much it shades the ground.
void GlRenderer::set_cloud_layer(unsigned program, const RenderFrame& frame, float shade) {
    const GLuint p = program;
    const Environment& env = frame.environment;
    glUniform4f(uniform(p, "u_cloud"), 1.0f / kCloudTile, env.cloud_height,
                std::clamp(env.cloud_cover, 0.0f, 1.0f), shade);
    const double drift_x = std::fmod(frame.time * env.wind.x / kCloudTile, 1.0);
    const double drift_z = std::fmod(frame.time * env.wind.y / kCloudTile, 1.0);
    glUniform2f(uniform(p, "u_cloud_offset"), -static_cast<float>(drift_x),
                -static_cast<float>(drift_z));
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, impl_->cloud_texture);
    glUniform1i(uniform(p, "u_cloud_map"), 1);
    glActiveTexture(GL_TEXTURE0);
}

void GlRenderer::draw_sky(const RenderFrame& frame) {
    Impl& m = *impl_;
    const Environment& env = frame.environment;
    // At the far plane behind everything drawn: only the pixels left are shaded.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    const GLuint p = m.sky_program;
    glUseProgram(p);
    set_mat4(p, "u_inv_view_proj", glm::inverse(m.view_proj));
    set_vec3(p, "u_camera_pos", frame.camera.position);
    set_rgb(p, "u_sky_top", env.sky_top);
    set_rgb(p, "u_sky_horizon", env.sky_horizon);
    set_rgb(p, "u_fog_color", env.fog_color);
    set_vec3(p, "u_sun_dir", sun_direction(env));
    set_rgb(p, "u_sun_color", env.sun_color);
    glUniform1f(uniform(p, "u_sun_size"), std::max(env.sun_size, 0.0f));
    set_cloud_layer(p, frame, 0.0f);
    set_rgb(p, "u_cloud_color", env.cloud_color);
    set_rgb(p, "u_cloud_shadow", env.cloud_shadow);
    // The level's ground: its widest flat piece (or its first height field),
    // lit by the sun from above.
    Vec4 ground(-1.0f);
    float widest = 200.0f * 200.0f;
    for (const MeshInstance& mi : frame.meshes) {
        if (mi.mesh != MeshKind::Plane) continue;
        const float area = glm::length(Vec3(mi.model[0])) * glm::length(Vec3(mi.model[2]));
        if (area <= widest) continue;
        widest = area;
        ground = Vec4(mi.tint.r, mi.tint.g, mi.tint.b, mi.model[3].y);
    }
    if (ground.r < 0 && !frame.terrain.empty()) {
        const TerrainPatch& t = frame.terrain.front();
        ground = Vec4(t.tint.r, t.tint.g, t.tint.b, t.model[3].y);
    }
    if (ground.r >= 0) {
        const float sun = std::max(-sun_direction(env).y, 0.0f);
        ground.r *= env.ambient.r + env.sun_color.r * sun;
        ground.g *= env.ambient.g + env.sun_color.g * sun;
        ground.b *= env.ambient.b + env.sun_color.b * sun;
    }
    glUniform4f(uniform(p, "u_far_ground"), ground.r, ground.g, ground.b, ground.w);
    set_fog(p, frame);
    glBindVertexArray(m.empty_vao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.draw_calls;
    glDepthMask(GL_TRUE);
}

}  // namespace engine

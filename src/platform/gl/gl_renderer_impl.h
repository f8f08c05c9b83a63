// What the GL renderer keeps between frames (programs, buffers, meshes,
// terrain patches, render targets) and the small uniform helpers its passes
// share. Private to the renderer's gl_*.cpp files.
#pragma once

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/gl/gl_renderer.h"
#include "platform/gl/primitive_meshes.h"

namespace engine {

namespace gl_detail {

inline constexpr int kMeshCount = static_cast<int>(MeshKind::Count);
// A mesh slot: a primitive at one of its details (kind * kDetailLevels + detail).
inline constexpr int kMeshSlots = kMeshCount * kDetailLevels;

// What one mesh instance sends to the GPU: model matrix columns, then tint.
struct InstanceData {
    float model[16];
    float tint[4];
};
static_assert(sizeof(InstanceData) == 80);

// The six planes of a view-projection's box (normals inward, normalised),
// for telling what lies outside it.
struct Frustum {
    Vec4 planes[6];
    explicit Frustum(const Mat4& vp) {
        const auto row = [&](int i) { return Vec4(vp[0][i], vp[1][i], vp[2][i], vp[3][i]); };
        const Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
        const Vec4 raw[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
        for (int i = 0; i < 6; ++i)
            planes[i] = raw[i] / std::max(glm::length(Vec3(raw[i])), 1e-12f);
    }
    bool touches(Vec3 centre, float radius) const {
        for (const Vec4& p : planes)
            if (glm::dot(Vec3(p), centre) + p.w < -radius) return false;
        return true;
    }
};

// A square block of a terrain patch's cells: its run of the index buffer and
// its box in the patch's own frame.
struct TerrainBlock {
    GLsizei first = 0, count = 0;  // indices
    // The same cells two by two (every second sample), for the shadow map:
    // a hill's shadow needs no more, and the blocks' edges still meet.
    GLsizei coarse_first = 0, coarse_count = 0;
    Vec3 lo, hi;
};

struct Batch {
    int mesh = 0;  // the mesh slot
    std::uint32_t material = 0;
    std::size_t first = 0, count = 0;  // range in the instance buffer
    bool cull = false;                 // closed shapes, not mirrored: their back faces are left out
};

// mode: 0 solid, 1 glyph coverage from the atlas, 2 a picture.
struct HudVertex {
    float x, y, u, v, r, g, b, a, mode, saturation;
};

// A run of HUD triangles drawn with one picture bound (0: none).
struct HudBatch {
    std::size_t first = 0, count = 0;
    GLuint picture = 0;
};

inline constexpr float kCloudTile = 1400.0f;  // metres the cloud noise covers before it repeats
inline constexpr int kShadeMapSize = 256;     // texels across the shade map

// The tangent of half the camera's vertical field of view (kept to 1..170 degrees).
inline float half_fov_tan(const CameraView& c) {
    return std::tan(glm::radians(std::clamp(c.fov_degrees, 1.0f, 170.0f)) * 0.5f);
}

// Pixels a metre spans one metre from the eye, on a target `height` pixels tall.
inline float focal_pixels(const CameraView& c, int height) {
    return static_cast<float>(height) * 0.5f / half_fov_tan(c);
}

inline GLint uniform(GLuint program, const char* name) {
    return glGetUniformLocation(program, name);
}

inline void set_vec3(GLuint p, const char* name, Vec3 v) {
    glUniform3f(uniform(p, name), v.x, v.y, v.z);
}
inline void set_rgb(GLuint p, const char* name, const Color& c) {
    glUniform3f(uniform(p, name), c.r, c.g, c.b);
}
inline void set_mat4(GLuint p, const char* name, const Mat4& m) {
    glUniformMatrix4fv(uniform(p, name), 1, GL_FALSE, &m[0][0]);
}

inline void set_fog(GLuint p, const RenderFrame& f) {
    set_vec3(p, "u_camera_pos", f.camera.position);
    set_rgb(p, "u_fog_color", f.environment.fog_color);
    const float extra = std::max(f.camera.extra_reach, 0.0f);
    glUniform2f(uniform(p, "u_fog_range"), f.environment.fog_start + extra,
                f.environment.fog_end + extra);
}

// The direction sunlight travels, never zero.
inline Vec3 sun_direction(const Environment& env) {
    return glm::length(env.sun_direction) > 1e-6f ? glm::normalize(env.sun_direction)
                                                  : Vec3(0, -1, 0);
}

// Sun, ambient light and fog, which every lit program reads.
inline void set_sun_and_fog(GLuint p, const RenderFrame& f) {
    set_vec3(p, "u_sun_dir", sun_direction(f.environment));
    set_rgb(p, "u_sun_color", f.environment.sun_color);
    set_rgb(p, "u_ambient", f.environment.ambient);
    set_fog(p, f);
}

// An RGBA8 texture of w x h, sampled linearly and clamped, as the colour of a
// new framebuffer (left bound); false when the framebuffer is not complete.
inline bool texture_target(GLuint& fbo, GLuint& texture, int w, int h, GLuint depth_rb = 0) {
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    if (depth_rb)
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                  depth_rb);
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

// Filtering and wrapping of the bound 2D texture; mipmaps are made when asked.
inline void set_texture_sampling(bool mipmaps, GLint wrap) {
    if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

}  // namespace gl_detail

struct GlRenderer::Impl {
    struct Mesh {
        GLuint vao = 0, vbo = 0, ebo = 0;
        GLsizei index_count = 0;
        // Uploads positions and normals (attributes 0 and 1) and the indices,
        // making the GL objects the first time; leaves the vertex array bound.
        void upload(const MeshData& data) {
            if (!vao) {
                glGenVertexArrays(1, &vao);
                glGenBuffers(1, &vbo);
                glGenBuffers(1, &ebo);
            }
            glBindVertexArray(vao);
            glBindBuffer(GL_ARRAY_BUFFER, vbo);
            glBufferData(GL_ARRAY_BUFFER,
                         static_cast<GLsizeiptr>(data.vertices.size() * sizeof(float)),
                         data.vertices.data(), GL_STATIC_DRAW);
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                                  reinterpret_cast<void*>(3 * sizeof(float)));
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                         static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                         data.indices.data(), GL_STATIC_DRAW);
            index_count = static_cast<GLsizei>(data.indices.size());
        }
    };
    std::array<Mesh, gl_detail::kMeshSlots> meshes{};
    // Terrain patches by id, rebuilt when their version changes and dropped
    // once a frame no longer holds them.
    struct Terrain {
        Mesh mesh;
        // The patch in square blocks of cells, each a run of the index
        // buffer with its box (patch-local), so only the blocks in view are drawn.
        std::vector<gl_detail::TerrainBlock> blocks;
        std::uint64_t version = 0;
        bool used = false;
    };
    // Scratch for the terrain's draw: the index runs of its visible blocks.
    std::vector<GLsizei> run_counts;
    std::vector<const void*> run_starts;
    std::unordered_map<std::uint64_t, Terrain> terrain;
    GLuint mesh_program = 0, shadow_program = 0, sky_program = 0, billboard_program = 0;
    GLuint ribbon_program = 0, hud_program = 0, hud_picture_program = 0, upscale_program = 0;
    GLuint smooth_upscale_program = 0;  // the upscale with the world's edges smoothed
    GLuint world_texture = 0;           // the world's colour, when it is scaled up by drawing
    GLuint instance_vbo = 0;
    std::size_t instance_capacity = 0;

    GLuint empty_vao = 0;
    GLuint billboard_vao = 0, billboard_corner_vbo = 0, billboard_vbo = 0;
    GLuint ribbon_vao = 0, ribbon_vbo = 0;
    GLuint hud_vao = 0, hud_vbo = 0;
    GLuint atlas_texture = 0;
    std::uint64_t atlas_version = ~0ull;
    // Made at start: the puff shapes of billboards and the cloud layer's noise.
    GLuint puff_texture = 0, cloud_texture = 0;
    // The sunlight clouds leave on the ground round the view (gl_shade_map.cpp).
    GLuint shade_fbo = 0, shade_texture = 0, shade_vao = 0, shade_vbo = 0;
    GLuint shade_cloud_program = 0, shade_disc_program = 0;
    Vec4 shade_box{0};  // corner x, z; 1 / size; 1 when drawn
    Vec3 sun_step{
        0};  // towards the sun per metre of height; 0 for a sun too low to cast cloud shadows
    GLuint mesh_programs[2] = {0, 0};  // hard and soft shadows; mesh_program is the one in use
    // HUD pictures by file; 0 for one that did not load (warned once).
    std::unordered_map<std::string, GLuint> pictures;

    GLuint shadow_fbo = 0, shadow_texture = 0;
    int shadow_size = 0;
    // The world's target at the render scale: multisampled when asked, then
    // resolved into `resolve`. The HUD goes on `final` at the screen's size,
    // which is the world's own target when the world is drawn at full size.
    GLuint fbo = 0, color_rb = 0, depth_rb = 0;
    GLuint resolve_fbo = 0, resolve_rb = 0;
    GLuint final_fbo = 0, final_rb = 0;
    int width = 0, height = 0;              // the screen
    int world_width = 0, world_height = 0;  // the world's target

    Mat4 view{1.0f}, proj{1.0f}, view_proj{1.0f}, light_view_proj{1.0f};
    float shadow_texel = 0;  // in shadow-map UV
    float shadow_texels_per_metre = 1;
    // Frames since the shadow map was drawn (kShadowNeverDrawn for a fresh
    // map), and the sun and the box it was drawn for.
    static constexpr int kShadowNeverDrawn = 1 << 20;
    int shadow_age = kShadowNeverDrawn;
    bool shadow_due = true;
    bool shadow_late = false;  // due, and drawn after the world for the next frames
    // The light matrix the map in the shadow texture was drawn with (the
    // world reads it so), while light_view_proj is the box to draw it in next.
    Mat4 map_light_view_proj{1.0f};
    Vec3 shadow_sun{0};
    float shadow_box_size = 0;
    // Per mesh of the frame: its slot in the view and in the shadow map.
    std::vector<std::uint8_t> view_slot, shadow_slot, closed;
    std::vector<std::uint8_t> flat;  // per mesh: a wide flat piece lying on the ground
    std::vector<std::uint64_t> sort_keys;
    std::vector<gl_detail::InstanceData> instances;
    std::vector<gl_detail::Batch> shadow_batches, opaque_batches, blended_batches;
    std::vector<std::uint32_t> order;
    std::vector<std::uint8_t> visibility;  // per mesh: 1 in the view, 2 in the sun's box
    std::vector<float> scratch;
    std::vector<gl_detail::HudVertex> hud;
    std::vector<gl_detail::HudBatch> hud_batches;

    // The world drawn at full size with one sample: the HUD goes on it directly.
    bool world_is_final() const { return !final_fbo; }
    GLuint world_read_fbo() const { return resolve_fbo ? resolve_fbo : fbo; }
    // The window's own buffer holds the frame (RendererOptions::keep_frame off).
    bool direct = false;
    GLuint read_fbo() const { return direct ? 0 : final_fbo ? final_fbo : world_read_fbo(); }
};

}  // namespace engine

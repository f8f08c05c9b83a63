// What the GL renderer keeps between frames (programs, buffers, meshes,
// terrain patches, render targets) and the small uniform helpers its passes
// share. Private to gl_renderer.cpp, gl_terrain.cpp and gl_hud.cpp.
#pragma once

#include <epoxy/gl.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/window/gl_renderer.h"
#include "platform/window/primitive_meshes.h"

namespace engine {

namespace gl_detail {

inline constexpr int kMeshCount = static_cast<int>(MeshKind::Count);

// What one mesh instance sends to the GPU: model matrix columns, then tint.
struct InstanceData {
    float model[16];
    float tint[4];
};
static_assert(sizeof(InstanceData) == 80);

struct Batch {
    int mesh = 0;
    std::uint32_t material = 0;
    std::size_t first = 0, count = 0;  // range in the instance buffer
};

struct HudVertex {
    float x, y, u, v, r, g, b, a, textured;
};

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
    glUniform2f(uniform(p, "u_fog_range"), f.environment.fog_start, f.environment.fog_end);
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
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(float)),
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
    std::array<Mesh, gl_detail::kMeshCount> meshes{};
    // Terrain patches by id, rebuilt when their version changes and dropped
    // once a frame no longer holds them.
    struct Terrain {
        Mesh mesh;
        std::uint64_t version = 0;
        bool used = false;
    };
    std::unordered_map<std::uint64_t, Terrain> terrain;
    GLuint mesh_program = 0, shadow_program = 0, sky_program = 0, billboard_program = 0;
    GLuint ribbon_program = 0, hud_program = 0;
    GLuint instance_vbo = 0;
    std::size_t instance_capacity = 0;

    GLuint empty_vao = 0;
    GLuint billboard_vao = 0, billboard_corner_vbo = 0, billboard_vbo = 0;
    GLuint ribbon_vao = 0, ribbon_vbo = 0;
    GLuint hud_vao = 0, hud_vbo = 0;
    GLuint atlas_texture = 0;
    std::uint64_t atlas_version = ~0ull;

    GLuint shadow_fbo = 0, shadow_texture = 0;
    // Render target: multisampled when asked, then resolved into `resolve`.
    GLuint fbo = 0, color_rb = 0, depth_rb = 0;
    GLuint resolve_fbo = 0, resolve_rb = 0;
    int width = 0, height = 0;

    Mat4 view{1.0f}, proj{1.0f}, view_proj{1.0f}, light_view_proj{1.0f};
    std::vector<gl_detail::InstanceData> instances;
    std::vector<gl_detail::Batch> shadow_batches, opaque_batches, blended_batches;
    std::vector<std::uint32_t> order;
    std::vector<float> scratch;
    std::vector<gl_detail::HudVertex> hud;

    GLuint read_fbo() const { return resolve_fbo ? resolve_fbo : fbo; }
};

}  // namespace engine

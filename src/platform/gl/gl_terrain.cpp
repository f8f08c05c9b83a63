// The terrain pass: height-field patches turned into meshes (rebuilt when a
// patch changes, freed when it goes) and drawn one instance per patch, into
// the shadow map and lit.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/gl/gl_renderer_impl.h"

namespace engine {

using namespace gl_detail;

namespace {

constexpr int kBlockCells = 16;  // a block's side, in cells

// A terrain patch as triangles: per-sample position and a normal from the
// slopes to its neighbours (one-sided at the edges), two triangles per cell,
// the cells laid out block by block.
MeshData build_terrain_mesh(const TerrainPatch& t, std::vector<TerrainBlock>& blocks) {
    MeshData d;
    const int rows = t.rows, cols = t.columns;
    const std::vector<float>& h = *t.heights;
    auto at = [&](int r, int c) {
        r = std::clamp(r, 0, rows - 1), c = std::clamp(c, 0, cols - 1);
        return h[static_cast<std::size_t>(r) * static_cast<std::size_t>(cols) +
                 static_cast<std::size_t>(c)];
    };
    d.vertices.reserve(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols) * 6);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            const int c0 = std::max(c - 1, 0), c1 = std::min(c + 1, cols - 1);
            const int r0 = std::max(r - 1, 0), r1 = std::min(r + 1, rows - 1);
            const float dx = (at(r, c1) - at(r, c0)) / (static_cast<float>(c1 - c0) * t.spacing.x);
            const float dz = (at(r1, c) - at(r0, c)) / (static_cast<float>(r1 - r0) * t.spacing.y);
            const Vec3 n = glm::normalize(Vec3(-dx, 1.0f, -dz));
            d.vertices.insert(d.vertices.end(),
                              {static_cast<float>(c) * t.spacing.x, at(r, c),
                               static_cast<float>(r) * t.spacing.y, n.x, n.y, n.z});
        }
    }
    d.indices.reserve(static_cast<std::size_t>(rows - 1) * static_cast<std::size_t>(cols - 1) * 6);
    blocks.clear();
    std::vector<std::uint32_t> coarse;  // after all the fine ones, so neighbours' runs still merge
    for (int br = 0; br + 1 < rows; br += kBlockCells) {
        for (int bc = 0; bc + 1 < cols; bc += kBlockCells) {
            TerrainBlock block;
            block.first = static_cast<GLsizei>(d.indices.size());
            const int r_end = std::min(br + kBlockCells, rows - 1),
                      c_end = std::min(bc + kBlockCells, cols - 1);
            float lo = 1e30f, hi = -1e30f;
            for (int r = br; r < r_end; ++r) {
                for (int c = bc; c < c_end; ++c) {
                    const auto i = static_cast<std::uint32_t>(r * cols + c);
                    const auto below = i + static_cast<std::uint32_t>(cols);
                    d.indices.insert(d.indices.end(), {i, below, i + 1, i + 1, below, below + 1});
                }
            }
            for (int r = br; r <= r_end; ++r)
                for (int c = bc; c <= c_end; ++c)
                    lo = std::min(lo, at(r, c)), hi = std::max(hi, at(r, c));
            block.count = static_cast<GLsizei>(d.indices.size()) - block.first;
            block.coarse_first = static_cast<GLsizei>(coarse.size());
            for (int r = br; r < r_end; r += 2) {
                const int r2 = std::min(r + 2, r_end);
                for (int c = bc; c < c_end; c += 2) {
                    const int c2 = std::min(c + 2, c_end);
                    const auto i = static_cast<std::uint32_t>(r * cols + c);
                    const auto right = static_cast<std::uint32_t>(r * cols + c2);
                    const auto below = static_cast<std::uint32_t>(r2 * cols + c);
                    const auto across = static_cast<std::uint32_t>(r2 * cols + c2);
                    coarse.insert(coarse.end(), {i, below, right, right, below, across});
                }
            }
            block.coarse_count = static_cast<GLsizei>(coarse.size()) - block.coarse_first;
            block.lo = Vec3(static_cast<float>(bc) * t.spacing.x, lo,
                            static_cast<float>(br) * t.spacing.y);
            block.hi = Vec3(static_cast<float>(c_end) * t.spacing.x, hi,
                            static_cast<float>(r_end) * t.spacing.y);
            blocks.push_back(block);
        }
    }
    const auto fine = static_cast<GLsizei>(d.indices.size());
    for (TerrainBlock& b : blocks) b.coarse_first += fine;
    d.indices.insert(d.indices.end(), coarse.begin(), coarse.end());
    return d;
}

bool drawable(const TerrainPatch& t) {
    return t.rows >= 2 && t.columns >= 2 && t.heights &&
           t.heights->size() ==
               static_cast<std::size_t>(t.rows) * static_cast<std::size_t>(t.columns);
}

// A patch is one instance: its matrix and tint go in as constant attributes.
void set_patch_instance(const TerrainPatch& t, bool with_tint) {
    for (GLuint c = 0; c < 4; ++c) glVertexAttrib4fv(2 + c, &t.model[static_cast<int>(c)][0]);
    if (with_tint) glVertexAttrib4f(6, t.tint.r, t.tint.g, t.tint.b, t.tint.a);
}

}  // namespace

void GlRenderer::sync_terrain(const RenderFrame& frame) {
    Impl& m = *impl_;
    for (auto& [id, t] : m.terrain) t.used = false;
    for (const TerrainPatch& patch : frame.terrain) {
        if (!drawable(patch)) continue;
        Impl::Terrain& t = m.terrain[patch.id];
        t.used = true;
        if (t.mesh.vao && t.version == patch.version) continue;
        t.mesh.upload(build_terrain_mesh(patch, t.blocks));
        // One patch is drawn as a single instance: no per-instance attributes.
        for (GLuint a = 2; a <= 6; ++a) glDisableVertexAttribArray(a);
        t.version = patch.version;
    }
    for (auto it = m.terrain.begin(); it != m.terrain.end();) {
        if (it->second.used) {
            ++it;
            continue;
        }
        glDeleteVertexArrays(1, &it->second.mesh.vao);
        glDeleteBuffers(1, &it->second.mesh.vbo);
        glDeleteBuffers(1, &it->second.mesh.ebo);
        it = m.terrain.erase(it);
    }
    glBindVertexArray(0);
}

// Into the shadow map with the shadow program bound, or lit
// with the mesh program bound and its frame uniforms set; the ground is
// always opaque.
void GlRenderer::draw_terrain(const RenderFrame& frame, TerrainPass pass) {
    Impl& m = *impl_;
    const MaterialDesc fallback{};
    const bool lit = pass == TerrainPass::Lit;
    for (const TerrainPatch& patch : frame.terrain) {
        if (pass == TerrainPass::Shadow && !patch.casts_shadow) continue;
        auto it = m.terrain.find(patch.id);
        if (it == m.terrain.end() || !drawable(patch)) continue;
        if (lit) {
            const MaterialDesc& mat = patch.material < frame.materials.size()
                                          ? frame.materials[patch.material]
                                          : fallback;
            glUniform1f(uniform(m.mesh_program, "u_lit"), mat.lit ? 1.0f : 0.0f);
            glUniform1f(uniform(m.mesh_program, "u_emissive"),
                        std::clamp(mat.emissive, 0.0f, 1.0f));
        }
        // The blocks that touch the view (or the sun's box), neighbours in
        // the index buffer merged into one run.
        const Frustum box(lit ? m.view_proj : m.light_view_proj);
        m.run_counts.clear();
        m.run_starts.clear();
        GLsizei end = -1;
        long long indices = 0;
        for (const auto& block : it->second.blocks) {
            const Vec3 centre(patch.model * Vec4((block.lo + block.hi) * 0.5f, 1.0f));
            const float radius =
                0.5f * glm::length(Vec3(patch.model * Vec4(block.hi - block.lo, 0.0f)));
            if (!box.touches(centre, radius)) continue;
            const GLsizei first = lit ? block.first : block.coarse_first;
            const GLsizei count = lit ? block.count : block.coarse_count;
            indices += count;
            if (first == end) {
                m.run_counts.back() += count;
            } else {
                m.run_counts.push_back(count);
                m.run_starts.push_back(reinterpret_cast<const void*>(
                    static_cast<std::uintptr_t>(first) * sizeof(std::uint32_t)));
            }
            end = first + count;
        }
        if (m.run_counts.empty()) continue;
        glBindVertexArray(it->second.mesh.vao);
        set_patch_instance(patch, lit);
        // A draw per run (GLES 3.0, the Android path, has no multi-draw).
        for (std::size_t r = 0; r < m.run_counts.size(); ++r)
            glDrawElements(GL_TRIANGLES, m.run_counts[r], GL_UNSIGNED_INT, m.run_starts[r]);
        const int runs = static_cast<int>(m.run_counts.size());
        stats_.draw_calls += runs;
        const long long triangles = indices / 3;
        if (pass == TerrainPass::Shadow)
            stats_.shadow_draw_calls += runs, stats_.shadow_triangles += triangles;
        if (lit) ++stats_.terrain_patches, stats_.triangles += triangles;
    }
}

}  // namespace engine

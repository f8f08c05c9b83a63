// What the renderer keeps only to save making it again, and lets go of when
// memory is short.
#include <epoxy/gl.h>

#include "platform/gl/gl_renderer.h"
#include "platform/gl/gl_renderer_impl.h"

namespace engine {

int GlRenderer::free_caches() {
    Impl& m = *impl_;
    int freed = 0;
    for (auto& [id, t] : m.terrain) {
        glDeleteVertexArrays(1, &t.mesh.vao);
        glDeleteBuffers(1, &t.mesh.vbo);
        glDeleteBuffers(1, &t.mesh.ebo);
        ++freed;
    }
    m.terrain.clear();
    // A picture that did not load stays noted, so it is not warned about again.
    for (auto it = m.pictures.begin(); it != m.pictures.end();) {
        if (!it->second) {
            ++it;
            continue;
        }
        glDeleteTextures(1, &it->second);
        it = m.pictures.erase(it);
        ++freed;
    }
    return freed;
}

int GlRenderer::cached_count() const {
    int n = static_cast<int>(impl_->terrain.size());
    for (const auto& [file, texture] : impl_->pictures) n += texture != 0;
    return n;
}

}  // namespace engine

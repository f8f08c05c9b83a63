/*
 * Turns ImGui's draw data into scissored, indexed GL draws. The GL objects are made by the first
 * draw that has something to show, not by the constructor, so a GL context and an ImGui context
 * must be current by then. A failed set-up is remembered and its message kept, and later draws
 * return at once. The font texture's GL name is handed to ImGui as its texture ID and comes back
 * with the draw commands, which is how each draw finds its texture. The GL objects are held until
 * the drawer is destroyed, which again needs the context current.
 */
#include "platform/gl/gl_imgui.h"

#include <epoxy/gl.h>
#include <imgui.h>

#include <cstddef>

#include "platform/gl/gl_shaders.h"

namespace engine::gl {

namespace {

// Maps ImGui's y-down coordinates to clip space: on an 800 x 600 display, (0, 0) becomes (-1, 1)
// and (800, 600) becomes (1, -1).
const char* const kImGuiVertex = R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = vec4(a_position.x / u_screen.x * 2.0 - 1.0, 1.0 - a_position.y / u_screen.y * 2.0, 0.0, 1.0);
}
)";

// Text and plain shapes share this shader: ImGui points untextured shapes at a white spot in the
// font atlas, so the product is just their colour.
const char* const kImGuiFragment = R"(
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_atlas;
out vec4 frag_color;
void main() {
    frag_color = v_color * texture(u_atlas, v_uv);
}
)";

}  // namespace

struct ImGuiDrawer::Gl {
    GLuint program = 0, vao = 0, vbo = 0, ibo = 0, atlas = 0;
    GLint screen = -1, sampler = -1;
};

// Defined here rather than in the header because the unique_ptr member needs the complete `Gl`
// type, which only this file has.
ImGuiDrawer::ImGuiDrawer() = default;

ImGuiDrawer::~ImGuiDrawer() {
    // Null when nothing was ever drawn or set-up failed; no GL call is made then.
    if (!gl_) return;
    glDeleteProgram(gl_->program);
    glDeleteVertexArrays(1, &gl_->vao);
    glDeleteBuffers(1, &gl_->vbo);
    glDeleteBuffers(1, &gl_->ibo);
    glDeleteTextures(1, &gl_->atlas);
}

// Fills a local `Gl` and moves it into `gl_` only at the end, so a non-null `gl_` means set-up
// finished. `tried_` is set first so that a failure counts too.
bool ImGuiDrawer::init() {
    tried_ = true;
    auto g = std::make_unique<Gl>();
    g->program = build_program("imgui", kImGuiVertex, kImGuiFragment, error_);
    if (!g->program) return false;
    g->screen = glGetUniformLocation(g->program, "u_screen");
    g->sampler = glGetUniformLocation(g->program, "u_atlas");
    glGenVertexArrays(1, &g->vao);
    glGenBuffers(1, &g->vbo);
    glGenBuffers(1, &g->ibo);
    glBindVertexArray(g->vao);
    glBindBuffer(GL_ARRAY_BUFFER, g->vbo);
    // The vertex array records this binding, so it must be made while the array is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g->ibo);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                          reinterpret_cast<void*>(offsetof(ImDrawVert, pos)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                          reinterpret_cast<void*>(offsetof(ImDrawVert, uv)));
    // Four packed bytes, normalised: 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImDrawVert),
                          reinterpret_cast<void*>(offsetof(ImDrawVert, col)));
    glBindVertexArray(0);

    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    ImGuiIO& io = ImGui::GetIO();
    // The pixels belong to ImGui's font atlas and are not freed here.
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    glGenTextures(1, &g->atlas);
    glBindTexture(GL_TEXTURE_2D, g->atlas);
    // There are no mipmaps, and GL's default minifying filter would need them for the texture to
    // be usable.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glBindTexture(GL_TEXTURE_2D, 0);
    io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(g->atlas)));
    gl_ = std::move(g);
    return true;
}

void ImGuiDrawer::draw(ImDrawData* data, int width, int height) {
    if (!data || data->CmdListsCount == 0 || width <= 0 || height <= 0) return;
    // Once set-up has failed, `tried_` stops it from being run again every frame.
    if (!gl_ && (tried_ || !init())) return;
    Gl& g = *gl_;
    // What this changes, to set back after.
    GLboolean blend = glIsEnabled(GL_BLEND), cull = glIsEnabled(GL_CULL_FACE),
              depth = glIsEnabled(GL_DEPTH_TEST), scissor = glIsEnabled(GL_SCISSOR_TEST);
    GLint blend_src = 0, blend_dst = 0;
    glGetIntegerv(GL_BLEND_SRC_RGB, &blend_src);
    glGetIntegerv(GL_BLEND_DST_RGB, &blend_dst);

    glViewport(0, 0, width, height);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_SCISSOR_TEST);
    glUseProgram(g.program);
    // ImGui lays out in its display size; the picture may be larger (scaled output).
    const float sx = width / data->DisplaySize.x, sy = height / data->DisplaySize.y;
    // The shader gets the display size while the viewport has the full pixel size, so GL does the
    // scaling of vertices. Clip rectangles are in pixels and need `sx` and `sy`: 1280 units on
    // 2560 pixels makes x = 100 into 200.
    glUniform2f(g.screen, data->DisplaySize.x, data->DisplaySize.y);
    glUniform1i(g.sampler, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    for (int n = 0; n < data->CmdListsCount; ++n) {
        const ImDrawList* list = data->CmdLists[n];
        // Each list replaces the contents of both buffers, so its commands must be issued before
        // the next list is uploaded.
        glBufferData(GL_ARRAY_BUFFER, list->VtxBuffer.Size * sizeof(ImDrawVert),
                     list->VtxBuffer.Data, GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, list->IdxBuffer.Size * sizeof(ImDrawIdx),
                     list->IdxBuffer.Data, GL_STREAM_DRAW);
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            // Commands that carry a callback are skipped; the callback is not run.
            if (cmd.UserCallback) continue;
            const ImVec2 off = data->DisplayPos;
            const float x0 = (cmd.ClipRect.x - off.x) * sx, y0 = (cmd.ClipRect.y - off.y) * sy;
            const float x1 = (cmd.ClipRect.z - off.x) * sx, y1 = (cmd.ClipRect.w - off.y) * sy;
            // Leaves out empty rectangles; glScissor rejects a negative size.
            if (x1 <= x0 || y1 <= y0) continue;
            // GL measures the scissor box from the bottom: with height 600, a clip from y 100 to
            // 150 starts at 450 and is 50 high.
            glScissor(static_cast<GLint>(x0), static_cast<GLint>(height - y1),
                      static_cast<GLsizei>(x1 - x0), static_cast<GLsizei>(y1 - y0));
            glBindTexture(GL_TEXTURE_2D,
                          static_cast<GLuint>(reinterpret_cast<std::uintptr_t>(cmd.GetTexID())));
            // `IdxOffset` counts indices and GL wants bytes: with 16-bit indices, 30 becomes 60.
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount),
                           sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(
                               static_cast<std::uintptr_t>(cmd.IdxOffset * sizeof(ImDrawIdx))));
        }
    }
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBlendFunc(static_cast<GLenum>(blend_src), static_cast<GLenum>(blend_dst));
    // Blending and scissoring were forced on, culling and depth testing off, so each needs undoing
    // only if it was the other way before.
    if (!blend) glDisable(GL_BLEND);
    if (cull) glEnable(GL_CULL_FACE);
    if (depth) glEnable(GL_DEPTH_TEST);
    if (!scissor) glDisable(GL_SCISSOR_TEST);
}

}  // namespace engine::gl

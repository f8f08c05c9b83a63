// The HUD pass: solid quads and text labels in sort order, then the
// frame-time overlay, laid out with the glyph atlas and drawn over the frame
// in screen pixels.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/window/gl_renderer_impl.h"

namespace engine {

using namespace gl_detail;

// Vertices for solids and glyphs alike go into one list, rebuilt on each call and drawn with a
// single draw call. Depth testing is off by then, so list order alone decides what covers what.
void GlRenderer::draw_hud(const RenderFrame& frame) {
    Impl& m = *impl_;
    auto& hud = m.hud;
    hud.clear();
    auto quad = [&](Vec2 a, Vec2 b, Vec2 ua, Vec2 ub, const Color& c, float textured) {
        HudVertex v00{a.x, a.y, ua.x, ua.y, c.r, c.g, c.b, c.a, textured};
        HudVertex v10{b.x, a.y, ub.x, ua.y, c.r, c.g, c.b, c.a, textured};
        HudVertex v11{b.x, b.y, ub.x, ub.y, c.r, c.g, c.b, c.a, textured};
        HudVertex v01{a.x, b.y, ua.x, ub.y, c.r, c.g, c.b, c.a, textured};
        // Two triangles share the v00 to v11 diagonal. The textured value travels in each vertex,
        // which lets solid quads and glyphs mix in one draw.
        hud.insert(hud.end(), {v00, v10, v11, v00, v11, v01});
        ++stats_.hud_quads;
    };
    // Glyph texture coordinates stay in atlas pixels until every label is laid
    // out, since a new character can grow the atlas part-way through.
    auto text = [&](const std::string& s, Vec2 a, Vec2 b, float size, TextAlign align, const Color& c) {
        if (!atlas_.loaded()) return;
        for (const GlyphQuad& g : atlas_.layout(s, a, b, size, align)) quad(g.min, g.max, g.uv_min, g.uv_max, c, 1.0f);
    };

    struct Item {
        int sort;
        bool is_text;
        std::size_t index;
    };
    std::vector<Item> items;
    items.reserve(frame.hud_quads.size() + frame.hud_texts.size());
    for (std::size_t i = 0; i < frame.hud_quads.size(); ++i) items.push_back({frame.hud_quads[i].sort, false, i});
    for (std::size_t i = 0; i < frame.hud_texts.size(); ++i) items.push_back({frame.hud_texts[i].sort, true, i});
    // The sort must be stable: quads were pushed before texts, so a label and a panel that both
    // have sort 5 come out panel first, label on top.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.sort < b.sort; });
    for (const Item& it : items) {
        if (it.is_text) {
            const HudText& t = frame.hud_texts[it.index];
            text(t.text, t.min, t.max, t.size, t.align, t.color);
        } else {
            const HudQuad& q = frame.hud_quads[it.index];
            quad(q.min, q.max, {0, 0}, {0, 0}, q.color, 0.0f);
        }
    }
    if (!frame.overlay_lines.empty()) {
        const float line = 16.0f, pad = 6.0f;
        float widest = 0;
        for (const auto& l : frame.overlay_lines) {
            if (atlas_.loaded()) widest = std::max(widest, atlas_.line_width(decode_utf8(l), line));
        }
        // Three lines give a bottom edge of 8 + 48 + 12 = 68. With no font loaded widest stays 0,
        // leaving a box 12 pixels wide.
        Vec2 a{8, 8}, b{8 + widest + 2 * pad, 8 + line * frame.overlay_lines.size() + 2 * pad};
        quad(a, b, {0, 0}, {0, 0}, Color{0, 0, 0, 0.6f}, 0.0f);
        std::string joined;
        for (std::size_t i = 0; i < frame.overlay_lines.size(); ++i)
            joined += (i ? "\n" : "") + frame.overlay_lines[i];
        text(joined, a + Vec2(pad), b - Vec2(pad), line, TextAlign::Left, Color{1, 1, 0.6f, 1});
    }
    // An empty HUD leaves the GL state alone, and a changed atlas stays pending until a later call
    // gets past this point.
    if (hud.empty()) return;

    if (atlas_.loaded()) {
        // Scales atlas pixels to the 0 to 1 range, so pixel 64 of a 256-wide atlas becomes 0.25.
        // The zeros of solid quads are unaffected.
        float iw = 1.0f / static_cast<float>(atlas_.width()), ih = 1.0f / static_cast<float>(atlas_.height());
        for (HudVertex& v : hud) v.u *= iw, v.v *= ih;
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m.atlas_texture);
    if (atlas_.loaded() && atlas_.version() != m.atlas_version) {
        // Atlas rows are one byte per pixel with no padding; GL's default alignment of 4 would
        // skew the image at widths not divisible by 4.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas_.width(), atlas_.height(), 0, GL_RED, GL_UNSIGNED_BYTE,
                     atlas_.pixels().data());
        m.atlas_version = atlas_.version();
    }
    glBindBuffer(GL_ARRAY_BUFFER, m.hud_vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(hud.size() * sizeof(HudVertex)), hud.data(),
                 GL_STREAM_DRAW);
    GLuint p = m.hud_program;
    glUseProgram(p);
    glUniform2f(uniform(p, "u_screen"), static_cast<float>(m.width), static_cast<float>(m.height));
    glUniform1i(uniform(p, "u_atlas"), 0);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(m.hud_vao);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(hud.size()));
    ++stats_.draw_calls;
    glDisable(GL_BLEND);
    // Depth writes come back on because glClear leaves the depth buffer untouched while they are
    // masked.
    glDepthMask(GL_TRUE);
}

}  // namespace engine

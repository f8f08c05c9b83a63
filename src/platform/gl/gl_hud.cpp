// The HUD pass: solid quads, pictures and text labels (with their soft
// shadows) in sort order, then the frame-time overlay, laid out with the glyph
// atlas and drawn over the frame in screen pixels at the screen's full size.
#include <stb_image.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/gl/gl_renderer_impl.h"
#include "platform/log.h"

namespace engine {

using namespace gl_detail;

namespace {

// Limit on each side of a picture: at 4 bytes a pixel, the largest one takes 4096 x 4096 x 4 = 64
// MiB before its mipmaps.
constexpr int kMaxPictureSide = 4096;

// A picture from a PNG file, mipmapped so it stays smooth drawn smaller; 0
// (with a warning) for a file that does not load or is too large. The file is
// read through `read` when given (content in a packed file), else from disk.
GLuint load_picture(const std::string& file, const RendererOptions& options) {
    // Every failure path returns 0 before a texture is made, so nothing has to be released. With
    // no `read_file`, `read` is true and `bytes` stays empty, and stb_image opens the file by name
    // further down.
    int w = 0, h = 0, channels = 0;
    std::string bytes, why;
    const bool read = !options.read_file || options.read_file(file, bytes, why);
    // stb_image takes the length as an int, so anything over 0x7fffffff bytes is refused before
    // the cast below could overflow. `why` is only used when the read itself failed.
    if (!read || bytes.size() > 0x7fffffff) {
        log_warning(file + ": cannot read the picture (" + (read ? "too large" : why) +
                    "); drawing its colour");
        return 0;
    }
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int size = static_cast<int>(bytes.size());
    const bool from_memory = static_cast<bool>(options.read_file);
    // Only the header is looked at here, so a picture with too large a side is turned down before
    // memory is spent on decoding it.
    if (!(from_memory ? stbi_info_from_memory(data, size, &w, &h, &channels)
                      : stbi_info(file.c_str(), &w, &h, &channels)) ||
        w <= 0 || h <= 0 || w > kMaxPictureSide || h > kMaxPictureSide) {
        log_warning(file + ": not a picture of at most " + std::to_string(kMaxPictureSide) + "x" +
                    std::to_string(kMaxPictureSide) + " pixels; drawing its colour");
        return 0;
    }
    // The 4 asks for RGBA whatever the file holds, to match the GL_RGBA upload below; `channels`
    // still gets the file's own count.
    stbi_uc* px = from_memory ? stbi_load_from_memory(data, size, &w, &h, &channels, 4)
                              : stbi_load(file.c_str(), &w, &h, &channels, 4);
    if (!px) {
        const char* reason = stbi_failure_reason();
        log_warning(file + ": cannot read the picture (" + (reason ? reason : "not a PNG") +
                    "); drawing its colour");
        return 0;
    }
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    stbi_image_free(px);
    set_texture_sampling(true, GL_CLAMP_TO_EDGE);
    return tex;
}

}  // namespace

// Works in two halves: first it builds the vertices and batches on the CPU, loading pictures and
// adding glyphs as it meets them, then it uploads everything once and draws batch by batch. The
// vertex and batch lists live in Impl and are only cleared here, so their storage is reused from
// frame to frame.
void GlRenderer::draw_hud(const RenderFrame& frame) {
    Impl& m = *impl_;
    auto& hud = m.hud;
    auto& batches = m.hud_batches;
    hud.clear();
    batches.clear();
    auto quad = [&](Vec2 a, Vec2 b, Vec2 ua, Vec2 ub, const Color& c, float mode, float saturation,
                    GLuint picture) {
        // A batch is a run of neighbouring quads with the same picture; solid quads and glyphs
        // both use 0 and so share one. Solid, text, picture A, picture A, text gives three
        // batches. Runs that are apart are not merged, as that would break the sort order. `first`
        // is taken before the six vertices go in.
        if (batches.empty() || batches.back().picture != picture)
            batches.push_back({hud.size(), 0, picture});
        HudVertex v00{a.x, a.y, ua.x, ua.y, c.r, c.g, c.b, c.a, mode, saturation};
        HudVertex v10{b.x, a.y, ub.x, ua.y, c.r, c.g, c.b, c.a, mode, saturation};
        HudVertex v11{b.x, b.y, ub.x, ub.y, c.r, c.g, c.b, c.a, mode, saturation};
        HudVertex v01{a.x, b.y, ua.x, ub.y, c.r, c.g, c.b, c.a, mode, saturation};
        hud.insert(hud.end(), {v00, v10, v11, v00, v11, v01});
        batches.back().count += 6;
        // Counts glyphs and their shadow copies too: a label of 10 glyphs with a shadow adds 60.
        ++stats_.hud_quads;
    };
    // Glyph texture coordinates stay in atlas pixels until every label is laid
    // out, since a new character can grow the atlas part-way through.
    // Pictures go in batches of their own (their own program).
    auto text = [&](const std::string& s, Vec2 a, Vec2 b, float size, TextAlign align,
                    const Color& c, const Color& shadow) {
        if (!atlas_.loaded()) return;
        const std::vector<GlyphQuad> glyphs = atlas_.layout(s, a, b, size, align);
        if (shadow.a > 0) {
            // A soft shadow: the glyphs a little down and to the right, a few
            // times over at low alpha, so they blur into a dark halo.
            const float d = std::max(1.0f, size / 22.0f);
            // At size 44, `d` is 2, so the copies sit at (2, 2), (3.6, 3.6), (0, 2.8), (2.8, 0)
            // and (-1.2, 2). Each has 0.38 of the shadow's alpha; where all five fully cover a
            // pixel, an opaque shadow builds up to about 0.91.
            const Vec2 offsets[] = {
                {d, d}, {1.8f * d, 1.8f * d}, {0, 1.4f * d}, {1.4f * d, 0}, {-0.6f * d, d}};
            Color sc = shadow;
            sc.a = shadow.a * 0.38f;
            for (Vec2 o : offsets)
                for (const GlyphQuad& g : glyphs)
                    quad(g.min + o, g.max + o, g.uv_min, g.uv_max, sc, 1.0f, 1.0f, 0);
        }
        // Added after the shadow, since later quads blend over earlier ones.
        for (const GlyphQuad& g : glyphs) quad(g.min, g.max, g.uv_min, g.uv_max, c, 1.0f, 1.0f, 0);
    };
    // Loads a picture the first time it is named. A failed load is stored as 0 as well, so the
    // file is not read again each frame, and its quad falls back to the plain colour.
    auto picture_of = [&](const std::string& file) -> GLuint {
        if (file.empty()) return 0;
        auto it = m.pictures.find(file);
        if (it == m.pictures.end())
            it = m.pictures.emplace(file, load_picture(file, options_)).first;
        return it->second;
    };

    // `index` points into the frame's texts or its quads, depending on `is_text`.
    struct Item {
        int sort;
        bool is_text;
        std::size_t index;
    };
    std::vector<Item> items;
    items.reserve(frame.hud_quads.size() + frame.hud_texts.size());
    for (std::size_t i = 0; i < frame.hud_quads.size(); ++i)
        items.push_back({frame.hud_quads[i].sort, false, i});
    for (std::size_t i = 0; i < frame.hud_texts.size(); ++i)
        items.push_back({frame.hud_texts[i].sort, true, i});
    // The sort has to be stable: quads were listed before texts, so at an equal `sort` a label
    // lands on top of its panel, and items of one kind keep the frame's order.
    std::stable_sort(items.begin(), items.end(),
                     [](const Item& a, const Item& b) { return a.sort < b.sort; });
    for (const Item& it : items) {
        if (it.is_text) {
            const HudText& t = frame.hud_texts[it.index];
            text(t.text, t.min, t.max, t.size, t.align, t.color, t.shadow);
            continue;
        }
        const HudQuad& q = frame.hud_quads[it.index];
        if (GLuint picture = picture_of(q.texture)) {
            // The mode tells the vertices apart: 0 is a solid quad, 1 a glyph, 2 a picture.
            quad(q.min, q.max, {0, 0}, {1, 1}, q.color, 2.0f, std::clamp(q.saturation, 0.0f, 1.0f),
                 picture);
        } else {
            quad(q.min, q.max, {0, 0}, {0, 0}, q.color, 0.0f, 1.0f, 0);
        }
    }
    if (!frame.overlay_lines.empty()) {
        const float line = 16.0f, pad = 6.0f;
        float widest = 0;
        for (const auto& l : frame.overlay_lines) {
            if (atlas_.loaded()) widest = std::max(widest, atlas_.line_width(decode_utf8(l), line));
        }
        // Three lines, the widest 100 pixels, give a box from (8, 8) to (120, 68): 100 + 12 wide
        // and 48 + 12 high. The text is then laid out inside the padding.
        Vec2 a{8, 8}, b{8 + widest + 2 * pad, 8 + line * frame.overlay_lines.size() + 2 * pad};
        quad(a, b, {0, 0}, {0, 0}, Color{0, 0, 0, 0.6f}, 0.0f, 1.0f, 0);
        std::string joined;
        for (std::size_t i = 0; i < frame.overlay_lines.size(); ++i)
            joined += (i ? "\n" : "") + frame.overlay_lines[i];
        text(joined, a + Vec2(pad), b - Vec2(pad), line, TextAlign::Left, Color{1, 1, 0.6f, 1},
             Color{0, 0, 0, 0});
    }
    if (hud.empty()) return;

    // Only glyphs (mode 1) are scaled from atlas pixels to 0..1; pictures already use 0..1. In an
    // atlas 512 wide, u = 128 becomes 0.25. This must wait until the last layout call, overlay
    // included, because the size may change until then.
    if (atlas_.loaded()) {
        float iw = 1.0f / static_cast<float>(atlas_.width()),
              ih = 1.0f / static_cast<float>(atlas_.height());
        for (HudVertex& v : hud)
            if (v.mode > 0.5f && v.mode < 1.5f) v.u *= iw, v.v *= ih;
    }
    // Loading a picture above binds it to whichever unit was active, so the atlas is bound afresh
    // here, after all loading is done.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m.atlas_texture);
    // The whole atlas is sent again, but only when its version has moved on since the last upload.
    // Its rows are one byte a pixel, so the default 4-byte row alignment would skew any width not
    // divisible by 4.
    if (atlas_.loaded() && atlas_.version() != m.atlas_version) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas_.width(), atlas_.height(), 0, GL_RED,
                     GL_UNSIGNED_BYTE, atlas_.pixels().data());
        m.atlas_version = atlas_.version();
    }
    glBindBuffer(GL_ARRAY_BUFFER, m.hud_vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(hud.size() * sizeof(HudVertex)),
                 hud.data(), GL_STREAM_DRAW);
    // The HUD program comes last on purpose: it is left in use, which is what `in_use` starts from
    // below. Swapping the two would draw the first text batch with the picture program.
    for (GLuint p : {m.hud_picture_program, m.hud_program}) {
        glUseProgram(p);
        glUniform2f(uniform(p, "u_screen"), static_cast<float>(m.width),
                    static_cast<float>(m.height));
        glUniform1i(uniform(p, p == m.hud_program ? "u_atlas" : "u_picture"),
                    p == m.hud_program ? 0 : 1);
    }
    GLuint in_use = m.hud_program;
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(m.hud_vao);
    for (const HudBatch& b : batches) {
        const GLuint p = b.picture ? m.hud_picture_program : m.hud_program;
        if (p != in_use) glUseProgram(in_use = p);
        if (b.picture) {
            // Pictures go on unit 1, so the atlas stays bound on unit 0 for the text batches that
            // follow.
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, b.picture);
        }
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
        ++stats_.draw_calls;
    }
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

}  // namespace engine

#include "platform/render/glyph_atlas.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace engine {

namespace {
constexpr int kPadding = 1;      // empty pixels around each glyph so linear filtering stays clean
constexpr int kMaxHeight = 8192; // the atlas grows downwards up to this
constexpr char32_t kReplacement = 0xFFFD;
}  // namespace

std::u32string decode_utf8(const std::string& text) {
    std::u32string out;
    out.reserve(text.size());
    std::size_t i = 0, n = text.size();
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t cp = 0;
        if (c < 0x80) {
            out.push_back(c);
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1, cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2, cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3, cp = c & 0x07;
        } else {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            if (i + k >= n) {  // cut off at the end of the text
                ok = false;
                break;
            }
            unsigned char cc = static_cast<unsigned char>(text[i + k]);
            if ((cc & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are malformed too.
        static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        if (!ok || cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

void GlyphAtlas::FontInfoDeleter::operator()(stbtt_fontinfo* info) const { delete info; }

GlyphAtlas::GlyphAtlas(float pixel_height) : pixel_height_(std::max(4.0f, pixel_height)) {}
GlyphAtlas::~GlyphAtlas() = default;

bool GlyphAtlas::load_font(const std::string& path, int face, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot open font file";
        return false;
    }
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    if (data.empty()) {
        error = path + ": font file is empty";
        return false;
    }
    int offset = stbtt_GetFontOffsetForIndex(data.data(), face);
    if (offset < 0) {
        error = path + ": no face " + std::to_string(face) + " in font file";
        return false;
    }
    auto info = std::unique_ptr<stbtt_fontinfo, FontInfoDeleter>(new stbtt_fontinfo{});
    if (!stbtt_InitFont(info.get(), data.data(), offset)) {
        error = path + ": not a TrueType font (face " + std::to_string(face) + ")";
        return false;
    }
    font_data_ = std::move(data);  // the buffer moves with the vector, so info's pointer stays valid
    font_info_ = std::move(info);
    scale_ = stbtt_ScaleForPixelHeight(font_info_.get(), pixel_height_);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(font_info_.get(), &ascent, &descent, &gap);
    ascent_ = ascent * scale_;
    glyphs_.clear();
    height_ = 256;
    pixels_.assign(static_cast<std::size_t>(width_) * height_, 0);
    shelf_x_ = shelf_y_ = shelf_h_ = 0;
    ++version_;
    return true;
}

void GlyphAtlas::add_text(const std::string& utf8) {
    for (char32_t cp : decode_utf8(utf8)) add_code_point(cp);
}

void GlyphAtlas::add_code_point(char32_t cp) { glyph(cp); }

void GlyphAtlas::grow() {
    height_ *= 2;
    pixels_.resize(static_cast<std::size_t>(width_) * height_, 0);
    ++version_;
}

bool GlyphAtlas::place(int w, int h, int& x, int& y) {
    if (w + 2 * kPadding > width_) return false;
    if (shelf_x_ + w + 2 * kPadding > width_) {
        shelf_y_ += shelf_h_;
        shelf_x_ = 0;
        shelf_h_ = 0;
    }
    while (shelf_y_ + h + 2 * kPadding > height_) {
        if (height_ * 2 > kMaxHeight) return false;
        grow();
    }
    x = shelf_x_ + kPadding;
    y = shelf_y_ + kPadding;
    shelf_x_ += w + 2 * kPadding;
    shelf_h_ = std::max(shelf_h_, h + 2 * kPadding);
    return true;
}

const Glyph* GlyphAtlas::glyph(char32_t cp) {
    if (!font_info_) return nullptr;
    auto it = glyphs_.find(cp);
    if (it != glyphs_.end()) return &it->second;

    Glyph g;
    int index = stbtt_FindGlyphIndex(font_info_.get(), static_cast<int>(cp));
    g.in_font = index != 0;
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(font_info_.get(), index, &advance, &bearing);
    g.advance = advance * scale_;
    if (cp == '\n' || cp == '\r' || cp == '\t' || cp == ' ') {
        if (cp == '\t') g.advance = 4 * g.advance;
        // Whitespace has no bitmap.
        return &glyphs_.emplace(cp, g).first->second;
    }
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(font_info_.get(), index, scale_, scale_, &x0, &y0, &x1, &y1);
    int w = x1 - x0, h = y1 - y0;
    if (w > 0 && h > 0) {
        int x = 0, y = 0;
        if (place(w, h, x, y)) {
            stbtt_MakeGlyphBitmap(font_info_.get(), pixels_.data() + y * width_ + x, w, h,
                                  width_, scale_, scale_, index);
            g.x = x, g.y = y, g.w = w, g.h = h;
            g.x_offset = static_cast<float>(x0);
            g.y_offset = static_cast<float>(y0);
            ++version_;
        }
        // A full atlas leaves the glyph without a bitmap: it takes its space but shows nothing.
    }
    return &glyphs_.emplace(cp, g).first->second;
}

float GlyphAtlas::line_width(const std::u32string& line, float size) {
    float s = size / pixel_height_;
    float w = 0;
    for (char32_t cp : line) {
        if (const Glyph* g = glyph(cp)) w += g->advance * s;
    }
    return w;
}

std::vector<GlyphQuad> GlyphAtlas::layout(const std::string& text, Vec2 min, Vec2 max,
                                          float size, TextAlign align) {
    std::vector<GlyphQuad> quads;
    if (!font_info_ || !(size > 0)) return quads;
    std::u32string all = decode_utf8(text);
    // Rasterise everything first so no glyph moves while we lay out.
    for (char32_t cp : all) glyph(cp);
    float s = size / pixel_height_;
    float baseline = min.y + ascent_ * s;
    std::size_t start = 0;
    while (start <= all.size()) {
        std::size_t end = all.find(U'\n', start);
        if (end == std::u32string::npos) end = all.size();
        std::u32string line = all.substr(start, end - start);
        if (!line.empty() && line.back() == U'\r') line.pop_back();
        float w = line_width(line, size);
        float pen = min.x;
        if (align == TextAlign::Center) pen = (min.x + max.x - w) * 0.5f;
        if (align == TextAlign::Right) pen = max.x - w;
        for (char32_t cp : line) {
            const Glyph& g = *glyph(cp);
            if (g.w > 0) {
                GlyphQuad q;
                q.min = {pen + g.x_offset * s, baseline + g.y_offset * s};
                q.max = {q.min.x + g.w * s, q.min.y + g.h * s};
                q.uv_min = {static_cast<float>(g.x), static_cast<float>(g.y)};
                q.uv_max = {static_cast<float>(g.x + g.w), static_cast<float>(g.y + g.h)};
                quads.push_back(q);
            }
            pen += g.advance * s;
        }
        baseline += size;
        start = end + 1;
    }
    return quads;
}

}  // namespace engine

/*
 * Turns code points into grey bitmaps packed in one byte-per-pixel image, and text into quads that
 * point at them. A font is loaded first: load_font checks a candidate fully, then swaps it in and
 * resets cache, image and packing position together. After that glyph() is the one way in for new
 * bitmaps: it looks in the cache, activates the pixel size, renders, asks place() for room and
 * copies the pixels. Measuring and layout go through it too, so they can change the image and its
 * version. The face's active size is shared state, set again before each load of a new glyph.
 */
#include "platform/render/glyph_atlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace engine {

namespace {
constexpr int kPadding = 1;       // empty pixels around each glyph so linear filtering stays clean
constexpr int kMaxHeight = 8192;  // the atlas grows downwards up to this
constexpr char32_t kReplacement = 0xFFFD;
constexpr int kMinPixelSize = 4, kMaxPixelSize = 512;
}  // namespace

// A malformed sequence costs one box and skips only its first byte, so decoding picks up again at
// the very next one. The bytes E4 BB 41 give a box for E4, a box for the stray BB, then 'A'.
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
            // Each continuation byte adds six low bits: E4 BB BB starts as 0x4, becomes 0x13B,
            // then 0x4EFB.
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are malformed too.
        static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        // `extra` is 1 to 3 here, as ASCII has already been handled. C0 80 decodes to 0, below the
        // 0x80 a two-byte form must reach, and is refused.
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

// Owns the library, the face and the bytes under it. The destructor body runs before the members
// are destroyed, so the face is closed while `bytes` still exists; null handles let a half-built
// Font be deleted too.
struct GlyphAtlas::Font {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    std::string bytes;  // FreeType reads the face from here
    std::unordered_map<int, FT_Size> sizes;

    ~Font() {
        if (face) FT_Done_Face(face);  // its sizes go with it
        if (library) FT_Done_FreeType(library);
    }

    // Makes `pixels` the active size: lines that high, measured from the
    // font's ascender to its descender.
    FT_Size size(int pixels) {
        // A size already set up must still be activated, because FT_Load_Glyph works at whichever
        // size is active on the face.
        auto it = sizes.find(pixels);
        if (it != sizes.end()) {
            FT_Activate_Size(it->second);
            return it->second;
        }
        FT_Size s = nullptr;
        if (FT_New_Size(face, &s) != 0) return nullptr;
        FT_Activate_Size(s);
        FT_Size_RequestRec req{};
        // A font without vertical metrics is sized by its em instead.
        req.type = face->ascender - face->descender > 0 ? FT_SIZE_REQUEST_TYPE_REAL_DIM
                                                        : FT_SIZE_REQUEST_TYPE_NOMINAL;
        // FreeType takes the height in 64ths of a pixel, so 48 becomes 3072. The width stays 0,
        // which makes it scale like the height.
        req.height = static_cast<FT_Long>(pixels) * 64;
        if (FT_Request_Size(face, &req) != 0) {
            // Only sizes that were set successfully enter the map; glyph() relies on that when it
            // looks a size up there.
            FT_Done_Size(s);
            return nullptr;
        }
        return sizes.emplace(pixels, s).first->second;
    }

    // y_scale turns font units into 64ths of a pixel. With ascender 880 and descender -120, a 48
    // pixel line has its baseline about 42.2 pixels down.
    float ascent(FT_Size s) const {
        return static_cast<float>(FT_MulFix(face->ascender, s->metrics.y_scale)) / 64.0f;
    }
};

void GlyphAtlas::FontDeleter::operator()(Font* f) const {
    delete f;
}

GlyphAtlas::GlyphAtlas(float pixel_height) : pixel_height_(std::max(4.0f, pixel_height)) {}
GlyphAtlas::~GlyphAtlas() = default;

namespace {

std::string ft_error(FT_Error err) {
    const char* text = FT_Error_String(err);
    return "FreeType error " + std::to_string(err) + (text ? std::string(": ") + text : "");
}

// Embedded bitmaps are left out so that glyphs come from outlines and render as 8-bit grey, the
// one format glyph() copies.
constexpr FT_Int32 kLoadFlags = FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT;

}  // namespace

bool GlyphAtlas::load_font(const std::string& path, int face, std::string& error) {
    // Everything is built in this local object, so each early return frees it and leaves the font
    // in use untouched.
    auto font = std::unique_ptr<Font, FontDeleter>(new Font());
    if (!read_font_file(path, font->bytes, error)) return false;
    std::string why;
    if (!check_font_bytes(font->bytes, face, why)) {
        error = path + ": " + why;
        return false;
    }
    FT_Error err = FT_Init_FreeType(&font->library);
    if (err == 0)
        err =
            FT_New_Memory_Face(font->library, reinterpret_cast<const FT_Byte*>(font->bytes.data()),
                               static_cast<FT_Long>(font->bytes.size()), face, &font->face);
    if (err != 0) {
        error = path + ": cannot read face " + std::to_string(face) + " (" + ft_error(err) + ")";
        return false;
    }
    if (!FT_IS_SCALABLE(font->face)) {
        error = path + ": face " + std::to_string(face) + " has no outlines";
        return false;
    }
    // FT_Get_Char_Index is given Unicode code points below, which needs this map selected.
    if (FT_Select_Charmap(font->face, FT_ENCODING_UNICODE) != 0) {
        error = path + ": face " + std::to_string(face) + " has no Unicode character map";
        return false;
    }
    FT_Size size = font->size(static_cast<int>(std::lround(pixel_height_)));
    if (!size) {
        error = path + ": face " + std::to_string(face) + " cannot be sized";
        return false;
    }
    // Damage the table check cannot see (outlines overwritten in place) shows
    // when glyphs are drawn: a face none of whose sample characters draws is
    // not used.
    int mapped = 0, drawn = 0;
    for (char32_t cp : {U'A', U'0', U'\u4EFB', U'\uFFFD'}) {
        FT_UInt index = FT_Get_Char_Index(font->face, cp);
        // Index 0 is the font's missing-character box; counting it would let a font with none of
        // the samples pass.
        if (index == 0) continue;
        ++mapped;
        if (FT_Load_Glyph(font->face, index, kLoadFlags) == 0 &&
            FT_Render_Glyph(font->face->glyph, FT_RENDER_MODE_LIGHT) == 0)
            ++drawn;
    }
    if (mapped == 0 || drawn == 0) {
        error = path + ": face " + std::to_string(face) +
                (mapped == 0 ? " has none of the characters A, 0 or 任"
                             : " is damaged: its glyphs do not load");
        return false;
    }
    // Read before the move below empties `font`.
    ascent_ = font->ascent(size);
    font_ = std::move(font);
    font_choice_ = {path, face};
    // Cached positions belong to the old font's image, so cache, image and shelf are reset as one.
    // Glyph pointers handed out earlier end here. The version counts on instead of restarting, so
    // a reload shows as a change.
    glyphs_.clear();
    height_ = 256;
    pixels_.assign(static_cast<std::size_t>(width_) * height_, 0);
    shelf_x_ = shelf_y_ = shelf_h_ = 0;
    ++version_;
    return true;
}

bool GlyphAtlas::load_first_font(const std::vector<FontChoice>& fonts,
                                 std::vector<std::string>& errors) {
    for (const FontChoice& f : fonts) {
        std::error_code ec;
        // The error_code form does not throw; a path that cannot be examined counts as absent.
        if (f.optional && !std::filesystem::exists(f.path, ec)) continue;
        std::string error;
        if (load_font(f.path, f.face, error)) return true;
        errors.push_back(error);
    }
    return false;
}

// Having errors does not mean having no font: earlier choices may have failed before one loaded,
// and then the text names the one in use.
std::string GlyphAtlas::font_warning(const std::vector<std::string>& errors) const {
    std::string why;
    for (const std::string& e : errors) why += (why.empty() ? "" : "; ") + e;
    if (!loaded())
        return "no font could be loaded" + (why.empty() ? std::string() : " (" + why + ")") +
               "; HUD text will not be drawn";
    if (why.empty()) return {};
    return why + "; drawing text with " + font_choice_.path;
}

int GlyphAtlas::default_size() const {
    return static_cast<int>(std::lround(pixel_height_));
}

float GlyphAtlas::ascent(int pixel_size) {
    if (!font_) return 0;
    FT_Size size = font_->size(std::clamp(pixel_size, kMinPixelSize, kMaxPixelSize));
    return size ? font_->ascent(size) : 0;
}

bool GlyphAtlas::has_glyph(char32_t cp, int pixel_size) const {
    const int px =
        pixel_size > 0 ? std::clamp(pixel_size, kMinPixelSize, kMaxPixelSize) : default_size();
    // Only looks and never rasterises. An entry counts even if it has no bitmap or the font lacks
    // the character.
    return glyphs_.count((std::uint64_t(px) << 32) | cp) != 0;
}

void GlyphAtlas::add_text(const std::string& utf8) {
    for (char32_t cp : decode_utf8(utf8)) add_code_point(cp);
}

void GlyphAtlas::add_code_point(char32_t cp) {
    glyph(cp);
}

void GlyphAtlas::grow() {
    height_ *= 2;
    // The width never changes, so new rows are appended at the end and existing glyphs keep their
    // x and y. Anything that divides by the height must use the new one.
    pixels_.resize(static_cast<std::size_t>(width_) * height_, 0);
    ++version_;
}

// Packs left to right on shelves as tall as their tallest glyph. A 30 by 40 glyph takes a 32 by 42
// cell; with shelf_x_ at 1000 that would reach 1032, past 1024, so a new shelf starts below. False
// means too wide, or no room left at full height.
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
    return glyph(cp, default_size());
}

// Failures are cached as well, so a character that cannot be drawn is not tried again until
// another font is loaded. The map does not move its elements when it grows, so returned pointers
// last until then.
const Glyph* GlyphAtlas::glyph(char32_t cp, int pixel_size) {
    if (!font_) return nullptr;
    pixel_size = std::clamp(pixel_size, kMinPixelSize, kMaxPixelSize);
    std::uint64_t key = (std::uint64_t(pixel_size) << 32) | cp;
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) return &it->second;

    Glyph g;
    FT_Face face = font_->face;
    // Calling size() also activates it for the load below. A character the font lacks gets index
    // 0, and its box is what is rendered.
    FT_UInt index = font_->size(pixel_size) ? FT_Get_Char_Index(face, cp) : 0;
    g.in_font = index != 0;
    // A glyph that does not load keeps no advance and no bitmap.
    bool loaded = font_->sizes.count(pixel_size) && FT_Load_Glyph(face, index, kLoadFlags) == 0;
    // The linear advance is in 65536ths of a pixel and is not rounded, so line widths keep their
    // fractions.
    if (loaded) g.advance = static_cast<float>(face->glyph->linearHoriAdvance) / 65536.0f;
    if (cp == '\n' || cp == '\r' || cp == '\t' || cp == ' ') {
        if (cp == '\t') g.advance = 4 * g.advance;
        // Whitespace has no bitmap.
        return &glyphs_.emplace(key, g).first->second;
    }
    if (loaded && FT_Render_Glyph(face->glyph, FT_RENDER_MODE_LIGHT) == 0) {
        const FT_Bitmap& bm = face->glyph->bitmap;
        int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows);
        int x = 0, y = 0;
        // The pitch test turns down bitmaps stored bottom-up, whose pitch is negative. The height
        // test comes before place(), which would otherwise grow the atlas to its limit before
        // giving up.
        if (bm.pixel_mode == FT_PIXEL_MODE_GRAY && w > 0 && h > 0 && bm.pitch >= w &&
            h <= kMaxHeight && place(w, h, x, y)) {
            for (int row = 0; row < h; ++row)
                std::copy_n(bm.buffer + static_cast<std::ptrdiff_t>(row) * bm.pitch, w,
                            pixels_.data() + static_cast<std::size_t>(y + row) * width_ + x);
            g.x = x, g.y = y, g.w = w, g.h = h;
            g.x_offset = static_cast<float>(face->glyph->bitmap_left);
            // FreeType measures the top upwards from the baseline while screen y runs down: a top
            // of 35 becomes -35.
            g.y_offset = -static_cast<float>(face->glyph->bitmap_top);
            ++version_;
        }
        // A full atlas leaves the glyph without a bitmap: it takes its space but shows nothing.
    }
    return &glyphs_.emplace(key, g).first->second;
}

namespace {
// Labels are rasterised at the whole pixel size they are drawn at, within
// what the atlas keeps; sizes outside that scale the nearest one.
int drawn_pixels(float size) {
    // A size of 20.4 is rasterised at 20 and scaled by 1.02; 600 uses 512 scaled by about 1.17.
    return std::clamp(static_cast<int>(std::lround(size)), kMinPixelSize, kMaxPixelSize);
}
}  // namespace

float GlyphAtlas::line_width(const std::u32string& line, float size) {
    const int px = drawn_pixels(size);
    const float s = size / static_cast<float>(px);
    float w = 0;
    for (char32_t cp : line) {
        if (const Glyph* g = glyph(cp, px)) w += g->advance * s;
    }
    return w;
}

std::vector<GlyphQuad> GlyphAtlas::layout(const std::string& text, Vec2 min, Vec2 max, float size,
                                          TextAlign align) {
    std::vector<GlyphQuad> quads;
    // Written as a negation so that a NaN size is refused too.
    if (!font_ || !(size > 0)) return quads;
    std::u32string all = decode_utf8(text);
    const int px = drawn_pixels(size);
    const float s = size / static_cast<float>(px);
    // Rasterise everything first so no glyph moves while we lay out.
    for (char32_t cp : all) glyph(cp, px);
    // Glyphs drawn at their own size sit on whole pixels, one texel to a
    // pixel, which keeps their edges sharp.
    const bool exact = s == 1.0f;
    const auto snap = [&](float v) { return exact ? std::round(v) : v; };
    float baseline = snap(min.y + ascent(px) * s);
    std::size_t start = 0;
    // `<=` gives the empty line after a final newline its pass; the last line sets start to size +
    // 1, which ends the loop.
    while (start <= all.size()) {
        std::size_t end = all.find(U'\n', start);
        if (end == std::u32string::npos) end = all.size();
        std::u32string line = all.substr(start, end - start);
        if (!line.empty() && line.back() == U'\r') line.pop_back();
        float w = line_width(line, size);
        float pen = min.x;
        // Nothing wraps or clips: a line wider than the rectangle sticks out evenly on both sides
        // when centred, and to the left when right-aligned.
        if (align == TextAlign::Center) pen = (min.x + max.x - w) * 0.5f;
        if (align == TextAlign::Right) pen = max.x - w;
        for (char32_t cp : line) {
            // glyph() returns null only without a font, which was ruled out at the top.
            const Glyph& g = *glyph(cp, px);
            if (g.w > 0) {
                GlyphQuad q;
                // Only the drawn position is rounded, not the pen, so rounding errors do not add
                // up along the line.
                q.min = {snap(pen + g.x_offset * s), baseline + g.y_offset * s};
                q.max = {q.min.x + g.w * s, q.min.y + g.h * s};
                // Kept in atlas pixels rather than fractions, so quads stay right if the atlas
                // grows later.
                q.uv_min = {static_cast<float>(g.x), static_cast<float>(g.y)};
                q.uv_max = {static_cast<float>(g.x + g.w), static_cast<float>(g.y + g.h)};
                quads.push_back(q);
            }
            pen += g.advance * s;
        }
        baseline += snap(size);
        start = end + 1;
    }
    return quads;
}

}  // namespace engine

// The glyph atlas for HUD text: rasterises characters of the CJK font with
// FreeType into one grey-scale image and lays out UTF-8 labels as quads.
// Glyphs are kept per pixel size, so text can be rasterised at the size it is
// drawn; a font file is checked before FreeType reads it (font_file.h).
// No graphics API here: the renderer uploads pixels() whenever version()
// changes, and tests can check glyphs and layout without a window.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/math.h"
#include "platform/render/font_file.h"
#include "platform/render/render_frame.h"

namespace engine {

// Decodes UTF-8; malformed bytes become U+FFFD, so bad text shows a box
// instead of stopping the HUD.
std::u32string decode_utf8(const std::string& text);

struct Glyph {
    int x = 0, y = 0, w = 0, h = 0;    // where its bitmap sits in the atlas, pixels
    float x_offset = 0, y_offset = 0;  // bitmap's top-left relative to the pen on the baseline
    float advance = 0;                 // pen advance, at the pixel size it was rasterised at
    bool in_font = false;              // false: the font has no such character (drawn as its box)
};

// One glyph of laid-out text: screen rectangle and atlas rectangle in atlas pixels.
struct GlyphQuad {
    Vec2 min, max;
    Vec2 uv_min, uv_max;
};

class GlyphAtlas {
  public:
    // `pixel_height` is the line height of glyph(cp) and ascent(); labels
    // are rasterised at the size they are drawn.
    explicit GlyphAtlas(float pixel_height = 48.0f);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // Loads face `face` of a font file (a .ttc holds several). Returns false
    // with an error naming the file; a file that is not a usable font (cut
    // short, tables past its end, no outlines that load) is turned down
    // before it is rasterised, and the font loaded before stays.
    bool load_font(const std::string& path, int face, std::string& error);
    // Loads the first of `fonts` that loads; each one before it that did not
    // adds its error to `errors` (an optional one that is not there, none).
    // False when none loaded.
    bool load_first_font(const std::vector<FontChoice>& fonts, std::vector<std::string>& errors);
    // One warning line for what load_first_font found, "" when the first font loaded.
    std::string font_warning(const std::vector<std::string>& errors) const;
    bool loaded() const { return font_ != nullptr; }
    // The font in use; empty path when none is loaded.
    const FontChoice& font() const { return font_choice_; }

    // Makes sure every character of `text` is in the atlas.
    void add_text(const std::string& utf8);
    void add_code_point(char32_t cp);
    // The glyph for a character at the atlas's pixel height, rasterised now if
    // it is new. Null when no font is loaded.
    const Glyph* glyph(char32_t cp);
    // The same at another line height in whole pixels (4 to 512); each size
    // is set up once and its glyphs are kept.
    const Glyph* glyph(char32_t cp, int pixel_size);
    // Whether a character is in the atlas at a pixel size (0: the atlas's pixel height).
    bool has_glyph(char32_t cp, int pixel_size = 0) const;
    std::size_t glyph_count() const { return glyphs_.size(); }

    // Lays out `text` in the rectangle [min, max] with lines `size` pixels
    // high, '\n' breaking lines, each line aligned left, centred or right;
    // the block starts at the rectangle's top. Glyphs are rasterised at the
    // size drawn (rounded to whole pixels, 4 to 512) and placed on whole
    // pixels; characters not yet in the atlas are added.
    std::vector<GlyphQuad> layout(const std::string& text, Vec2 min, Vec2 max, float size,
                                  TextAlign align);
    // Width in pixels of one line of text at `size`.
    float line_width(const std::u32string& line, float size);

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    // Changes whenever pixels change (new glyph, growth).
    std::uint64_t version() const { return version_; }
    float pixel_height() const { return pixel_height_; }
    float ascent() const { return ascent_; }  // at the atlas's pixel height
    float ascent(int pixel_size);             // at another pixel size; 0 without a font

  private:
    struct Font;  // the FreeType face and its sizes, kept out of this header
    struct FontDeleter {
        void operator()(Font* f) const;
    };

    bool place(int w, int h, int& x, int& y);
    void grow();
    int default_size() const;

    float pixel_height_;
    std::unique_ptr<Font, FontDeleter> font_;
    FontChoice font_choice_;
    float ascent_ = 0;
    int width_ = 1024, height_ = 0;
    std::vector<std::uint8_t> pixels_;
    int shelf_x_ = 0, shelf_y_ = 0, shelf_h_ = 0;
    std::unordered_map<std::uint64_t, Glyph> glyphs_;  // by pixel size and character
    std::uint64_t version_ = 0;
};

}  // namespace engine

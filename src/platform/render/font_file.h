// Font files for HUD text: the list of fonts to try, reading a file with a
// size limit, and a check of its table layout before any rasteriser sees it,
// so a cut or damaged font is turned down with a reason instead of being read.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The CJK font the HUD is drawn with, face 0 of the collection.
inline constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

// One font to try: a file and, for a collection (.ttc), which face in it.
struct FontChoice {
    std::string path;
    int face = 0;
    bool optional =
        false;  // a fallback that need not be installed: if missing, passed over without a word
};

// The CJK font the game is drawn with (installed with the game's packages),
// then other CJK and Latin fonts Debian ships, optional, in the order they are
// tried when the ones before do not load. project.json's "fonts" go first.
const std::vector<FontChoice>& default_fonts();

// Reads a regular file of at most `max_bytes`; false with `error` (which
// names the file) for anything else: missing, a directory, a pipe, too big.
bool read_font_file(const std::string& path, std::string& bytes, std::string& error,
                    std::size_t max_bytes = 128u << 20);

// Checks that `bytes` hold an sfnt font (TrueType, OpenType or a collection)
// with face `face`, whose table directory and every table lie inside the file
// and that has the tables text needs. `error` says what is wrong, without the
// file name.
bool check_font_bytes(std::string_view bytes, int face, std::string& error);

}  // namespace engine

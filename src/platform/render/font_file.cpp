/*
 * Lists the fonts to try, reads a font file under a size limit, and walks the table directory in
 * its bytes to see that the tables fit the file and that those needed for text are there. The
 * steps are separate: a caller takes a path and face from the list, reads the file, then passes
 * the bytes and the same face to the check. Reading and checking both return false with a reason
 * in the error string. The integer readers test no bounds, so the order of size checks before
 * reads must be kept.
 */
#include "platform/render/font_file.h"

#include <cstdint>

#include "platform/file_read.h"

namespace engine {

namespace {

// Big-endian, as font files store numbers. The caller must have checked that four bytes exist at
// this position; the cast to unsigned char stops bytes from 0x80 up being sign-extended.
std::uint32_t u32(std::string_view b, std::size_t at) {
    auto byte = [&](std::size_t i) { return std::uint32_t{static_cast<unsigned char>(b[at + i])}; };
    return (byte(0) << 24) | (byte(1) << 16) | (byte(2) << 8) | byte(3);
}

std::uint16_t u16(std::string_view b, std::size_t at) {
    return static_cast<std::uint16_t>((static_cast<unsigned char>(b[at]) << 8) |
                                      static_cast<unsigned char>(b[at + 1]));
}

// Packs four characters in the order u32 reads them, so the results compare directly: "ttcf"
// becomes 0x74746366. The array has five places for the closing null, so shorter tags need
// padding, as in "CFF ".
constexpr std::uint32_t tag(const char (&t)[5]) {
    return (std::uint32_t(static_cast<unsigned char>(t[0])) << 24) |
           (std::uint32_t(static_cast<unsigned char>(t[1])) << 16) |
           (std::uint32_t(static_cast<unsigned char>(t[2])) << 8) |
           std::uint32_t(static_cast<unsigned char>(t[3]));
}

// A damaged file can hold arbitrary bytes as a tag, so unprintable ones become '?' before they
// reach a message.
std::string tag_text(std::uint32_t t) {
    std::string s;
    for (int shift = 24; shift >= 0; shift -= 8) {
        char c = static_cast<char>((t >> shift) & 0xff);
        s += c >= 0x20 && c < 0x7f ? c : '?';
    }
    return s;
}

}  // namespace

const std::vector<FontChoice>& default_fonts() {
    static const std::vector<FontChoice> fonts = {
        {kDefaultFontPath, 0, false},
        {"/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc", 0, true},
        {"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", 0, true},
        {"/usr/share/fonts/truetype/arphic/uming.ttc", 0, true},
        {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0, true},
        {"/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf", 0, true},
        {"/usr/share/fonts/truetype/freefont/FreeSans.ttf", 0, true},
    };
    return fonts;
}

bool read_font_file(const std::string& path, std::string& bytes, std::string& error,
                    std::size_t max_bytes) {
    FileRead r = read_regular_file(path, max_bytes, bytes);
    if (!r.ok) {
        error =
            path + (r.missing ? ": cannot open font file (no such file)" : ": font file " + r.why);
        return false;
    }
    if (bytes.empty()) {
        error = path + ": font file is empty";
        return false;
    }
    return true;
}

bool check_font_bytes(std::string_view b, int face, std::string& error) {
    // Held in 64 bits, like the sums compared with it, because adding two 32-bit values from the
    // file could otherwise wrap round and pass the test.
    const std::uint64_t size = b.size();
    if (size < 12) {
        error = "too short to be a font (" + std::to_string(size) + " bytes)";
        return false;
    }
    std::uint64_t start = 0;
    if (u32(b, 0) == tag("ttcf")) {
        std::uint32_t faces = u32(b, 8);
        // The offset list must fit before an entry is read from it. Each entry takes 4 bytes after
        // a 12-byte header, so face 2 is read at byte 20.
        if (12 + 4ull * faces > size) {
            error = "font collection says it holds " + std::to_string(faces) +
                    " faces, more than the file has room for";
            return false;
        }
        if (face < 0 || static_cast<std::uint32_t>(face) >= faces) {
            error = "no face " + std::to_string(face) + " in the collection (it has " +
                    std::to_string(faces) + ")";
            return false;
        }
        start = u32(b, 12 + 4 * static_cast<std::size_t>(face));
    } else if (face != 0) {
        error = "no face " + std::to_string(face) + " (the file holds one font)";
        return false;
    }
    if (start + 12 > size) {
        error = "face " + std::to_string(face) + " starts past the end of the file";
        return false;
    }
    std::uint32_t version = u32(b, start);
    if (version != 0x00010000u && version != tag("true") && version != tag("OTTO")) {
        error = "not a TrueType or OpenType font";
        return false;
    }
    std::uint32_t tables = u16(b, start + 4);
    // Each table record takes 16 bytes after the 12-byte header, so a font with 10 tables needs
    // 172 bytes from its start.
    if (tables == 0 || start + 12 + 16ull * tables > size) {
        error =
            "table directory of face " + std::to_string(face) + " runs past the end of the file";
        return false;
    }
    bool has_glyf = false, has_loca = false, has_cff = false;
    struct Need {
        std::uint32_t tag;
        std::uint32_t min_length;
        bool found;
    };
    // The lengths are the least each table must have for its fixed part to be readable; the head
    // entry also covers the read of its magic number below.
    Need needs[] = {{tag("cmap"), 4, false},
                    {tag("head"), 54, false},
                    {tag("hhea"), 36, false},
                    {tag("hmtx"), 4, false},
                    {tag("maxp"), 6, false}};
    for (std::uint32_t i = 0; i < tables; ++i) {
        std::size_t rec = static_cast<std::size_t>(start + 12 + 16ull * i);
        std::uint32_t t = u32(b, rec);
        std::uint64_t offset = u32(b, rec + 8), length = u32(b, rec + 12);
        // Offsets count from the start of the file, even for a face inside a collection, so start
        // is not added here.
        if (offset + length > size) {
            error = "table '" + tag_text(t) + "' (" + std::to_string(length) + " bytes at " +
                    std::to_string(offset) + ") runs past the end of the file (" +
                    std::to_string(size) + " bytes)";
            return false;
        }
        for (Need& n : needs) {
            if (n.tag != t) continue;
            if (length < n.min_length) {
                error = "table '" + tag_text(t) + "' is too short (" + std::to_string(length) +
                        " bytes)";
                return false;
            }
            n.found = true;
        }
        has_glyf |= t == tag("glyf");
        has_loca |= t == tag("loca");
        has_cff |= t == tag("CFF ") || t == tag("CFF2");
        // This read needs 16 bytes of the table; the loop above has already turned down a head
        // table shorter than 54, so it must stay after that loop.
        if (t == tag("head") && u32(b, static_cast<std::size_t>(offset) + 12) != 0x5F0F3CF5u) {
            error = "table 'head' is damaged (wrong magic number)";
            return false;
        }
    }
    for (const Need& n : needs) {
        if (!n.found) {
            error = "no '" + tag_text(n.tag) + "' table";
            return false;
        }
    }
    // Outlines come either as glyf with loca, which gives their positions, or as one CFF table; a
    // font with only bitmap glyphs is turned down.
    if (!(has_glyf && has_loca) && !has_cff) {
        error = "no glyph outlines ('glyf' and 'loca', or 'CFF ')";
        return false;
    }
    return true;
}

}  // namespace engine

// Damaged HUD fonts: each is turned down with one error naming the file, or,
// where the damage hides inside glyph data, drawn without a crash; the next
// font of the list is used instead of a damaged one.
#include "platform/render/font_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/render/glyph_atlas.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

// Writes broken copies of real fonts to a temporary directory and checks what GlyphAtlas does with
// them. Each row of kFonts names a source font and a function that damages its bytes; DamagedFont
// saves the result, loads it directly, then loads it again at the head of a two-font list and
// compares the errors. The byte helpers walk the font's table directory, so damage can be aimed at
// one table. The remaining tests cover paths that hold no font, lists with missing entries, the
// warning text and glyphs kept per pixel size.
const char* const kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

Bytes read_all(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    Bytes b(fs::file_size(path));
    in.read(reinterpret_cast<char*>(b.data()), static_cast<std::streamsize>(b.size()));
    return b;
}

// The stream is a temporary that dies at the end of the statement, so the bytes are flushed and
// the file closed before a caller opens it.
void write_all(const fs::path& p, const Bytes& b) {
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// Font files store numbers high byte first. The bytes are widened before shifting, since 0x80 or
// more shifted by 24 would overflow a signed int. The caller keeps at + 3 inside b.
std::uint32_t get32(const Bytes& b, std::size_t at) {
    return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) |
           (std::uint32_t{b[at + 2]} << 8) | b[at + 3];
}

void put32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>(v >> (24 - 8 * i));
}

// Where the table record of `tag` sits in face 0's directory.
std::size_t table_record(const Bytes& b, const char* tag) {
    // A collection holds the offset of face 0's directory at byte 12; a single font has its
    // directory at byte 0.
    std::size_t start = get32(b, 0) == 0x74746366u ? get32(b, 12) : 0;  // "ttcf"
    unsigned tables = (b[start + 4] << 8) | b[start + 5];
    for (unsigned i = 0; i < tables; ++i) {
        // A 12-byte header precedes the 16-byte records, each with its table's offset at +8 and
        // length at +12. In a single font, record 2 starts at 12 + 32 = 44.
        std::size_t rec = start + 12 + 16 * i;
        if (std::string(reinterpret_cast<const char*>(&b[rec]), 4) == tag) return rec;
    }
    // This marks the test failed but does not stop it, so a value must still be returned.
    ADD_FAILURE() << "no table " << tag;
    return 0;
}

// Overwrites a table's bytes (or its first `limit`) with seeded noise, leaving the directory
// intact.
void scramble_table(Bytes& b, const char* tag, std::size_t limit = SIZE_MAX) {
    std::size_t rec = table_record(b, tag);
    // Table offsets count from the start of the file, even in a collection, so they index b
    // directly. Call this while the directory is still intact, as both fields are used as read.
    std::size_t off = get32(b, rec + 8), len = std::min<std::size_t>(get32(b, rec + 12), limit);
    // The fixed seed gives the same noise on every run, so a failure can be repeated.
    std::mt19937 rng(17);
    for (std::size_t i = 0; i < len; ++i) b[off + i] = static_cast<unsigned char>(rng());
}

// One kind of damage. The function gets its own copy of the bytes, so the intact font stays as
// read. The name becomes both file name and test name, so it must be unique and made of letters,
// digits and underscores.
struct FontCase {
    const char* name;
    const char* source;  // the intact font the damaged copy is made from
    Bytes (*damage)(Bytes);
    std::optional<bool> loads;  // nullopt: FreeType may use it or turn it down
    const char* error_says;     // part of the error, when it is turned down
};

const FontCase kFonts[] = {
    {"cut_in_half", kDefaultFontPath,
     [](Bytes b) {
         b.resize(b.size() / 2);
         return b;
     },
     false, "runs past the end"},
    {"cut_to_header", kDefaultFontPath,
     [](Bytes b) {
         b.resize(40);
         return b;
     },
     false, "past the end"},
    {"cut_to_8_bytes", kDefaultFontPath,
     [](Bytes b) {
         // Eight bytes end just before a collection's face count, which starts at byte 8.
         b.resize(8);
         return b;
     },
     false, "too short"},
    {"single_cut", kDejaVu,
     [](Bytes b) {
         b.resize(b.size() - 1000);
         return b;
     },
     false, "runs past the end"},
    {"glyf_offset_past_end", kDefaultFontPath,
     [](Bytes b) {
         // In 32 bits, 0xFFFFFF00 plus a length of 256 wraps to 0, so a bounds check that adds the
         // two without widening would let this through.
         put32(b, table_record(b, "glyf") + 8, 0xFFFFFF00u);
         return b;
     },
     false, "'glyf'"},
    {"cmap_length_past_end", kDejaVu,
     [](Bytes b) {
         put32(b, table_record(b, "cmap") + 12, 0x7FFFFFFFu);
         return b;
     },
     false, "'cmap'"},
    {"face_offset_past_end", kDefaultFontPath,
     [](Bytes b) {
         put32(b, 12, 0xFFFFFFF0u);
         return b;
     },
     false, "past the end"},
    {"too_many_faces", kDefaultFontPath,
     [](Bytes b) {
         // At four bytes per face offset, 0x40000000 faces need 2^32 bytes, which is 0 in 32-bit
         // arithmetic.
         put32(b, 8, 0x40000000u);
         return b;
     },
     false, "faces"},
    {"random_bytes", kDefaultFontPath,
     [](Bytes b) {
         std::mt19937 rng(7);
         b.resize(65536);
         for (auto& c : b) c = static_cast<unsigned char>(rng());
         return b;
     },
     false, "not a TrueType or OpenType font"},
    {"no_head_magic", kDejaVu,
     [](Bytes b) {
         // The magic number sits 12 bytes into 'head'. The directory stays valid, so the refusal
         // has to come from the table's contents.
         put32(b, get32(b, table_record(b, "head") + 8) + 12, 0);
         return b;
     },
     false, "'head'"},
    {"glyph_outlines_scrambled", kDefaultFontPath,
     [](Bytes b) {
         // The directory still describes the file correctly; the damage shows when outlines are
         // read, so either outcome of loading is accepted.
         scramble_table(b, "glyf");
         return b;
     },
     std::nullopt, ""},
    {"glyph_index_scrambled", kDejaVu,
     [](Bytes b) {
         scramble_table(b, "loca");
         return b;
     },
     std::nullopt, ""},
    {"char_map_scrambled", kDejaVu,
     [](Bytes b) {
         scramble_table(b, "cmap");
         return b;
     },
     std::nullopt, ""},
    {"metrics_scrambled", kDefaultFontPath,
     [](Bytes b) {
         scramble_table(b, "hhea");
         scramble_table(b, "hmtx", 4096);
         return b;
     },
     std::nullopt, ""},
    {"maxp_scrambled", kDejaVu,
     [](Bytes b) {
         scramble_table(b, "maxp");
         return b;
     },
     std::nullopt, ""},
};

fs::path case_dir() {
    fs::path dir = fs::path(testing::TempDir()) / "tornado_fonts";
    fs::create_directories(dir);
    return dir;
}

class DamagedFont : public testing::TestWithParam<FontCase> {};

TEST_P(DamagedFont, IsTurnedDownOrDrawnWithoutACrash) {
    const FontCase& c = GetParam();
    Bytes intact = read_all(c.source);
    // The damage functions rely on this: resizing to 65536 or 40 bytes must shorten the file, and
    // the fields they patch must exist.
    ASSERT_GT(intact.size(), 100000u) << c.source;
    fs::path file = case_dir() / (std::string(c.name) + ".ttc");
    write_all(file, c.damage(intact));

    GlyphAtlas atlas(48);
    std::string error;
    bool loaded = atlas.load_font(file.string(), 0, error);
    // Asks whether a value is present, not whether it is true: rows with false are checked, rows
    // with nullopt are not.
    if (c.loads) {
        EXPECT_EQ(loaded, *c.loads) << error;
    }
    if (!loaded) {
        EXPECT_NE(error.find(file.string() + ": "), std::string::npos) << error;
        EXPECT_NE(error.find(c.error_says), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        // A refused load must leave the atlas without a font, so asking for a glyph gives null.
        EXPECT_FALSE(atlas.loaded());
        EXPECT_EQ(atlas.glyph(U'A'), nullptr);
    } else {
        // Whatever FreeType makes of the damage, drawing text is safe.
        for (char32_t cp = 0x20; cp < 0x7F; ++cp) atlas.glyph(cp);
        for (char32_t cp = 0x4E00; cp < 0x4E00 + 300; ++cp) atlas.glyph(cp, 20);
        atlas.layout("任务完成 Mission 123", {0, 0}, {400, 100}, 24, TextAlign::Center);
    }

    // As the first of a list it gives way to the next font, with its error kept.
    GlyphAtlas fallback(48);
    std::vector<std::string> errors;
    // True for every row: either the damaged file loads and ends the search, or the game font
    // after it does.
    ASSERT_TRUE(fallback.load_first_font({{file.string(), 0}, {kDefaultFontPath, 0}}, errors));
    if (!loaded) {
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0], error);
        EXPECT_EQ(fallback.font().path, kDefaultFontPath);
        EXPECT_GT(fallback.glyph(U'任')->w, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Fonts, DamagedFont, testing::ValuesIn(kFonts),
                         [](const testing::TestParamInfo<FontCase>& i) {
                             return std::string(i.param.name);
                         });

TEST(FontFile, NotAFileIsTurnedDownWithoutReading) {
    fs::path dir = case_dir() / "odd";
    // mkfifo fails if its path exists, so what an earlier run left has to go first.
    fs::remove_all(dir);
    fs::create_directories(dir / "folder.ttf");
    // Opening a pipe for reading blocks until a writer appears, and /dev/zero has no end, so a
    // loader that read before checking the file type would hang here.
    ASSERT_EQ(mkfifo((dir / "pipe.ttf").c_str(), 0600), 0);
    write_all(dir / "empty.ttf", {});
    struct Case {
        std::string path, says;
    };
    const Case cases[] = {
        {(dir / "folder.ttf").string(), "not a regular file"},
        {(dir / "pipe.ttf").string(), "not a regular file"},
        {"/dev/zero", "not a regular file"},
        {(dir / "empty.ttf").string(), "empty"},
        {(dir / "missing.ttf").string(), "cannot open"},
    };
    for (const Case& c : cases) {
        GlyphAtlas atlas;
        std::string error;
        EXPECT_FALSE(atlas.load_font(c.path, 0, error)) << c.path;
        // rfind limited to position 0 can match at the start alone, which makes this a prefix
        // check.
        EXPECT_EQ(error.rfind(c.path + ": ", 0), 0u) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

TEST(FontFile, NoneOfTheListLoadsSoTextIsSkipped) {
    GlyphAtlas atlas;
    std::vector<std::string> errors;
    // Two kinds of failure: a missing file, then an existing font asked for a face it lacks. The
    // errors keep the order of the list.
    EXPECT_FALSE(atlas.load_first_font({{"/nonexistent/a.ttc", 0}, {kDefaultFontPath, 9}}, errors));
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[1].find("no face 9"), std::string::npos) << errors[1];
    EXPECT_FALSE(atlas.loaded());
    EXPECT_TRUE(atlas.layout("任务", {0, 0}, {99, 99}, 24, TextAlign::Left).empty());
}

TEST(FontFile, TheDefaultListStartsWithTheGameFontAndHasLatinFallbacks) {
    const auto& fonts = default_fonts();
    ASSERT_GE(fonts.size(), 3u);
    EXPECT_EQ(fonts[0].path, kDefaultFontPath);
    EXPECT_EQ(fonts[0].face, 0);
    bool dejavu = false;
    for (const auto& f : fonts) dejavu |= f.path == kDejaVu;
    EXPECT_TRUE(dejavu);
}

TEST(FontFile, AMissingOptionalFallbackIsPassedOverWithoutAWord) {
    GlyphAtlas atlas;
    std::vector<std::string> errors;
    // The third field marks an entry as optional, and its absence then adds no error.
    ASSERT_TRUE(atlas.load_first_font(
        {{"/usr/share/fonts/none/Missing.ttf", 0, true}, {kDefaultFontPath, 0}}, errors));
    // The message is evaluated on failure alone, so front() is not called on an empty vector.
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(atlas.font_warning(errors), "");
    EXPECT_EQ(atlas.font().path, kDefaultFontPath);
}

TEST(FontFile, TheWarningNamesTheDamagedFontAndTheOneInUse) {
    fs::path cut = case_dir() / "warning_cut.ttc";
    Bytes b = read_all(kDefaultFontPath);
    b.resize(b.size() / 3);
    write_all(cut, b);
    GlyphAtlas atlas;
    std::vector<std::string> errors;
    ASSERT_TRUE(atlas.load_first_font({{cut.string(), 0}, {kDejaVu, 0, true}}, errors));
    std::string w = atlas.font_warning(errors);
    EXPECT_EQ(w.rfind(cut.string() + ": table ", 0), 0u) << w;
    EXPECT_NE(w.find("; drawing text with " + std::string(kDejaVu)), std::string::npos) << w;

    GlyphAtlas none;
    // The vector still holds the first atlas's error, which must not leak into the second warning.
    errors.clear();
    EXPECT_FALSE(none.load_first_font({{cut.string(), 0}}, errors));
    w = none.font_warning(errors);
    EXPECT_EQ(w.rfind("no font could be loaded (" + cut.string(), 0), 0u) << w;
    EXPECT_NE(w.find("HUD text will not be drawn"), std::string::npos) << w;
}

TEST(GlyphSizes, EachPixelSizeHasItsOwnGlyphs) {
    GlyphAtlas atlas(48);
    std::string error;
    ASSERT_TRUE(atlas.load_font(kDefaultFontPath, 0, error)) << error;
    // Copies, so glyphs added by later calls cannot affect them. Against the base size of 48, 16
    // is a third and 96 is double, hence the factors 3 and 2 below.
    const Glyph small = *atlas.glyph(U'任', 16);
    const Glyph big = *atlas.glyph(U'任', 96);
    const Glyph normal = *atlas.glyph(U'任');
    EXPECT_NEAR(small.advance * 3, normal.advance, 1.0f);
    EXPECT_NEAR(big.advance, normal.advance * 2, 1.0f);
    EXPECT_LT(small.h, normal.h);
    EXPECT_GT(big.h, normal.h);
    EXPECT_NEAR(atlas.ascent(96), atlas.ascent() * 2, 1.0f);
    std::size_t count = atlas.glyph_count();
    atlas.glyph(U'任', 16);
    EXPECT_EQ(atlas.glyph_count(), count);  // kept, not rasterised again
}

}  // namespace
}  // namespace engine

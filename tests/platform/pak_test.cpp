// Packed content: a folder written into one zip reads back entry for entry,
// with the folders its names imply; a damaged or hostile pack is turned down
// with its file named, never read past its bounds.
#include "platform/pak.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tools/pak_write.h"

namespace {

namespace fs = std::filesystem;
using engine::Pak;

// Clears whatever an earlier run left behind. Each test passes its own folder name, so they do not
// share files.
fs::path fresh_dir(const char* name) {
    fs::path d = fs::path(::testing::TempDir()) / name;
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
}

void write(const fs::path& p, const std::string& text) {
    // An ofstream does not create folders, so the parents have to exist first. Binary mode keeps
    // the bytes exact, which the cut and flipped packs depend on, and the temporary stream closes
    // the file before the function returns.
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

std::string slurp(const fs::path& p) {
    // A file that cannot be opened comes back as an empty string, without an error.
    std::ifstream f(p, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// A small content folder packed: project.json, two scenes (one a folder
// deeper), an empty file and a hidden one that stays out.
fs::path packed_fixture(const fs::path& dir) {
    write(dir / "src/project.json", R"({"start_scene": "A"})");
    // The length matters: the size limit test below asks for one byte less than these 5000.
    write(dir / "src/scenes/A.json", std::string(5000, 'a'));
    write(dir / "src/scenes/deep/B.json", "{}");
    write(dir / "src/empty.txt", "");
    write(dir / "src/.editor-swap", "x");
    std::string error;
    const fs::path pak = dir / "game.pak";
    // Five files are written and four are counted, because the hidden one is left out. EXPECT is
    // used since gtest's ASSERT macros return nothing and cannot stand in a function that returns
    // a path.
    EXPECT_EQ(tools::write_pak((dir / "src").string(), pak.string(), error), 4) << error;
    return pak;
}

TEST(Pak, AFolderPackedReadsBackEntryForEntryWithItsFolders) {
    const fs::path dir = fresh_dir("pak-roundtrip");
    const fs::path pak_file = packed_fixture(dir);
    std::string error;
    auto pak = Pak::open(pak_file.string(), error);
    ASSERT_TRUE(pak) << error;
    EXPECT_EQ(pak->file_count(), 4u);

    // A listing holds direct children only, files and folders together in name order. The folder
    // "scenes" has no file of its own and is known from the names of the entries below it.
    EXPECT_EQ(pak->list(""), (std::vector<std::string>{"empty.txt", "project.json", "scenes"}));
    EXPECT_EQ(pak->list("scenes"), (std::vector<std::string>{"A.json", "deep"}));
    EXPECT_EQ(pak->list("./scenes/deep/"), (std::vector<std::string>{"B.json"}));
    // An unknown name and the name of a file both list as empty, so kind() is what tells them
    // apart.
    EXPECT_TRUE(pak->list("nowhere").empty());
    EXPECT_TRUE(pak->list("project.json").empty());

    struct Case {
        const char* name;
        Pak::Kind kind;
    } cases[] = {
        {"", Pak::Kind::Folder},
        {".", Pak::Kind::Folder},
        {"scenes", Pak::Kind::Folder},
        {"scenes/", Pak::Kind::Folder},
        {"scenes/A.json", Pak::Kind::File},
        {"./scenes//deep/../A.json", Pak::Kind::File},
        {"scenes/deep/B.json", Pak::Kind::File},
        {"scenes/a.json", Pak::Kind::Nothing},
        {"../game.pak", Pak::Kind::Nothing},
        {"scenes/../../src/project.json", Pak::Kind::Nothing},
        {".editor-swap", Pak::Kind::Nothing},
    };
    // Names are resolved before the lookup: "./scenes//deep/../A.json" becomes "scenes/A.json".
    // One that climbs above the root, such as "scenes/../../src/project.json", finds nothing even
    // though that file exists on disk, and letter case has to match.
    for (const Case& c : cases) EXPECT_EQ(pak->kind(c.name), c.kind) << c.name;

    std::string out;
    engine::FileRead r = pak->read("scenes/A.json", 1 << 20, out);
    EXPECT_TRUE(r.ok) << r.why;
    EXPECT_EQ(out, slurp(dir / "src/scenes/A.json"));
    r = pak->read("empty.txt", 1 << 20, out);
    EXPECT_TRUE(r.ok) << r.why;
    EXPECT_EQ(out, "");
    // The limit is held against the unpacked size. The entry exists, so missing stays false and a
    // caller can tell a refused file from an absent one; reading a folder behaves the same way.
    r = pak->read("scenes/A.json", 4999, out);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.missing);
    EXPECT_EQ(r.why, "is 5000 bytes, more than the 4999 a file may hold");
    EXPECT_TRUE(out.empty());
    r = pak->read("scenes", 1 << 20, out);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.missing);
    r = pak->read("scenes/C.json", 1 << 20, out);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.missing);
    EXPECT_EQ(r.why, "no such file");

    // The same folder packs to the same bytes again.
    std::string again_error;
    ASSERT_EQ(tools::write_pak((dir / "src").string(), (dir / "again.pak").string(), again_error),
              4);
    // Whole files are compared, so the order of the entries and their headers must match too, not
    // just the texts.
    EXPECT_EQ(slurp(dir / "again.pak"), slurp(pak_file));
}

// Builds a zip by hand with the given entries (name, text).
void hand_zip(const fs::path& out,
              const std::vector<std::pair<std::string, std::string>>& entries) {
    // Uses libzip directly, because these tests need entry names that packing a real folder would
    // not give. ZIP_TRUNCATE drops any archive already at that path.
    int code = 0;
    zip_t* z = zip_open(out.string().c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_TRUE(z);
    for (const auto& [name, text] : entries) {
        // The last argument, 0, leaves the buffer with the caller. libzip reads it only when
        // zip_close writes the archive, so the texts must outlive that call; they do, as the loop
        // refers to the caller's entries without copying them.
        zip_source_t* s = zip_source_buffer(z, text.data(), text.size(), 0);
        ASSERT_GE(zip_file_add(z, name.c_str(), s, 0), 0) << name;
    }
    ASSERT_EQ(zip_close(z), 0);
}

TEST(Pak, ADamagedOrHostilePackIsTurnedDownNamingTheFile) {
    const fs::path dir = fresh_dir("pak-bad");
    const fs::path good = packed_fixture(dir);
    const std::string bytes = slurp(good);

    write(dir / "text.pak", "{\"not\": \"a zip\"}");
    // A zip keeps its directory of entries at the end, so the first half of the bytes has lost it.
    write(dir / "cut.pak", bytes.substr(0, bytes.size() / 2));
    fs::create_directories(dir / "folder.pak");
    const std::string up = "x", dup = "y";
    hand_zip(dir / "up.pak", {{"scenes/../../etc/passwd", up}});
    hand_zip(dir / "abs.pak", {{"/etc/passwd", up}});
    // Here "scenes" is a file, while the second entry needs it to be a folder.
    hand_zip(dir / "under.pak", {{"scenes", up}, {"scenes/A.json", dup}});

    struct Case {
        const char* file;
        const char* message;  // after "<path>: "
    } cases[] = {
        {"text.pak", "not a zip file"},
        {"cut.pak", ""},  // libzip's own words for a cut archive
        {"folder.pak", "is a directory, not a packed content file"},
        {"missing.pak", "no such file"},
        {"up.pak", "entry 0 \"scenes/../../etc/passwd\" is not a plain relative name"},
        {"abs.pak", "entry 0 \"/etc/passwd\" is not a plain relative name"},
        {"under.pak", "entry 1 \"scenes/A.json\" lies under a file of the same name"},
    };
    for (const Case& c : cases) {
        std::string error;
        const std::string path = (dir / c.file).string();
        EXPECT_FALSE(Pak::open(path, error)) << c.file;
        EXPECT_EQ(error.rfind(path + ": ", 0), 0u) << error;
        // An empty message means that only the path in front is checked, so the test does not hang
        // on the library's wording.
        if (*c.message) {
            EXPECT_EQ(error, path + ": " + c.message);
        }
    }
}

TEST(Pak, AnEntryDamagedInsideReadsAsDamagedNotAsItsText) {
    const fs::path dir = fresh_dir("pak-flipped");
    const std::string text(4000, 'q');
    hand_zip(dir / "ok.pak", {{"scenes/A.json", text}});
    std::string bytes = slurp(dir / "ok.pak");
    // The stored data starts after the 30-byte local header and the name.
    const std::size_t data = 30 + std::string("scenes/A.json").size();
    // The name is 13 bytes long, so bytes 43 to 50 are changed. XOR with a non-zero value alters
    // every byte it touches, whatever was there.
    for (std::size_t i = data; i < data + 8 && i < bytes.size(); ++i) bytes[i] ^= 0x5a;
    write(dir / "flipped.pak", bytes);

    std::string error, out;
    auto pak = Pak::open((dir / "flipped.pak").string(), error);
    ASSERT_TRUE(pak) << error;  // the directory at the end is whole
    // Opening did not notice the damage; it comes out when the entry itself is read. The result
    // must be an error that is not "missing", with no partial text left in out.
    const engine::FileRead r = pak->read("scenes/A.json", 1 << 20, out);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.missing);
    EXPECT_EQ(r.why.rfind("damaged in " + (dir / "flipped.pak").string(), 0), 0u) << r.why;
    EXPECT_TRUE(out.empty());
}

}  // namespace

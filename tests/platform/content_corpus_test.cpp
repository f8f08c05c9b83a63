// The malformed-content corpus (tests/content/malformed/): each case, placed
// beside a small good content folder, goes through the real loader and the
// linter and gives a clear error naming its file and the place in it, one
// line each and of bounded length, without a crash or a sanitizer report.
// expected.txt lists the cases; README of the format at its top.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tools/lint.h"

namespace {

namespace fs = std::filesystem;
const fs::path kCorpus = fs::path(TORNADO_SOURCE_DIR) / "tests/content/malformed";

struct MalformedCase {
    std::string path;    // "scenes/NAME.json", "project/NAME.json", "multi/NAME"
    std::string expect;  // text one error line must hold
};

std::vector<MalformedCase> corpus() {
    std::vector<MalformedCase> out;
    std::ifstream in(kCorpus / "expected.txt");
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        auto tab = line.find('\t');
        if (tab == std::string::npos) continue;
        out.push_back({line.substr(0, tab), line.substr(tab + 1)});
    }
    return out;
}

std::string test_name(const std::string& path) {
    std::string n = path.substr(
        0, path.rfind(".json") == std::string::npos ? path.size() : path.rfind(".json"));
    for (char& c : n)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return n;
}

// A fresh copy of base/ with the case laid over it. Where the case lands:
// a scene or template file keeps its name; a shared file replaces the base's.
fs::path lay_out(const MalformedCase& c, std::string& own_file) {
    fs::path dir = fs::temp_directory_path() / ("tornado_corpus_" + std::to_string(getpid())) /
                   test_name(c.path);
    fs::remove_all(dir);
    fs::create_directories(dir.parent_path());
    fs::copy(kCorpus / "base", dir, fs::copy_options::recursive);
    const std::string kind = c.path.substr(0, c.path.find('/'));
    const std::string file = fs::path(c.path).filename().string();
    if (kind == "multi") {
        fs::copy(kCorpus / c.path, dir,
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    } else if (kind == "scenes" || kind == "templates") {
        fs::copy_file(kCorpus / c.path, dir / kind / file);
        own_file = "content/" + kind + "/" + file;
    } else {
        fs::copy_file(kCorpus / c.path, dir / (kind + ".json"),
                      fs::copy_options::overwrite_existing);
        own_file = "content/" + kind + ".json";
    }
    return dir;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (auto& l : lines) out += "  " + l + "\n";
    return out;
}

TEST(MalformedCorpus, HasAHundredCasesOverEveryKindOfContentFile) {
    std::map<std::string, int> kinds;
    for (const MalformedCase& c : corpus()) ++kinds[c.path.substr(0, c.path.find('/'))];
    int total = 0;
    for (auto& [k, n] : kinds) total += n;
    EXPECT_GE(total, 100);
    for (const char* k :
         {"scenes", "templates", "project", "materials", "animations", "sounds", "multi"})
        EXPECT_GE(kinds[k], 5) << k;
}

TEST(MalformedCorpus, TheBaseAloneIsClean) {
    std::vector<std::string> errors = tools::lint_content((kCorpus / "base").string());
    EXPECT_TRUE(errors.empty()) << joined(errors);
}

class MalformedContent : public testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedContent, GivesAClearErrorWithFileAndPlace) {
    const MalformedCase& c = GetParam();
    std::string own_file;
    fs::path dir = lay_out(c, own_file);
    std::vector<std::string> errors = tools::lint_content(dir.string());
    fs::remove_all(dir);

    std::string expect = c.expect[0] == ':' ? own_file + c.expect : c.expect;
    ASSERT_FALSE(errors.empty()) << c.path << " was loaded as if it were good";
    bool found = false;
    for (const std::string& e : errors) {
        found = found || e.find(expect) != std::string::npos;
        // FILE:/pointer: what, or FILE:LINE:COLUMN: what, or FILE: what; one line, not a wall of
        // text.
        EXPECT_EQ(e.rfind("content/", 0), 0u) << e;
        EXPECT_NE(e.find(".json:"), std::string::npos) << e;
        EXPECT_EQ(e.find('\n'), std::string::npos) << e;
        EXPECT_LT(e.size(), 1500u) << e;
    }
    EXPECT_TRUE(found) << "expected a line holding\n  " << expect << "\ngot\n" << joined(errors);
    EXPECT_LE(errors.size(), 12u) << joined(errors);
    // A broken scene or template leaves the good ones beside it good (a broken
    // shared file may take with it what the base's scene uses).
    const std::string kind = c.path.substr(0, c.path.find('/'));
    if (kind == "scenes" || kind == "templates") {
        for (const std::string& e : errors)
            EXPECT_EQ(e.find("content/scenes/ok.json"), std::string::npos) << e;
    }
}

INSTANTIATE_TEST_SUITE_P(Corpus, MalformedContent, testing::ValuesIn(corpus()),
                         [](const testing::TestParamInfo<MalformedCase>& i) {
                             return test_name(i.param.path);
                         });

}  // namespace

// A damaged shared file (project settings, materials, animation states,
// sounds) fails `sim` as it fails `lint`: exit 1, the file and the place on
// stderr and, with --json, an "error" event; never a run that plays on as if
// the content were good. Every warning of a run is an event of its --json
// stream, the engine's set-up's included.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "support/run_tornado.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
// The undamaged content folder. The damage cases edit a copy of it, while the SimReport test runs
// on it in place, so nothing here may write under it.
const fs::path kBase = fs::path(TORNADO_SOURCE_DIR) / "tests/content/malformed/base";

// Throws on malformed JSON, so a setter built on this can't follow cut_short on the same file.
json read_json(const fs::path& p) {
    return json::parse(std::ifstream(p));
}
// The temporary stream closes at the end of the statement, so the file is complete before tornado
// opens it.
void write_json(const fs::path& p, const json& j) {
    std::ofstream(p) << j.dump(1);
}
// Keeps the first half of the file, as a copy cut short does.
void cut_short(const fs::path& p) {
    std::ifstream in(p);
    // The whole text has to be in memory before the truncating open below empties the file.
    std::string text((std::istreambuf_iterator<char>(in)), {});
    std::ofstream(p, std::ios::trunc) << text.substr(0, text.size() / 2);
}
// Replaces the key or adds it if missing; the file stays valid JSON, so the bad value is the only
// thing to report.
void set_project(const fs::path& d, const char* key, const json& value) {
    json j = read_json(d / "project.json");
    j[key] = value;
    write_json(d / "project.json", j);
}
void set_material(const fs::path& d, const char* key, const json& value) {
    json j = read_json(d / "materials.json");
    j["Red"][key] = value;
    write_json(d / "materials.json", j);
}

// One way to spoil a copy of the base, and the words both commands must answer with.
struct Damage {
    // Becomes part of the test's name and of its folder's, so it must be unique and hold only
    // letters, digits and underscores.
    const char* name;
    std::function<void(const fs::path&)> make;
    const char* says;  // part of an error line
};

const Damage kDamages[] = {
    {"animations_cut_short", [](const fs::path& d) { cut_short(d / "animations.json"); },
     "/animations.json:"},
    {"sounds_cut_short", [](const fs::path& d) { cut_short(d / "sounds.json"); }, "/sounds.json:"},
    {"physics_step_zero", [](const fs::path& d) { set_project(d, "physics_step", 0); },
     "/project.json:/physics_step:"},
    {"physics_step_negative", [](const fs::path& d) { set_project(d, "physics_step", -0.02); },
     "/project.json:/physics_step:"},
    {"physics_step_huge", [](const fs::path& d) { set_project(d, "physics_step", 1e308); },
     "/project.json:/physics_step:"},
    {"links_a_list", [](const fs::path& d) { set_project(d, "links", json::array()); },
     "/project.json:/links:"},
    {"start_scene_a_number", [](const fs::path& d) { set_project(d, "start_scene", 3); },
     "/project.json:/start_scene:"},
    {"ignore_collisions_text", [](const fs::path& d) { set_project(d, "ignore_collisions", "UI"); },
     "/project.json:/ignore_collisions:"},
    {"colour_1e308",
     [](const fs::path& d) {
         // 1e308 is a finite double, hence valid JSON, but far above the largest float, about
         // 3.4e38.
         set_material(d, "color", json::array({1e308, 0, 0}));
     },
     "/materials.json:/Red/color:"},
    {"blend_a_number", [](const fs::path& d) { set_material(d, "blend", 1); },
     "/materials.json:/Red/blend:"},
    {"lit_text", [](const fs::path& d) { set_material(d, "lit", "yes"); },
     "/materials.json:/Red/lit:"},
    {"sounds_a_folder",
     [](const fs::path& d) {
         // The file has to go first: a folder can't be created where a file of that name stands.
         fs::remove(d / "sounds.json");
         fs::create_directories(d / "sounds.json");
     },
     "/sounds.json: cannot read the file"},
};

class DamagedSharedFile : public testing::TestWithParam<Damage> {};

TEST_P(DamagedSharedFile, FailsSimAsItFailsLint) {
    const Damage& c = GetParam();
    // The case name and process id keep tests running in parallel out of each other's folders.
    fs::path dir = fs::temp_directory_path() / ("tornado_shared_damage_" + std::string(c.name) +
                                                "_" + std::to_string(getpid()));
    // A leftover folder would make the copy fail, since it doesn't overwrite existing files.
    fs::remove_all(dir);
    fs::copy(kBase, dir, fs::copy_options::recursive);
    c.make(dir);
    const std::string content = " --content " + dir.string();
    auto lint = testing_support::run_tornado("lint" + content + " 2>&1");
    auto sim_text = testing_support::run_tornado("sim ok --seconds 0.1" + content + " 2>&1");
    // Here stderr is not merged in, because every line of the output is parsed as JSON below.
    auto sim_json = testing_support::run_tornado("sim ok --seconds 0.1 --json" + content);
    // Removed before the checks, so a failed ASSERT leaves no folder behind.
    fs::remove_all(dir);

    // WEXITSTATUS means something only after a normal exit, hence WIFEXITED first.
    EXPECT_TRUE(WIFEXITED(lint.status) && WEXITSTATUS(lint.status) == 1) << lint.out;
    EXPECT_NE(lint.out.find(c.says), std::string::npos) << lint.out;
    EXPECT_TRUE(WIFEXITED(sim_text.status) && WEXITSTATUS(sim_text.status) == 1) << sim_text.out;
    EXPECT_NE(sim_text.out.find(c.says), std::string::npos) << sim_text.out;
    // A printed hash would mean the run had played to its end despite the damage.
    EXPECT_EQ(sim_text.out.find("state_hash"), std::string::npos) << sim_text.out;
    EXPECT_TRUE(WIFEXITED(sim_json.status) && WEXITSTATUS(sim_json.status) == 1) << sim_json.out;
    EXPECT_NE(sim_json.out.find("\"event\":\"error\""), std::string::npos) << sim_json.out;
    EXPECT_EQ(sim_json.out.find("\"event\":\"end\""), std::string::npos) << sim_json.out;
    // Each line of the stream is one JSON object, the content's errors among its warnings.
    std::istringstream lines(sim_json.out);
    bool named = false;
    for (std::string l; std::getline(lines, l);) {
        // With exceptions off, a bad line yields a discarded value, so the test can fail showing
        // that line.
        json e = json::parse(l, nullptr, false);
        ASSERT_FALSE(e.is_discarded()) << l;
        named = named || (e["event"] == "warning" &&
                          e["text"].get<std::string>().find(c.says) != std::string::npos);
    }
    EXPECT_TRUE(named) << sim_json.out;
}

INSTANTIATE_TEST_SUITE_P(Sim, DamagedSharedFile, testing::ValuesIn(kDamages),
                         [](const testing::TestParamInfo<Damage>& i) {
                             // Gives names such as
                             // Sim/DamagedSharedFile.FailsSimAsItFailsLint/lit_text instead of a
                             // bare index.
                             return std::string(i.param.name);
                         });

// The counterpart to the damage cases: a damaged store only warns, and the run still exits 0 with
// its end event.
TEST(SimReport, TheBaseRunsCleanAndTheStoresWarningIsAnEvent) {
    fs::path dir = fs::temp_directory_path() / ("tornado_sim_store_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "prefs.db") << "not a store at all, but some forty bytes of text";
    auto r =
        testing_support::run_tornado("sim ok --seconds 0.1 --json --content " + kBase.string() +
                                     " --prefs " + (dir / "prefs.db").string() + " 2>/dev/null");
    // Looked up before the folder is removed; the unreadable store must have been set aside under
    // this name.
    const bool moved = fs::exists(dir / "prefs.db.damaged-1");
    fs::remove_all(dir);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(moved);
    // Matches the raw text, so it also fixes the order of the fields and the time 0 of a warning
    // from set-up.
    EXPECT_NE(r.out.find("{\"event\":\"warning\",\"time\":0,\"text\":\"prefs: store file"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("\"event\":\"end\""), std::string::npos) << r.out;
}

}  // namespace

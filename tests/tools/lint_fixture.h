// Lint fixtures: the shipped content copied into a fresh folder with LEVEL1
// changed by the test, and helpers to change it.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace lint_test {

namespace fs = std::filesystem;
using nlohmann::json;

inline const std::string kContent = std::string(TORNADO_SOURCE_DIR) + "/content";

inline std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (auto& l : lines) out += l + "\n";
    return out;
}

// A copy of the shared content files and templates in a fresh folder, with
// one scene: LEVEL1 as shipped, changed by `edit`; and empty scenes in the
// place of those a level loads (the menus, the results).
inline fs::path fixture(const std::string& name, const std::function<void(json&)>& edit) {
    fs::path dir =
        fs::temp_directory_path() / ("tornado_lint_" + name + "_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "scenes");
    for (const char* f : {"project.json", "materials.json", "animations.json", "sounds.json",
                          "materials", "animations", "sounds"})
        if (fs::exists(fs::path(kContent) / f))
            fs::copy(fs::path(kContent) / f, dir / f, fs::copy_options::recursive);
    fs::copy(fs::path(kContent) / "templates", dir / "templates", fs::copy_options::recursive);
    std::ifstream in(fs::path(kContent) / "scenes" / "LEVEL1.json");
    json level = json::parse(in);
    edit(level);
    std::ofstream(dir / "scenes" / "LEVEL1.json") << level.dump(1);
    for (const char* scene : {"Menu", "MenuTA", "ScoreScreen"})
        std::ofstream(dir / "scenes" / (std::string(scene) + ".json")) << R"({"objects": []})";
    return dir;
}

// Removes top-level objects (and objects inside the bonus sets, when asked)
// for which `drop` holds.
inline void remove_objects(json& level, const std::function<bool(const json&)>& drop) {
    json& objects = level["objects"];
    for (auto it = objects.begin(); it != objects.end();) {
        if (drop(*it))
            it = objects.erase(it);
        else
            ++it;
    }
}

inline bool is_template(const json& o, const char* t) {
    return o.contains("template") && o["template"] == t;
}

// Renames every object called `from`, at any depth, so that nothing of that name is left.
inline void rename(json& objects, const std::string& from) {
    for (json& o : objects) {
        if (o.value("name", "") == from) o["name"] = from + " (moved)";
        if (o.contains("children")) rename(o["children"], from);
    }
}

// Changes the "COUNTDOWNcontrol" object, wherever it hangs.
inline void edit_controller(json& objects, const std::function<void(json&)>& edit) {
    for (json& o : objects) {
        if (o.value("name", "") == "COUNTDOWNcontrol") edit(o);
        if (o.contains("children")) edit_controller(o["children"], edit);
    }
}

}  // namespace lint_test

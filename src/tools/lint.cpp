#include "tools/lint.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "mission/animation_states.h"
#include "platform/content/content.h"
#include "platform/content/readers.h"
#include "platform/registry.h"
#include "tools/level_goals.h"
#include "tools/scoring.h"

namespace tools {

namespace {

// Objects every level is looked up for by name: the mission controller and
// its HUD, the tornado's stage objects, the pop-ups, the debris particle set,
// the top view's cloud cap and the five bonus sets.
const char* const kLevelNames[] = {
    "COUNTDOWNcontrol", "GOALholder",     "TickAnimation1", "TickAnimation2",    "TickAnimation3",
    "TickAnimation4",   "TickAnimation5", "TickAnimation6", "TickAnimation7",    "TickAnimation8",
    "Timer",            "SCORE",          "CountdownText",  "F2",                "F3",
    "F4",               "F5",             "Small Vortex",   "ParticalsGroundmarksF4",
    "DesplayTextBIG",   "DesplayTextSMALL", "DesplayTextSMALL2", "PlasticPaper", "TornadoUPPERclouds (2)",
    "STUFFHOLER1 (1)",  "STUFFHOLER1 (2)", "STUFFHOLER1 (3)", "STUFFHOLER1 (4)", "STUFFHOLER1 (5)",
};

// HUD lines the controller finds by name, by the switch that shows them.
const std::pair<const char*, const char*> kShownLines[] = {
    {"fuelstationtextbool", "FuelText"}, {"Housetextbool", "HouseText"},   {"Barntextbool", "BarnText"},
    {"Windturbinetextbool", "Windtext"}, {"SolarPaneltextbool", "solarText"}, {"PowerLinetextbool", "powerText"},
    {"Cartextbool", "CarText"},          {"Shedtextbool", "siloText"},
};

bool is_bonus_set(const std::string& name) {
    return name.rfind("STUFFHOLER1 (", 0) == 0;
}

struct Walk {
    std::map<std::string, std::string> names;  // name -> pointer of its first active object
    const engine::ObjectDef* controller = nullptr;
    std::string controller_pointer;
    std::map<std::string, int> scoring;  // category -> breakables outside the bonus sets
    // Steering components, which choose the bonus set by the level flag.
    std::vector<std::pair<const engine::ComponentDef*, std::string>> steering;

    // `pointer` is the top-level entry of the file that holds the object (a
    // template instance's objects have no place of their own in the file);
    // `path` names the object from there.
    void visit(const engine::ObjectDef& o, const std::string& pointer, const std::string& path, bool in_bonus) {
        if (!o.active) return;  // lookups by name see active objects only
        names.emplace(o.name, pointer);
        if (o.name == "COUNTDOWNcontrol" && !controller) {
            controller = &o;
            controller_pointer = pointer + ": \"" + path + "\"";
        }
        if (const engine::ComponentDef* uc = find_component(o, "UserControl"))
            steering.emplace_back(uc, pointer + ": \"" + path + "\"");
        in_bonus = in_bonus || is_bonus_set(o.name);
        if (!in_bonus)
            if (const engine::ComponentDef* wd = find_component(o, "Walldestroy"))
                for (const std::string& cat : breakable_categories(*wd)) ++scoring[cat];
        for (const engine::ObjectDef& child : o.children) visit(child, pointer, path + "/" + child.name, in_bonus);
    }
};

}  // namespace

void lint_level(const engine::SceneDef& scene, int level, std::vector<std::string>& out) {
    const std::string& file = scene.file;
    auto report = [&](const std::string& pointer, const std::string& what) {
        out.push_back(file + ":" + pointer + ": " + what);
    };
    Walk walk;
    for (std::size_t i = 0; i < scene.objects.size(); ++i)
        walk.visit(scene.objects[i], "/objects/" + std::to_string(i), scene.objects[i].name, false);

    for (const char* n : kLevelNames)
        if (!walk.names.count(n))
            report("/objects", scene.name + " has no active object named \"" + std::string(n) + "\"");

    const engine::ComponentDef* countdown = walk.controller ? find_component(*walk.controller, "Countdown") : nullptr;
    if (walk.controller && !countdown)
        report(walk.controller_pointer, "\"COUNTDOWNcontrol\" carries no Countdown component");
    // The controller picks its goals, and the steering its bonus set and play
    // counter, by the one level flag they set.
    auto check_flags = [&](const engine::ComponentDef& c, const std::string& where, const std::string& type) {
        const std::string own = "L" + std::to_string(level);
        for (int k = 1; k <= 12; ++k) {
            const std::string flag = "L" + std::to_string(k);
            const bool set = bool_field(c, flag);
            if (flag == own && !set) report(where, type + " of " + scene.name + " does not set " + own);
            if (flag != own && set) report(where, type + " of " + scene.name + " sets " + flag + " (another level)");
        }
    };
    for (const auto& [uc, where] : walk.steering) check_flags(*uc, where, "UserControl");
    if (countdown) {
        check_flags(*countdown, walk.controller_pointer, "Countdown");
        for (const auto& [flag, line] : kShownLines)
            if (bool_field(*countdown, flag) && !walk.names.count(line))
                report("/objects", scene.name + " shows " + flag + " but has no active object named \"" +
                                       std::string(line) + "\"");
    }

    for (const LevelGoal& g : level_goals(level)) {
        const int have = walk.scoring.count(g.counter) ? walk.scoring[g.counter] : 0;
        if (static_cast<float>(have) < g.value)
            report("/objects", scene.name + " holds " + std::to_string(have) + " breakable" + (have == 1 ? "" : "s") +
                                   " scoring " + g.counter + " outside the bonus sets; its goal asks for " +
                                   std::to_string(static_cast<int>(g.value)));
    }
}

std::vector<std::string> lint_content(const std::string& content_dir) {
    // A folder that is not there, or holds nothing to check, is no clean content.
    std::error_code ec;
    if (!std::filesystem::is_directory(content_dir, ec))
        return {content_dir + ": no content folder there" +
                (std::filesystem::exists(content_dir, ec) ? " (it is not a folder)" : "")};
    engine::Content content(content_dir, engine::ComponentRegistry::game());
    content.load_base();
    std::vector<std::string> out = content.base_errors().lines;
    if (content.scene_names().empty() && content.template_names().empty())
        out.push_back(content_dir + ": no scenes/*.json or templates/*.json to check");
    for (const std::string& t : content.template_names()) {
        engine::ContentErrors e;
        if (!content.template_def(t, e) && e.empty()) e.line("content/templates/" + t + ".json: not built");
        for (auto& l : e.lines) out.push_back(l);
    }
    bool levels = false;
    for (const std::string& s : content.scene_names()) {
        engine::ContentErrors e;
        const engine::SceneDef* def = content.scene(s, e);
        if (!def && e.empty()) e.line("content/scenes/" + s + ".json: not built");
        for (auto& l : e.lines) out.push_back(l);
        if (int n = level_number(s); n > 0) {
            levels = true;
            if (def) lint_level(*def, n, out);
        }
    }
    // The states the mission plays on the HUD of every level.
    if (levels)
        for (const char* state : mission::kPlayedStates)
            if (!content.animation(state))
                out.push_back("content/animations.json:" + engine::content_detail::ptr_join("", state) +
                              ": no animation state \"" + state + "\"; the levels' HUD plays it");
    // Templates are compiled once but may be reported by several users.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

}  // namespace tools

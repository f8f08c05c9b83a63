// `tornado goals`: the mission's facts as the game holds them, the tally
// categories with their fields and HUD objects and each level's goals and
// clock rules; `--json` for tools (the level generator reads it).
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "app/commands.h"
#include "mission/level_goals.h"
#include "mission/tally_categories.h"
#include "platform/registry.h"

namespace {

using nlohmann::json;

// Null lets a reader of the JSON tell "no object" from a name, and with_object relies on it.
json name_or_null(std::string_view name) {
    return name.empty() ? json(nullptr) : json(std::string(name));
}

// Whole numbers as integers, so a goal of 3 reads 3 and not 3.0.
json number(float v) {
    // The size limit keeps the cast within range and also turns infinity away; NaN already fails
    // the equality. So 3.0f becomes 3 and 2.5f stays 2.5.
    if (v == std::floor(v) && std::abs(v) < 1e9f) return json(static_cast<long long>(v));
    return json(v);
}

// A tick is optional, so c.tick is tested before its field name is asked for; the other fields are
// looked up unconditionally. A braced list of pairs that each start with a string becomes a JSON
// object.
json category_json(const mission::TallyCategory& c) {
    return {
        {"name", std::string(c.name)},
        {"flag", engine::field_name_of(c.flag)},
        {"line_field", engine::field_name_of(c.line)},
        {"line_object", name_or_null(c.line_name)},
        {"shown_field", engine::field_name_of(c.shown)},
        {"suffix_field", engine::field_name_of(c.suffix)},
        {"tick_field", c.tick ? json(engine::field_name_of(c.tick)) : json(nullptr)},
        {"tick_object", name_or_null(c.tick_name)},
    };
}

json level_json(const mission::LevelGoals& lv) {
    // Starting from an explicit array makes a level without goals print [] and not null. The
    // entries keep the order of lv.goals, which the text listing presents as the checking order.
    json goals = json::array();
    for (const mission::Goal& g : lv.goals)
        goals.push_back({{"category", std::string(g.category->name)}, {"value", number(g.value)}});
    return {
        {"level", lv.number},
        {"scene", "LEVEL" + std::to_string(lv.number)},
        {"flag", engine::field_name_of(lv.flag)},
        {"goals", goals},
        {"count_up_clock", lv.count_up_clock},
        {"goal_panel", lv.goal_panel},
    };
}

// Both output forms are made from this one document. run_goals reads these keys back by name for
// its text tables, so renaming a key here or in the helpers above means changing it there too. The
// HUD order appears only in the JSON.
json facts_json() {
    json categories = json::array();
    for (const mission::TallyCategory& c : mission::tally_categories())
        categories.push_back(category_json(c));
    json hud_order = json::array();
    for (const mission::TallyCategory* c : mission::hud_line_order())
        hud_order.push_back(std::string(c->name));
    json levels = json::array();
    for (const mission::LevelGoals& lv : mission::level_goals()) levels.push_back(level_json(lv));
    return {{"categories", categories}, {"hud_order", hud_order}, {"levels", levels}};
}

// Formats a table cell: no field gives "-", a field without an object gives the field alone, and
// field F with object Obj gives F ("Obj").
std::string with_object(const json& field, const json& object) {
    if (field.is_null()) return "-";
    return field.get<std::string>() +
           (object.is_null() ? "" : " (\"" + object.get<std::string>() + "\")");
}

}  // namespace

int run_goals(bool as_json) {
    const json facts = facts_json();
    if (as_json) {
        std::printf("%s\n", facts.dump(2).c_str());
        return 0;
    }
    std::printf("Tally categories (HUD line: controller field and the object it is found by):\n");
    std::printf("  %-13s %-13s %-38s %-21s %-21s %s\n", "counter", "AddPoints", "HUD line",
                "shown by", "suffix", "tick");
    // facts is const, so [] cannot add a missing key and requires every key named here to exist.
    // The temporary strings behind c_str() live until printf returns.
    for (const json& c : facts["categories"])
        std::printf("  %-13s %-13s %-38s %-21s %-21s %s\n", c["name"].get<std::string>().c_str(),
                    c["flag"].get<std::string>().c_str(),
                    with_object(c["line_field"], c["line_object"]).c_str(),
                    c["shown_field"].get<std::string>().c_str(),
                    c["suffix_field"].get<std::string>().c_str(),
                    with_object(c["tick_field"], c["tick_object"]).c_str());
    std::printf("\nLevel goals, in the order the controller checks them:\n");
    for (const json& lv : facts["levels"]) {
        std::string goals;
        // The separator goes before every goal but the first. dump() prints the value as number()
        // stored it, so two goals might read "A 3, B 2.5".
        for (const json& g : lv["goals"])
            goals += (goals.empty() ? "" : ", ") + g["category"].get<std::string>() + " " +
                     g["value"].dump();
        if (goals.empty()) goals = "none: never completed";
        // Only departures from the usual are noted, each with its own leading "; ", so a level
        // with both flags true adds nothing to its line.
        std::string clock;
        if (!lv["count_up_clock"].get<bool>()) clock += "; no counting-up clock";
        if (!lv["goal_panel"].get<bool>()) clock += "; goal panel hidden";
        std::printf("  %-8s %-4s %s%s\n", lv["scene"].get<std::string>().c_str(),
                    lv["flag"].get<std::string>().c_str(), goals.c_str(), clock.c_str());
    }
    return 0;
}

/*
 * Collects the lint rules that register themselves, hands them out sorted by name, and prepares
 * the data they query. Registration fills one list per rule type, which scene_rules() and
 * template_rules() copy and sort on each call. SceneCheck walks a scene once, in its constructor,
 * into flat lists of active objects and components; its lookups then read those lists, and its
 * reports go to the caller's vector. find_spawned separately maps template names to the fields
 * that name them.
 */
#include "tools/lint/rules.h"

#include <algorithm>

#include "mission/level_goals.h"
#include "platform/registry.h"
#include "player/user_control.h"

namespace tools::lint {

namespace {

template <class Rule>
std::vector<std::pair<std::string, Rule>>& registered() {
    // Being local to the function, the list is built on first use, so a registration in another
    // file can run before this file's own statics.
    static std::vector<std::pair<std::string, Rule>> list;  // filled during static initialisation
    return list;
}

template <class Rule>
std::vector<Rule> in_name_order() {
    // Sorts a copy, leaving the registered list as it was; rules that share a name keep their
    // registration order.
    auto list = registered<Rule>();
    std::stable_sort(list.begin(), list.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Rule> out;
    for (const auto& [name, rule] : list) out.push_back(rule);
    return out;
}

}  // namespace

SceneRuleRegistration::SceneRuleRegistration(std::string_view name, SceneRule rule) {
    registered<SceneRule>().emplace_back(std::string(name), rule);
}

TemplateRuleRegistration::TemplateRuleRegistration(std::string_view name, TemplateRule rule) {
    registered<TemplateRule>().emplace_back(std::string(name), rule);
}

std::vector<SceneRule> scene_rules() {
    return in_name_order<SceneRule>();
}
std::vector<TemplateRule> template_rules() {
    return in_name_order<TemplateRule>();
}

namespace {

// emplace never overwrites, so the first field met names the template: files in the order given,
// an object's own components before its children.
void note_spawned(const engine::ObjectDef& o, const std::string& file, SpawnedBy& out) {
    for (const engine::ComponentDef& c : o.components) {
        if (!c.type) continue;
        for (const engine::FieldValue& v : c.values) {
            const std::string where = c.type->name + "." + v.field->name + " in " + file;
            if (const auto* list = std::get_if<engine::TemplateList>(&v.data))
                for (const engine::TemplateRef& t : *list) out.emplace(t.name, where);
            // An empty name is a reference left unset, not a template.
            if (const auto* one = std::get_if<engine::TemplateRef>(&v.data);
                one && !one->name.empty())
                out.emplace(one->name, where);
        }
    }
    for (const engine::ObjectDef& child : o.children) note_spawned(child, file, out);
}

}  // namespace

SpawnedBy find_spawned(const std::vector<std::pair<std::string, const engine::ObjectDef*>>& files) {
    SpawnedBy out;
    for (const auto& [file, root] : files) note_spawned(*root, file, out);
    return out;
}

// Keeps references to the scene, the registry and the output vector, so all three must outlive
// this object.
SceneCheck::SceneCheck(const engine::SceneDef& scene, const engine::ComponentRegistry& registry,
                       std::vector<std::string>& out)
    : scene_(scene), registry_(registry), out_(out), level_(mission::level_number(scene.name)) {
    for (std::size_t i = 0; i < scene.objects.size(); ++i)
        visit(scene.objects[i], "/objects/" + std::to_string(i), scene.objects[i].name, false);
}

void SceneCheck::visit(const engine::ObjectDef& o, const std::string& pointer,
                       const std::string& path, bool in_bonus) {
    if (!o.active) return;  // lookups by name see active objects only
    // Passed on to the children, so everything below a bonus set is marked, whatever its own name.
    in_bonus = in_bonus || UserControl::is_bonus_set(o.name);
    const PlacedObject& placed =
        objects_.emplace_back(PlacedObject{&o, pointer + ": \"" + path + "\"", in_bonus});
    // Does nothing when the name is taken, so among duplicates find() returns the one visited
    // first, a parent before its children.
    first_named_.emplace(o.name, &placed);
    for (const engine::ComponentDef& c : o.components) components_.push_back({&c, &placed});
    for (const engine::ObjectDef& child : o.children)
        visit(child, pointer, path + "/" + child.name, in_bonus);
}

const PlacedObject* SceneCheck::find(std::string_view name) const {
    auto it = first_named_.find(name);
    return it == first_named_.end() ? nullptr : it->second;
}

// The copies still point into this SceneCheck and its scene, so they must not outlive either.
std::vector<PlacedComponent> SceneCheck::components_of(std::string_view type) const {
    std::vector<PlacedComponent> out;
    for (const PlacedComponent& c : components_)
        if (c.def->type && c.def->type->name == type) out.push_back(c);
    return out;
}

void SceneCheck::report(const std::string& pointer, const std::string& what) {
    out_.push_back(scene_.file + ":" + pointer + ": " + what);
}

}  // namespace tools::lint

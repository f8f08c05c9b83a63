// The checks of `tornado lint` beyond what the loader reports, one rule per
// file in this folder. A rule registers itself from its own file, so a new
// rule is a new file and nothing else changes:
//
//     namespace {
//     void check(tools::lint::SceneCheck& s) { ... s.report(pointer, "what is wrong"); }
//     }  // namespace
//     TORNADO_LINT_SCENE_RULE("one Heathbar per scene", check);
//
// Scene rules see every compiled scene (level() tells the levels apart),
// template rules every compiled template. Rules run in the order of their
// names, and what they report is sorted, so neither depends on the order in
// which files are linked.
#pragma once

#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/content/compiled.h"
#include "platform/registry.h"

namespace tools::lint {

// An active object of a scene, as rules see it.
struct PlacedObject {
    const engine::ObjectDef* def = nullptr;
    // The top-level entry of the file that holds the object and the object's
    // path from there: /objects/0: "Tornado/COUNTDOWNcontrol" (a template
    // instance's objects have no place of their own in the file).
    std::string where;
    bool in_bonus_set = false;  // under one of the bonus object sets
};

struct PlacedComponent {
    const engine::ComponentDef* def = nullptr;
    const PlacedObject* object = nullptr;
};

// One compiled scene under check: its active objects and what they carry
// (an object that starts switched off, and what hangs under it, is not found
// by name and is left out).
class SceneCheck {
  public:
    SceneCheck(const engine::SceneDef& scene, const engine::ComponentRegistry& registry,
               std::vector<std::string>& out);

    const engine::SceneDef& scene() const { return scene_; }
    const std::string& name() const { return scene_.name; }
    int level() const { return level_; }  // n for "LEVELn", 0 for any other scene
    const engine::ComponentRegistry& registry() const { return registry_; }

    // The first active object of this name, as a lookup by name finds it; or null.
    const PlacedObject* find(std::string_view name) const;
    // Every component on an active object, in scene order, or those of one type.
    const std::vector<PlacedComponent>& components() const { return components_; }
    std::vector<PlacedComponent> components_of(std::string_view type) const;

    // Reports "FILE:POINTER: what".
    void report(const std::string& pointer, const std::string& what);

  private:
    void visit(const engine::ObjectDef& o, const std::string& pointer, const std::string& path,
               bool in_bonus);

    const engine::SceneDef& scene_;
    const engine::ComponentRegistry& registry_;
    std::vector<std::string>& out_;
    int level_ = 0;
    std::deque<PlacedObject> objects_;  // addresses stay put as it grows
    std::map<std::string, const PlacedObject*, std::less<>> first_named_;
    std::vector<PlacedComponent> components_;
};

// Where the game's code brings each template into being: template name ->
// the first component field naming it ("Walldestroy.WindowExp in FILE").
using SpawnedBy = std::map<std::string, std::string, std::less<>>;

// Every template that a template list or template field of the compiled
// scenes and templates names.
SpawnedBy find_spawned(const std::vector<std::pair<std::string, const engine::ObjectDef*>>& files);

// One compiled template under check.
class TemplateCheck {
  public:
    TemplateCheck(std::string name, std::string file, const engine::ObjectDef& root,
                  const engine::ComponentRegistry& registry, std::vector<std::string>& out,
                  const SpawnedBy* spawned = nullptr)
        : name_(std::move(name)),
          file_(std::move(file)),
          root_(root),
          registry_(registry),
          out_(out),
          spawned_(spawned) {}

    const std::string& name() const { return name_; }
    const engine::ObjectDef& root() const { return root_; }
    const engine::ComponentRegistry& registry() const { return registry_; }
    // The field that brings this template into being while a level plays
    // (a broken version, a casing, an effect), or "" for one only placed.
    std::string spawned_by() const {
        if (!spawned_) return "";
        auto it = spawned_->find(name_);
        return it == spawned_->end() ? "" : it->second;
    }
    // Reports "FILE:POINTER: what" ("" is the template's root).
    void report(const std::string& pointer, const std::string& what) {
        out_.push_back(file_ + ":" + pointer + ": " + what);
    }

  private:
    std::string name_, file_;
    const engine::ObjectDef& root_;
    const engine::ComponentRegistry& registry_;
    std::vector<std::string>& out_;
    const SpawnedBy* spawned_ = nullptr;
};

using SceneRule = void (*)(SceneCheck&);
using TemplateRule = void (*)(TemplateCheck&);

struct SceneRuleRegistration {
    SceneRuleRegistration(std::string_view name, SceneRule rule);
};
struct TemplateRuleRegistration {
    TemplateRuleRegistration(std::string_view name, TemplateRule rule);
};

// Every registered rule, in name order.
// A designer field's value on a compiled component, or `fallback` when the
// component leaves it at its default.
template <class T>
T field_value(const engine::ComponentDef& c, std::string_view name, T fallback) {
    for (const engine::FieldValue& v : c.values)
        if (v.field && v.field->name == name)
            if (const auto* x = std::get_if<T>(&v.data)) return *x;
    return fallback;
}

std::vector<SceneRule> scene_rules();
std::vector<TemplateRule> template_rules();

}  // namespace tools::lint

#define TORNADO_LINT_SCENE_RULE(name, rule) \
    static const ::tools::lint::SceneRuleRegistration tornado_lint_scene_rule(name, rule)
#define TORNADO_LINT_TEMPLATE_RULE(name, rule) \
    static const ::tools::lint::TemplateRuleRegistration tornado_lint_template_rule(name, rule)

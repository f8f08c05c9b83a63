/*
 * Walks object templates and gathers the tally categories they can score into a set. The walk is a
 * mutual recursion: an object adds the AddPoints flags it carries, its Walldestroy leads on to the
 * templates in its lists, and its children are walked the same way. Each walk has its own
 * `visiting` set, which is what ends it when templates refer back to each other.
 */
#include "tools/scoring.h"

#include "mission/tally_categories.h"
#include "platform/registry.h"
#include "structures/walldestroy.h"

namespace tools {

namespace {

// Each category with the name of the AddPoints flag that adds to it.
const std::vector<std::pair<std::string, std::string>>& category_flags() {
    // Built on the first call and kept, so the flag names are looked up once and follow the tally
    // table.
    static const std::vector<std::pair<std::string, std::string>> flags = [] {
        std::vector<std::pair<std::string, std::string>> out;
        for (const mission::TallyCategory& c : mission::tally_categories())
            out.emplace_back(std::string(c.name), engine::field_name_of(c.flag));
        return out;
    }();
    return flags;
}

// Declared ahead because collect_lists and collect call each other.
void collect(const engine::ObjectDef& o, std::set<std::string>& out,
             std::set<const engine::ObjectDef*>& visiting);

void collect_lists(const engine::ComponentDef& wd, std::set<std::string>& out,
                   std::set<const engine::ObjectDef*>& visiting) {
    for (const engine::FieldValue& v : wd.values) {
        if (!v.field) continue;
        const std::string& n = v.field->name;
        if (n != "WindowExp" && n != "Wall" && n != "DestroyPopup") continue;
        if (const auto* list = std::get_if<engine::TemplateList>(&v.data))
            for (const engine::TemplateRef& t : *list)
                if (t.def) collect(*t.def, out, visiting);
    }
}

void collect(const engine::ObjectDef& o, std::set<std::string>& out,
             std::set<const engine::ObjectDef*>& visiting) {
    // A template that (through its pieces) brings itself into being again is
    // followed once.
    if (!visiting.insert(&o).second) return;
    // Nothing is taken out of `visiting` again, so a template reached by two routes adds its
    // categories on the first; the result is a union, so the second could add nothing.
    for (const engine::ComponentDef& c : o.components) {
        if (!c.type) continue;
        if (c.type->name == AddPoints::kType) {
            for (const auto& [category, flag] : category_flags())
                if (bool_field(c, flag)) out.insert(category);
        } else if (c.type->name == Walldestroy::kType) {
            collect_lists(c, out, visiting);
        }
    }
    // Children count whether or not they are active.
    for (const engine::ObjectDef& child : o.children) collect(child, out, visiting);
}

}  // namespace

std::set<std::string> template_categories(const engine::ObjectDef& root) {
    std::set<std::string> out;
    std::set<const engine::ObjectDef*> visiting;
    collect(root, out, visiting);
    return out;
}

// Starts at the component's lists, not at its owner, so AddPoints flags on the unbroken object
// itself are not counted.
std::set<std::string> breakable_categories(const engine::ComponentDef& walldestroy) {
    std::set<std::string> out;
    std::set<const engine::ObjectDef*> visiting;
    collect_lists(walldestroy, out, visiting);
    return out;
}

std::set<std::string> list_categories(const engine::TemplateList& list) {
    std::set<std::string> out;
    for (const engine::TemplateRef& t : list)
        if (t.def)
            for (const std::string& c : template_categories(*t.def)) out.insert(c);
    return out;
}

// Looks at `o` itself and not its children, and the first match wins. The pointer leads into
// `o.components`, so it lasts no longer than that list stays unchanged.
const engine::ComponentDef* find_component(const engine::ObjectDef& o, const std::string& type) {
    for (const engine::ComponentDef& c : o.components)
        if (c.type && c.type->name == type) return &c;
    return nullptr;
}

// A value of that name that holds something other than a bool is passed over and reads as unset.
bool bool_field(const engine::ComponentDef& c, const std::string& name) {
    for (const engine::FieldValue& v : c.values)
        if (v.field && v.field->name == name)
            if (const bool* b = std::get_if<bool>(&v.data)) return *b;
    return false;
}

}  // namespace tools

// Which tally categories a breakable scores when it breaks: the AddPoints
// flags carried by its broken versions, followed through broken versions
// that hold further breakables (silo rings, roof tiles).
#pragma once

#include <set>
#include <string>

#include "platform/content/compiled.h"

namespace tools {

// Categories ("House", "Car", …) that bringing `root` into being can add to.
std::set<std::string> template_categories(const engine::ObjectDef& root);

// Categories that the Walldestroy component `walldestroy` scores through its
// template lists (WindowExp, Wall, DestroyPopup).
std::set<std::string> breakable_categories(const engine::ComponentDef& walldestroy);

// The same for template lists held at run time.
std::set<std::string> list_categories(const engine::TemplateList& list);

// The component of type `type` on `o`, or null.
const engine::ComponentDef* find_component(const engine::ObjectDef& o, const std::string& type);

// A bool field as content set it (false when unset).
bool bool_field(const engine::ComponentDef& c, const std::string& name);

}  // namespace tools

/*
 * Merges a layer of designer edits into a scene's JSON and, in the other direction, works out the
 * layer that separates two versions of a scene. Both directions share one way of addressing:
 * entry_name names an entry, the names joined by slashes make a path, and the first entry of a
 * name at each level is the one meant. apply checks the form of the layer first, then changes
 * entries in place, then erases the removed ones and last appends the added ones. diff writes the
 * same keys that apply reads, so a new kind of edit has to be taught to both.
 */
#include "platform/content/edits_layer.h"

#include <algorithm>
#include <set>

#include "platform/content/readers.h"

namespace engine::edits {

using content_detail::ptr_join;

// A string "name" wins even when it is empty; a "name" that is missing or of another type falls
// through to "template". An empty result means that no path can reach the entry.
std::string entry_name(const json& entry) {
    if (!entry.is_object()) return "";
    auto n = entry.find("name");
    if (n != entry.end() && n->is_string()) return n->get<std::string>();
    auto t = entry.find("template");
    if (t != entry.end() && t->is_string()) return t->get<std::string>();
    return "";
}

// For "Farm/Barn (2)" the slash is at 4, so "Farm" is cut and start becomes 5; the second piece
// runs to the size, 13, and start becomes 14, which ends the loop. A trailing slash gives an empty
// last name, which start <= size lets through. The test for an empty path is needed because 0 <= 0
// would otherwise yield one empty name.
std::vector<std::string> split_path(const std::string& path) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start <= path.size() && !path.empty()) {
        std::size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        out.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    return out;
}

namespace {

// The list holding the entry at `path` and the entry's index in it.
bool locate(json& scene, const std::string& path, json*& list, std::size_t& index) {
    const std::vector<std::string> names = split_path(path);
    // contains is asked before operator[] here and for "children" below, because operator[] on a
    // non-const json inserts a missing key. A failed lookup therefore leaves the scene as it was.
    if (names.empty() || !scene.is_object() || !scene.contains("objects")) return false;
    json* here = &scene["objects"];
    for (std::size_t step = 0; step < names.size(); ++step) {
        if (!here->is_array()) return false;
        bool found = false;
        for (std::size_t i = 0; i < here->size(); ++i) {
            // The first entry of the name is final. If the first "Farm" has no "Barn", "Farm/Barn"
            // is not found even when a second "Farm" holds one.
            if (entry_name((*here)[i]) != names[step]) continue;
            if (step + 1 == names.size()) {
                // The list is handed out along with the index so that a caller can erase the
                // entry, not only read it. Both hold only until that list next changes, and
                // neither is set when the lookup fails.
                list = here;
                index = i;
                return true;
            }
            json& e = (*here)[i];
            if (!e.contains("children")) return false;
            here = &e["children"];
            found = true;
            break;
        }
        if (!found) return false;
    }
    return false;
}

bool is_vec3(const json& v) {
    return v.is_array() && v.size() == 3 &&
           std::all_of(v.begin(), v.end(), [](const json& x) { return x.is_number(); });
}

// Sets one designer field on the entry: a template copy's overrides, or its
// own first component of the type.
bool set_field(json& entry, const std::string& type, const std::string& field, const json& value) {
    // operator[] creates "overrides", the type and the field as needed, so a template copy takes
    // the value without a check that its template has such a component. A plain entry must already
    // hold the component, or the result is false and the caller warns.
    if (entry.contains("template")) {
        entry["overrides"][type][field] = value;
        return true;
    }
    auto comps = entry.find("components");
    if (comps == entry.end() || !comps->is_array()) return false;
    for (json& c : *comps)
        if (c.is_object() && c.value("type", std::string()) == type) {
            c[field] = value;
            return true;
        }
    return false;
}

}  // namespace

json* find_entry(json& scene, const std::string& path) {
    json* list = nullptr;
    std::size_t index = 0;
    return locate(scene, path, list, index) ? &(*list)[index] : nullptr;
}
const json* find_entry(const json& scene, const std::string& path) {
    // The cast lets both overloads share locate, which changes nothing in the scene; the result
    // goes back out as const.
    return find_entry(const_cast<json&>(scene), path);
}

bool apply(const json& layer, const std::string& layer_file, json& scene, ContentErrors& errors,
           std::vector<std::string>& warnings) {
    // The error list may already hold lines from other files, so the layer is judged by whether
    // the count grows, not by whether the list is empty.
    const std::size_t before = errors.lines.size();
    if (!layer.is_object()) {
        errors.add(layer_file, "", "an edits layer is an object with \"objects\" and \"added\"");
        return false;
    }
    static const std::set<std::string> keys = {"scene", "objects", "added"};
    for (auto it = layer.begin(); it != layer.end(); ++it)
        if (!keys.count(it.key()))
            errors.add(layer_file, ptr_join("", it.key()),
                       "unknown key; an edits layer holds \"scene\", \"objects\" and \"added\"");
    // An absent "objects" or "added" counts as empty. The empty values are named locals, so the
    // references below have something that lives as long as they do, and the const operator[] is
    // not used on a missing key.
    const json empty_object = json::object();
    const json& objects = layer.contains("objects") ? layer["objects"] : empty_object;
    if (!objects.is_object())
        errors.add(layer_file, "/objects", "\"objects\" maps object paths to their edits");
    const json empty_list = json::array();
    const json& added = layer.contains("added") ? layer["added"] : empty_list;
    if (!added.is_array())
        errors.add(layer_file, "/added", "\"added\" is a list of object entries");
    // The whole layer is checked for its form before anything applies.
    if (objects.is_object())
        for (auto it = objects.begin(); it != objects.end(); ++it) {
            const std::string at = ptr_join("/objects", it.key());
            const json& e = it.value();
            if (!e.is_object()) {
                errors.add(layer_file, at, "an object's edits are an object");
                continue;
            }
            // Checking goes on after a bad value, so one load reports every malformed edit in the
            // layer. An unknown key is an error too, which keeps a misspelt "postion" from being
            // dropped silently.
            for (auto f = e.begin(); f != e.end(); ++f) {
                const std::string k = f.key();
                const std::string fat = ptr_join(at, k);
                if (k == "position" || k == "rotation") {
                    if (!is_vec3(*f)) errors.add(layer_file, fat, "a " + k + " is [x, y, z]");
                } else if (k == "scale") {
                    if (!is_vec3(*f) && !f->is_number())
                        errors.add(layer_file, fat, "a scale is a number or [x, y, z]");
                } else if (k == "active" || k == "removed") {
                    if (!f->is_boolean())
                        errors.add(layer_file, fat, "\"" + k + "\" is true or false");
                } else if (k == "fields") {
                    // Both levels must be objects because the applying loop calls key() on the
                    // iterators of each, and json gives keys for objects only.
                    bool ok = f->is_object();
                    if (ok)
                        for (auto t = f->begin(); t != f->end(); ++t) ok = ok && t->is_object();
                    if (!ok)
                        errors.add(layer_file, fat,
                                   "\"fields\" maps component types to {field: value}");
                } else {
                    errors.add(layer_file, fat,
                               "unknown edit; an object's edits are position, rotation, scale, "
                               "active, fields and removed");
                }
            }
        }
    if (errors.lines.size() != before) return false;
    if (!scene.is_object() || !scene.contains("objects") || !scene["objects"].is_array())
        return true;  // the scene's own errors are the compiler's to report

    const std::string scene_name = layer.value("scene", std::string());
    auto gone = [&](const std::string& path, const std::string& what) {
        warnings.push_back(layer_file + ":" + ptr_join("/objects", path) + ": " + what);
    };
    // Removals are only noted during this loop. Erasing at once would let a later path that goes
    // through a removed entry miss its object, or land on the next entry of the same name.
    std::vector<std::string> removals;
    for (auto it = objects.begin(); it != objects.end(); ++it) {
        const std::string& path = it.key();
        const json& e = it.value();
        json* entry = find_entry(scene, path);
        if (!entry) {
            gone(path, "no object \"" + path + "\" in the scene" +
                           (scene_name.empty() ? "" : " \"" + scene_name + "\"") +
                           " any more; its edits are skipped");
            continue;
        }
        // A removed object's other edits are ignored, and "removed": false is the same as leaving
        // the key out.
        if (e.value("removed", false)) {
            removals.push_back(path);
            continue;
        }
        // Each value replaces the old one whole; a position is not merged axis by axis. The values
        // are the final ones, not offsets from the generated scene.
        for (const char* k : {"position", "rotation", "scale", "active"})
            if (e.contains(k)) (*entry)[k] = e[k];
        // Each field is set separately, so one missing component costs a warning for each of its
        // fields while the others still apply. Only plain entries can end up here with a warning,
        // since set_field does not refuse a template copy.
        if (e.contains("fields"))
            for (auto t = e["fields"].begin(); t != e["fields"].end(); ++t)
                for (auto f = t->begin(); f != t->end(); ++f)
                    if (!set_field(*entry, t.key(), f.key(), f.value()))
                        gone(path, "\"" + path + "\" has no component \"" + t.key() +
                                       "\" any more; its field \"" + f.key() + "\" is skipped");
    }
    // Deepest first, so a removed parent does not hide its removed children.
    std::sort(removals.begin(), removals.end(), [](const std::string& a, const std::string& b) {
        return split_path(a).size() > split_path(b).size();
    });
    // Each path is looked up afresh because an earlier erase shifts the indexes in its list. With
    // "Farm" and "Farm/Barn" both removed, the barn at depth 2 goes first and the farm at depth 1
    // after it.
    for (const std::string& path : removals) {
        json* list = nullptr;
        std::size_t index = 0;
        if (locate(scene, path, list, index)) list->erase(list->begin() + long(index));
    }
    // Added entries come last and go to the top level, so no path in this layer can edit or remove
    // one of them.
    for (const json& a : added) scene["objects"].push_back(a);
    return true;
}

namespace {

// Records under `path` what differs between two entries already matched by name, then does the
// same for the children of `base`. Values are compared whole, so moving one axis of a position
// stores all three numbers.
void diff_entry(const json& base, const json& edited, const std::string& path, json& objects) {
    json e = json::object();
    for (const char* k : {"position", "rotation", "scale", "active"}) {
        const bool hb = base.contains(k), he = edited.contains(k);
        if (he && (!hb || base[k] != edited[k])) e[k] = edited[k];
    }
    json fields = json::object();
    if (edited.contains("template")) {
        const json none = json::object();
        // An override counts as unchanged only if the base holds the same type, the same field and
        // an equal value; any gap on the way down makes it an edit.
        const json& bo = base.contains("overrides") ? base["overrides"] : none;
        const json& eo = edited.contains("overrides") ? edited["overrides"] : none;
        if (eo.is_object())
            for (auto t = eo.begin(); t != eo.end(); ++t) {
                if (!t->is_object()) continue;
                for (auto f = t->begin(); f != t->end(); ++f) {
                    const bool same = bo.is_object() && bo.contains(t.key()) &&
                                      bo[t.key()].is_object() && bo[t.key()].contains(f.key()) &&
                                      bo[t.key()][f.key()] == f.value();
                    if (!same) fields[t.key()][f.key()] = f.value();
                }
            }
    } else if (edited.contains("components") && edited["components"].is_array()) {
        // set_field writes to the first component of a type, so a second one of that type has no
        // key in the layer and is passed over.
        std::set<std::string> seen;
        for (const json& c : edited["components"]) {
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) continue;
            const std::string type = c["type"].get<std::string>();
            if (!seen.insert(type).second) continue;  // only the first of a type is keyed
            const json* bc = nullptr;
            if (base.contains("components") && base["components"].is_array())
                for (const json& b : base["components"])
                    if (b.is_object() && b.value("type", std::string()) == type) {
                        bc = &b;
                        break;
                    }
            for (auto f = c.begin(); f != c.end(); ++f) {
                // The type is already the key that the fields are filed under, and it is what
                // matched the two components.
                if (f.key() == "type") continue;
                if (!bc || !bc->contains(f.key()) || (*bc)[f.key()] != f.value())
                    fields[type][f.key()] = f.value();
            }
        }
    }
    // An entry with no difference leaves no key, so an untouched scene gives an empty "objects".
    if (!fields.empty()) e["fields"] = fields;
    if (!e.empty()) objects[path] = e;

    if (!base.contains("children") || !base["children"].is_array()) return;
    for (const json& bc : base["children"]) {
        const std::string name = entry_name(bc);
        // A slash inside a name would be split into two steps by split_path, so such a child
        // cannot be written as a path.
        if (name.empty() || name.find('/') != std::string::npos) continue;
        const std::string child = path + "/" + name;
        const json* ec = nullptr;
        if (edited.contains("children") && edited["children"].is_array())
            for (const json& c : edited["children"])
                if (entry_name(c) == name) {
                    ec = &c;
                    break;
                }
        // A child that is gone is one removal, with no descent into its own children, since they
        // go with it.
        if (!ec)
            objects[child] = {{"removed", true}};
        else
            diff_entry(bc, *ec, child, objects);
    }
}

}  // namespace

json diff(const json& base, const json& edited, const std::string& scene_name) {
    json objects = json::object();
    json added = json::array();
    const json none = json::array();
    const json& bl = base.contains("objects") ? base["objects"] : none;
    const json& el = edited.contains("objects") ? edited["objects"] : none;
    std::set<std::string> in_base;
    // A repeated name is compared once, by its first entry, because that is the one a path
    // reaches.
    for (const json& b : bl) {
        const std::string name = entry_name(b);
        if (name.empty() || name.find('/') != std::string::npos || !in_base.insert(name).second)
            continue;
        const json* e = nullptr;
        for (const json& x : el)
            if (entry_name(x) == name) {
                e = &x;
                break;
            }
        // Matching is by name alone, so renaming the top-level "Pine" to "Oak" gives a removal of
        // "Pine" and an added "Oak", not a change.
        if (!e)
            objects[name] = {{"removed", true}};
        else
            diff_entry(b, *e, name, objects);
    }
    for (const json& x : el)
        if (!in_base.count(entry_name(x))) added.push_back(x);
    json layer = {{"scene", scene_name}, {"objects", objects}, {"added", added}};
    return layer;
}

// The scene's name does not count as an edit. A null layer, which is what stands for no layer at
// all, is empty as well, because contains is false for anything but an object.
bool empty(const json& layer) {
    return (!layer.contains("objects") || layer["objects"].empty()) &&
           (!layer.contains("added") || layer["added"].empty());
}

}  // namespace engine::edits

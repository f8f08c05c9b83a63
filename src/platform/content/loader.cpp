// Reads content JSON into compiled descriptions. Everything a designer can get wrong
// is reported with file and JSON pointer; a file with errors yields no description.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/audio_recipes.h"
#include "platform/content/content.h"
#include "platform/registry.h"

namespace engine {

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// Builds the next level of a JSON pointer, escaping the key in a single pass so that a '~'
// produced by one escape is not escaped again. Override keys need this because they contain
// slashes: "Child/Mover" under "/overrides" becomes "/overrides/Child~1Mover", which still reads
// as one step.
std::string ptr_join(const std::string& base, const std::string& key) {
    std::string k;
    for (char c : key) {
        if (c == '~') k += "~0";
        else if (c == '/') k += "~1";
        else k += c;
    }
    return base + "/" + k;
}
// The list form needs no escaping, since decimal digits contain neither '~' nor '/'.
std::string ptr_join(const std::string& base, std::size_t index) {
    return base + "/" + std::to_string(index);
}

// Reads in binary mode so the text holds the file's exact bytes; parse_json counts those bytes to
// find the line and column. When the file cannot be opened, it returns false and leaves out
// untouched, and the caller decides whether that is an error.
bool read_file(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

// Parses JSON, turning a syntax error into "FILE:LINE:COLUMN: what".
bool parse_json(const std::string& text, const std::string& file, json& out, ContentErrors& errors) {
    try {
        out = json::parse(text);
        return true;
    } catch (const json::parse_error& e) {
        // The parser counts bytes from 1, so one is taken off to get an offset into text; zero is
        // guarded because the subtraction would wrap around.
        std::size_t byte = e.byte > 0 ? e.byte - 1 : 0;
        std::size_t line = 1, col = 1;
        for (std::size_t i = 0; i < byte && i < text.size(); ++i) {
            if (text[i] == '\n') {
                ++line;
                col = 1;
            } else {
                ++col;
            }
        }
        std::string what = e.what();
        // Drops the library's bracketed exception id in front of the message. If the phrase is not
        // found, the whole message is kept rather than lost.
        auto p = what.find("parse error");
        errors.lines.push_back(file + ":" + std::to_string(line) + ":" + std::to_string(col) + ": " +
                               (p != std::string::npos ? what.substr(p) : what));
        return false;
    }
}

// Accepts exactly three finite numbers. The output is written as it goes, so a failure at the
// third element leaves the first two already changed; callers must look at the result before using
// the vector.
bool read_vec3(const json& j, Vec3& out) {
    if (!j.is_array() || j.size() != 3) return false;
    for (int i = 0; i < 3; ++i) {
        if (!j[i].is_number()) return false;
        double v = j[i].get<double>();
        if (!std::isfinite(v)) return false;
        out[i] = static_cast<float>(v);
    }
    return true;
}

// Returns 0 to 15, or -1 for a character that is not a hex digit, so read_color can test a pair of
// digits with one sign check.
int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A colour: [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
bool read_color(const json& j, Color& out, std::string& why) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if (s.size() != 7 && s.size() != 9) {
            why = "a colour string is \"#rrggbb\" or \"#rrggbbaa\"";
            return false;
        }
        if (s[0] != '#') {
            why = "a colour string starts with '#'";
            return false;
        }
        // Alpha starts at 255, so the six-digit form comes out opaque; the eight-digit form
        // overwrites it.
        int v[4] = {0, 0, 0, 255};
        // Steps over two digits at a time, with the leading '#' shifting each index by one.
        // "#ff8000" has size 7, so i takes 0, 2 and 4 and fills v[0] = 255, v[1] = 8 * 16 + 0 =
        // 128 and v[2] = 0. The size check above ensures that s[i + 2] exists.
        for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
            int hi = hex_digit(s[i + 1]), lo = hex_digit(s[i + 2]);
            if (hi < 0 || lo < 0) {
                why = "bad hex digit in colour";
                return false;
            }
            v[i / 2] = hi * 16 + lo;
        }
        out = Color::from_bytes(v[0], v[1], v[2], v[3]);
        return true;
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) {
        why = "a colour is [r, g, b], [r, g, b, a] (0 to 1) or \"#rrggbb(aa)\"";
        return false;
    }
    // Components are gathered here and copied to out only after the last one passes, so a rejected
    // colour leaves the caller's default intact. The fourth entry stays 1 when the list has three
    // numbers.
    float c[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) {
            why = "colour components are numbers";
            return false;
        }
        double v = j[i].get<double>();
        // Written as a negated range test so that a value that compares false with everything,
        // such as NaN, would also be refused.
        if (!(v >= 0.0 && v <= 1.0)) {
            why = "colour components lie between 0 and 1";
            return false;
        }
        c[i] = static_cast<float>(v);
    }
    out = {c[0], c[1], c[2], c[3]};
    return true;
}

const char* type_name_of(const json& j) { return j.type_name(); }

}  // namespace

// Caches behind Content. Definitions are held through unique_ptr, so the raw pointers handed out
// by template_def and scene keep their address while the maps grow.
struct Content::Impl {
    // A name that is absent has not been built yet; a name with a null pointer was built and
    // failed. template_def relies on that difference to avoid compiling a broken template again.
    std::map<std::string, std::unique_ptr<ObjectDef>> templates;
    // The messages of each compiled template, kept so that a later use of a failed one can report
    // the same reasons without reading the file again.
    std::map<std::string, std::vector<std::string>> template_errors;
    // Names whose compilation has started but not finished. Meeting one of them again means the
    // templates form a cycle.
    std::set<std::string> templates_in_progress;
    // Holds only scenes that compiled; a failed scene is not recorded and is tried again on the
    // next request.
    std::map<std::string, std::unique_ptr<SceneDef>> scenes;
};

// Compiles one file (a scene or a template).
struct ContentCompiler {
    // Used for the template cache, the component registry, and the layer, material and clip names.
    // Those names must be loaded before a file that uses them is compiled.
    Content& content;
    std::string file;
    // Belongs to the caller and must outlive the compiler. Besides carrying messages, its being
    // empty is part of the test for whether references get resolved at all.
    ContentErrors& errors;
    bool scene_scope;  // references start at the top level (scene) or the root (template)

    // References waiting for the whole file to be built.
    struct Pending {
        IndexPath* target;  // filled in place; valid because the tree is finished by then
        std::string text;
        std::string pointer;
        std::string need_component;
        std::string need_operation;
    };

    void error(const std::string& pointer, const std::string& what) { errors.add(file, pointer, what); }

    // --- objects -----------------------------------------------------------

    bool compile_object(const json& j, const std::string& p, ObjectDef& out,
                        std::vector<std::uint32_t>& path) {
        // From here on most problems set ok to false and carry on, so one run reports as many
        // mistakes in the file as possible. Only a wrong JSON type or an unusable template returns
        // at once, as there is then nothing sensible to check the rest against.
        if (!j.is_object()) {
            error(p, std::string("an object entry is a JSON object, not ") + type_name_of(j));
            return false;
        }
        bool ok = true;
        if (j.contains("template")) {
            const json& t = j["template"];
            if (!t.is_string()) {
                error(ptr_join(p, "template"), "a template name is a string");
                return false;
            }
            // The template's own messages are collected apart from this file's, so the code can
            // tell a template that failed with reasons from a name that was not found.
            ContentErrors sub;
            const ObjectDef* def = content.template_def(t.get<std::string>(), sub);
            if (!def) {
                if (sub.lines.empty() || !content.impl_->templates.count(t.get<std::string>()))
                    error(ptr_join(p, "template"), "no template \"" + t.get<std::string>() + "\"");
                for (auto& l : sub.lines) errors.lines.push_back(l);
                return false;
            }
            // Takes a full copy, so the fields and overrides below change this one placement and
            // never the cached template that other objects share.
            out = *def;
            // The copied references are index paths counted from the template's root. They must be
            // moved to this object's place before overrides or new children add references that
            // are not resolved yet.
            rebase(out, path);
        }
        // Any other key is reported, so a misspelt field name is not silently ignored.
        static const std::set<std::string> keys = {"name", "tag", "layer", "active", "position",
                                                   "rotation", "scale", "components", "children",
                                                   "template", "overrides"};
        for (auto it = j.begin(); it != j.end(); ++it)
            if (!keys.count(it.key())) {
                error(ptr_join(p, it.key()), "unknown key \"" + it.key() + "\" in an object entry");
                ok = false;
            }
        if (j.contains("name")) {
            if (!j["name"].is_string() || j["name"].get<std::string>().empty()) {
                error(ptr_join(p, "name"), "a name is a non-empty string");
                ok = false;
            } else {
                out.name = j["name"].get<std::string>();
            }
        } else if (out.name.empty()) {
            // A template copy already has a name, so "name" may be left out there; an object
            // written from scratch must give one.
            error(p, "an object entry needs a \"name\"");
            ok = false;
        }
        if (j.contains("tag")) {
            if (!j["tag"].is_string()) {
                error(ptr_join(p, "tag"), "a tag is a string");
                ok = false;
            } else {
                out.tag = j["tag"].get<std::string>();
            }
        }
        if (j.contains("layer")) {
            // Starts out of range, so a value that is neither an integer nor a string falls into
            // the same error as an unknown name, for which layer_named returns -1.
            int layer = -1;
            const json& l = j["layer"];
            if (l.is_number_integer()) layer = l.get<int>();
            else if (l.is_string()) layer = content.project().layer_named(l.get<std::string>());
            if (layer < 0 || layer > 31) {
                error(ptr_join(p, "layer"), "a layer is 0 to 31 or a layer name from project.json");
                ok = false;
            } else {
                out.layer = layer;
            }
        }
        if (j.contains("active")) {
            if (!j["active"].is_boolean()) {
                error(ptr_join(p, "active"), "\"active\" is true or false");
                ok = false;
            } else {
                out.active = j["active"].get<bool>();
            }
        }
        // Shared by the three vector fields below. A failed read can leave it half filled, so it
        // is copied to the object only in the success branches.
        Vec3 v;
        if (j.contains("position")) {
            if (!read_vec3(j["position"], v)) {
                error(ptr_join(p, "position"), "a position is [x, y, z]");
                ok = false;
            } else {
                out.position = v;
            }
        }
        if (j.contains("rotation")) {
            if (!read_vec3(j["rotation"], v)) {
                error(ptr_join(p, "rotation"), "a rotation is [x, y, z] in degrees");
                ok = false;
            } else {
                out.rotation = euler_degrees(v);
            }
        }
        if (j.contains("scale")) {
            const json& s = j["scale"];
            if (s.is_number()) {
                float f = s.get<float>();
                // A single number means uniform scale: 2 becomes (2, 2, 2).
                out.scale = Vec3(f);
            } else if (!read_vec3(s, v)) {
                error(ptr_join(p, "scale"), "a scale is a number or [x, y, z]");
                ok = false;
            } else {
                out.scale = v;
            }
        }
        // Overrides run before "components" and "children" are added, so they can reach only what
        // came from the template. The call stands before "&& ok" so that it still runs, and
        // reports its errors, when an earlier field has failed.
        if (j.contains("overrides")) ok = compile_overrides(j["overrides"], ptr_join(p, "overrides"), out) && ok;
        if (j.contains("components")) {
            const json& cs = j["components"];
            std::string cp = ptr_join(p, "components");
            if (!cs.is_array()) {
                error(cp, "\"components\" is a list");
                ok = false;
            } else {
                for (std::size_t i = 0; i < cs.size(); ++i) {
                    ComponentDef c;
                    // A component that fails is dropped from the object, and ok records the
                    // failure so that the object itself is refused too.
                    if (compile_component(cs[i], ptr_join(cp, i), c)) out.components.push_back(std::move(c));
                    else ok = false;
                }
            }
        }
        if (j.contains("children")) {
            const json& ch = j["children"];
            std::string chp = ptr_join(p, "children");
            if (!ch.is_array()) {
                error(chp, "\"children\" is a list");
                ok = false;
            } else {
                for (std::size_t i = 0; i < ch.size(); ++i) {
                    ObjectDef c;
                    // The index is the place the child will take in out.children, not its place in
                    // the JSON list, because template children come first. With two children from
                    // the template, the first one listed here gets index 2. It must be pushed
                    // before the recursive call, which uses path to rebase nested templates.
                    path.push_back(static_cast<std::uint32_t>(out.children.size()));
                    if (compile_object(ch[i], ptr_join(chp, i), c, path)) out.children.push_back(std::move(c));
                    else ok = false;
                    // Popped after success and failure alike, so path again names the parent when
                    // the next child starts.
                    path.pop_back();
                }
            }
        }
        return ok;
    }

    // "overrides": { "Type": {fields}, "Child/Grandchild/Type": {fields} }
    bool compile_overrides(const json& j, const std::string& p, ObjectDef& root) {
        if (!j.is_object()) {
            error(p, "\"overrides\" maps \"child/path/ComponentType\" to fields");
            return false;
        }
        bool ok = true;
        for (auto it = j.begin(); it != j.end(); ++it) {
            std::string key = it.key();
            std::string op = ptr_join(p, key);
            auto slash = key.rfind('/');
            // The part after the last slash is the component type and what precedes it is a chain
            // of child names. "Arm/Hand/Light" looks for Light on Hand under Arm, while plain
            // "Light" looks on the copied root itself.
            std::string type = slash == std::string::npos ? key : key.substr(slash + 1);
            ObjectDef* target = &root;
            if (slash != std::string::npos) {
                std::stringstream ss(key.substr(0, slash));
                std::string seg;
                while (std::getline(ss, seg, '/')) {
                    ObjectDef* next = nullptr;
                    for (auto& c : target->children)
                        if (c.name == seg) {
                            next = &c;
                            break;
                        }
                    // Stops at the first missing name and clears target, which makes the code
                    // after the loop skip this override and go on with the next.
                    if (!next) {
                        error(op, "the template has no child \"" + seg + "\"");
                        ok = false;
                        target = nullptr;
                        break;
                    }
                    target = next;
                }
                if (!target) continue;
            }
            // Takes the first component of that type; if an object carries two of the same type,
            // an override reaches only the first one.
            ComponentDef* comp = nullptr;
            for (auto& c : target->components)
                if (c.type && c.type->name == type) {
                    comp = &c;
                    break;
                }
            if (!comp) {
                error(op, "no component \"" + type + "\" there to override");
                ok = false;
                continue;
            }
            // Runs the same field code as a normal component entry, on a component that already
            // has values, so fields that are not mentioned keep what the template gave them.
            // References written here belong to the outer file and are resolved in its scope.
            ok = compile_fields(it.value(), op, *comp) && ok;
        }
        return ok;
    }

    bool compile_component(const json& j, const std::string& p, ComponentDef& out) {
        if (!j.is_object() || !j.contains("type") || !j["type"].is_string()) {
            error(p, "a component entry is an object with a \"type\"");
            return false;
        }
        std::string type = j["type"].get<std::string>();
        // The type is set before any field is read, because compile_fields looks up field
        // descriptions through it and does not check it for null.
        out.type = content.registry().find(type);
        if (!out.type) {
            error(ptr_join(p, "type"), "unknown component type \"" + type + "\"");
            return false;
        }
        return compile_fields(j, p, out);
    }

    // Serves both new components and overrides. out.type must already be set. Fields that fail are
    // skipped while the rest are still checked, and the result is false if even one failed.
    bool compile_fields(const json& j, const std::string& p, ComponentDef& out) {
        if (!j.is_object()) {
            error(p, "component fields are a JSON object");
            return false;
        }
        bool ok = true;
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            std::string fp = ptr_join(p, key);
            // The type was dealt with by the caller and is not a field. In an override the
            // component is chosen by the override's key, so a "type" written there has no effect.
            if (key == "type") continue;
            // Handled ahead of the field lookup because it belongs to the component as a whole,
            // not to a field described by its type.
            if (key == "enabled") {
                if (!it.value().is_boolean()) {
                    error(fp, "\"enabled\" is true or false");
                    ok = false;
                } else {
                    out.enabled = it.value().get<bool>();
                }
                continue;
            }
            const FieldInfo* f = out.type->field(key);
            if (!f) {
                error(fp, "component " + out.type->name + " has no field \"" + key + "\"");
                ok = false;
                continue;
            }
            FieldValue v;
            v.field = f;
            if (!compile_value(*f, it.value(), fp, v.data)) {
                ok = false;
                continue;
            }
            // A later value of the same field (an override) replaces the earlier.
            auto same = std::find_if(out.values.begin(), out.values.end(),
                                     [&](const FieldValue& x) { return x.field == f; });
            // Keeps at most one value per field. If the template set a field to 5 and the override
            // says 8, the entry is replaced and the list holds only the 8, in its old position.
            if (same != out.values.end()) *same = std::move(v);
            else out.values.push_back(std::move(v));
        }
        return ok;
    }

    // --- values ------------------------------------------------------------

    bool path_value(const json& j, const std::string& p, IndexPath& out, const char* what) {
        // Null means no reference. It leaves the text empty, which resolve takes as nothing to do,
        // so the reference stays unset without an error.
        if (j.is_null()) {
            out = IndexPath{};
            return true;
        }
        if (!j.is_string()) {
            error(p, std::string(what) + " is a path of object names, like \"Tornado/EXPLODE\"");
            return false;
        }
        out = IndexPath{};
        // Only the text and its place in the JSON are stored now. The object named may come later
        // in the file, so the lookup waits for resolve, which uses the saved pointer to report a
        // bad path where it was written.
        out.text = j.get<std::string>();
        out.pointer = p;
        return true;
    }

    // Unlike object paths, a template name is looked up at once. That compiles the template on
    // first use and lets the reference store a direct pointer to the cached definition. A template
    // that refers to itself through such a field is caught as a cycle, just as with nesting.
    bool template_value(const json& j, const std::string& p, TemplateRef& out) {
        if (j.is_null()) {
            out = {};
            return true;
        }
        if (!j.is_string()) {
            error(p, "a template is named by a string");
            return false;
        }
        std::string name = j.get<std::string>();
        ContentErrors sub;
        const ObjectDef* def = content.template_def(name, sub);
        if (!def) {
            if (!content.impl_->templates.count(name) && sub.lines.empty())
                error(p, "no template \"" + name + "\"");
            else if (!content.impl_->templates.count(name))
                error(p, "no template \"" + name + "\"");
            // Passes on the reasons the template failed, which carry the template's own file name,
            // so the designer is led to the file that needs the change.
            for (auto& l : sub.lines) errors.lines.push_back(l);
            return false;
        }
        out.def = def;
        out.name = name;
        return true;
    }

    // Turns one JSON value into the typed value that the field's kind asks for. Component types,
    // operations, materials, clips and templates are checked right here; object paths are only
    // recorded, and resolve checks them later. When this returns false the caller throws the value
    // away, so a partly filled list is never stored.
    bool compile_value(const FieldInfo& f, const json& j, const std::string& p, FieldData& out) {
        auto bad = [&](const std::string& what) {
            error(p, f.name + ": " + what + " (got " + type_name_of(j) + ")");
            return false;
        };
        switch (f.kind) {
            case FieldKind::Bool:
                if (!j.is_boolean()) return bad("expected true or false");
                out = j.get<bool>();
                return true;
            case FieldKind::Int: {
                if (!j.is_number()) return bad("expected a whole number");
                double d = j.get<double>();
                // A number written as 3.0 is accepted as 3, while 3.5 is refused.
                if (j.is_number_float() && d != std::floor(d)) return bad("expected a whole number");
                // The range is tested while the value is still a double, because converting an
                // out-of-range double to a 32-bit integer is undefined.
                if (d < std::numeric_limits<std::int32_t>::min() || d > std::numeric_limits<std::int32_t>::max()) {
                    error(p, f.name + ": " + j.dump() + " is out of range for a 32-bit integer");
                    return false;
                }
                out = static_cast<std::int32_t>(d);
                return true;
            }
            case FieldKind::Float: {
                if (!j.is_number()) return bad("expected a number");
                double d = j.get<double>();
                // A double can hold values that a float cannot, such as 1e300, so the limit is
                // checked before the cast.
                if (!std::isfinite(d) || std::abs(d) > std::numeric_limits<float>::max()) {
                    error(p, f.name + ": " + j.dump() + " is out of range for a float");
                    return false;
                }
                out = static_cast<float>(d);
                return true;
            }
            case FieldKind::String:
                if (!j.is_string()) return bad("expected a string");
                out = j.get<std::string>();
                return true;
            case FieldKind::Vec3: {
                Vec3 v;
                if (!read_vec3(j, v)) return bad("expected [x, y, z]");
                out = v;
                return true;
            }
            case FieldKind::Color: {
                Color c;
                std::string why;
                if (!read_color(j, c, why)) {
                    error(p, f.name + ": " + why);
                    return false;
                }
                out = c;
                return true;
            }
            case FieldKind::Object:
            case FieldKind::ComponentRef: {
                IndexPath path;
                if (!path_value(j, p, path, "an object reference")) return false;
                // Records which component the object must carry. Whether it does can be tested
                // only in resolve, once the whole tree exists.
                if (f.kind == FieldKind::ComponentRef) path.need_component = f.component_type;
                out = std::move(path);
                return true;
            }
            case FieldKind::ObjectList: {
                if (!j.is_array()) return bad("expected a list of object paths");
                std::vector<IndexPath> list(j.size());
                bool ok = true;
                for (std::size_t i = 0; i < j.size(); ++i)
                    ok = path_value(j[i], ptr_join(p, i), list[i], "an object reference") && ok;
                out = std::move(list);
                return ok;
            }
            case FieldKind::Template: {
                TemplateRef t;
                if (!template_value(j, p, t)) return false;
                out = std::move(t);
                return true;
            }
            case FieldKind::TemplateList: {
                if (!j.is_array()) return bad("expected a list of template names");
                TemplateList list;
                bool ok = true;
                for (std::size_t i = 0; i < j.size(); ++i) {
                    TemplateRef t;
                    if (template_value(j[i], ptr_join(p, i), t) && t) list.push_back(std::move(t));
                    else ok = false;
                }
                out = std::move(list);
                return ok;
            }
            case FieldKind::Material: {
                if (j.is_null()) {
                    out = MaterialRef{};
                    return true;
                }
                if (!j.is_string()) return bad("expected a material name");
                // The material is stored as an index into the list filled by load_materials, so
                // that list must be loaded before a file that names materials is compiled.
                int idx = content.material_index(j.get<std::string>());
                if (idx < 0) {
                    error(p, "no material \"" + j.get<std::string>() + "\" in materials.json");
                    return false;
                }
                out = MaterialRef{idx};
                return true;
            }
            case FieldKind::Clip:
            case FieldKind::ClipList: {
                // Checks one clip name for both the single and the list form. A null leaves the
                // reference empty and counts as success; a name must be among the loaded sounds.
                auto one = [&](const json& c, const std::string& cp, ClipRef& r) {
                    if (c.is_null()) return true;
                    if (!c.is_string()) {
                        error(cp, f.name + ": a clip is named by a string");
                        return false;
                    }
                    if (!content.has_clip(c.get<std::string>())) {
                        error(cp, "no clip \"" + c.get<std::string>() + "\" in sounds.json");
                        return false;
                    }
                    r.name = c.get<std::string>();
                    return true;
                };
                if (f.kind == FieldKind::Clip) {
                    ClipRef r;
                    if (!one(j, p, r)) return false;
                    out = std::move(r);
                    return true;
                }
                if (!j.is_array()) return bad("expected a list of clip names");
                ClipList list;
                bool ok = true;
                for (std::size_t i = 0; i < j.size(); ++i) {
                    ClipRef r;
                    if (one(j[i], ptr_join(p, i), r) && r) list.push_back(r);
                    else ok = false;
                }
                out = std::move(list);
                return ok;
            }
            case FieldKind::LayerMask: {
                LayerMask m;
                // A mask can be given as raw bits or as a list of layers. The list [0, 2] sets 1
                // and 4, giving 5, the same mask as the number 5. An empty list gives whatever a
                // fresh LayerMask holds.
                if (j.is_number_integer()) {
                    long long bits = j.get<long long>();
                    if (bits < 0 || bits > 0xffffffffLL) return bad("expected 32 bits of layers");
                    m.bits = static_cast<std::uint32_t>(bits);
                } else if (j.is_array()) {
                    for (std::size_t i = 0; i < j.size(); ++i) {
                        int layer = -1;
                        if (j[i].is_number_integer()) layer = j[i].get<int>();
                        else if (j[i].is_string()) layer = content.project().layer_named(j[i].get<std::string>());
                        // The range check also protects the shift below, since shifting a 32-bit
                        // value by 32 or more, or by a negative count, is undefined.
                        if (layer < 0 || layer > 31) {
                            error(ptr_join(p, i), "a layer is 0 to 31 or a layer name from project.json");
                            return false;
                        }
                        m.bits |= 1u << layer;
                    }
                } else {
                    return bad("expected a list of layers");
                }
                out = m;
                return true;
            }
            case FieldKind::Binding: {
                // All three members are checked up front, so the code below can read them without
                // testing again. The target's own type is left to path_value, which also accepts
                // null.
                if (!j.is_object() || !j.contains("target") || !j.contains("component") ||
                    !j.contains("operation") || !j["component"].is_string() || !j["operation"].is_string())
                    return bad("expected {\"target\": path, \"component\": type, \"operation\": name}");
                BindingDef b;
                if (!path_value(j["target"], ptr_join(p, "target"), b.target, "a binding target")) return false;
                b.component = j["component"].get<std::string>();
                b.operation = j["operation"].get<std::string>();
                // The component type and its operation come from the registry, so they can be
                // checked now. That the target object really has such a component is left to
                // resolve, through need_component.
                const ComponentType* t = content.registry().find(b.component);
                if (!t) {
                    error(ptr_join(p, "component"), "unknown component type \"" + b.component + "\"");
                    return false;
                }
                if (!t->operation(b.operation)) {
                    error(ptr_join(p, "operation"), b.component + " has no operation \"" + b.operation + "\"");
                    return false;
                }
                b.target.need_component = b.component;
                out = std::move(b);
                return true;
            }
        }
        // Each case above returns, so this is reached only for a kind that no case handles.
        return false;
    }

    // --- references --------------------------------------------------------

    // Rebases every resolved reference of a template copy placed at `prefix`.
    static void rebase(ObjectDef& def, const std::vector<std::uint32_t>& prefix) {
        auto fix = [&](IndexPath& ip) {
            // References that were left null have no steps and must stay unset, so they are not
            // given a prefix.
            if (!ip.set) return;
            // Puts the placement in front of the path counted from the template root. A reference
            // with steps {1, 0} in a copy placed at {2, 3} becomes {2, 3, 1, 0}. With templates
            // inside templates, each outer placement adds its own prefix in turn.
            ip.steps.insert(ip.steps.begin(), prefix.begin(), prefix.end());
        };
        for (auto& c : def.components)
            for (auto& v : c.values) {
                // References can sit in a field in three shapes: a single path, a list of paths,
                // or the target of a binding. A new kind of value that holds a path must be added
                // both here and in resolve_tree.
                if (auto* ip = std::get_if<IndexPath>(&v.data)) fix(*ip);
                else if (auto* l = std::get_if<std::vector<IndexPath>>(&v.data))
                    for (auto& x : *l) fix(x);
                else if (auto* b = std::get_if<BindingDef>(&v.data)) fix(b->target);
            }
        // Children get the same prefix without their own index added, because steps count from the
        // template's root and not from the object holding the reference.
        for (auto& ch : def.children) rebase(ch, prefix);
    }

    // Walks the finished tree: rebases template copies' references and
    // resolves the file's own.
    void resolve_tree(ObjectDef& def, std::vector<std::uint32_t>& path,
                      const std::vector<ObjectDef>* top, ObjectDef* root) {
        for (auto& c : def.components)
            for (auto& v : c.values) {
                // A template copy's references come through here too, but they are already set and
                // resolve skips them. What gets looked up is the text written in the current file,
                // including text that arrived through overrides.
                if (auto* ip = std::get_if<IndexPath>(&v.data)) resolve(*ip, top, root);
                else if (auto* l = std::get_if<std::vector<IndexPath>>(&v.data))
                    for (auto& x : *l) resolve(x, top, root);
                else if (auto* b = std::get_if<BindingDef>(&v.data)) resolve(b->target, top, root, b->operation);
            }
        for (std::uint32_t i = 0; i < def.children.size(); ++i) {
            path.push_back(i);
            resolve_tree(def.children[i], path, top, root);
            path.pop_back();
        }
    }

    void resolve(IndexPath& ip, const std::vector<ObjectDef>* top, ObjectDef* root,
                 const std::string& need_operation = "") {
        // Skips references that are already set and those that were null. A set reference must not
        // be looked up again, since its text was written relative to its own template and may mean
        // nothing in this file.
        if (ip.set || ip.text.empty()) return;
        std::vector<std::string> segs;
        {
            std::stringstream ss(ip.text);
            std::string s;
            while (std::getline(ss, s, '/')) segs.push_back(s);
        }
        const ObjectDef* at = nullptr;
        std::vector<std::uint32_t> steps;
        std::size_t first = 0;
        // Finds a name among siblings. Returns its index, -1 if there is none, or -2 if two share
        // the name. The -2 case has already reported its error, so callers return without adding a
        // "no object" message to it.
        auto pick = [&](const std::vector<ObjectDef>& list, const std::string& name) -> int {
            int found = -1;
            for (std::size_t i = 0; i < list.size(); ++i)
                if (list[i].name == name) {
                    if (found >= 0) {
                        error(ip.pointer, "reference \"" + ip.text + "\" is ambiguous: two objects named \"" +
                                              name + "\" side by side");
                        return -2;
                    }
                    found = static_cast<int>(i);
                }
            return found;
        };
        // In a scene the first name is looked up among the top-level objects. In a template the
        // search starts at the root, so the root's own name is not written. If "Tornado" is the
        // scene's object 3 and "EXPLODE" its child 1, "Tornado/EXPLODE" gives steps {3, 1}.
        if (scene_scope) {
            if (segs.empty()) {
                error(ip.pointer, "empty object reference");
                return;
            }
            int i = pick(*top, segs[0]);
            if (i == -2) return;
            if (i < 0) {
                error(ip.pointer, "no object \"" + segs[0] + "\" at the top of the scene (reference \"" + ip.text + "\")");
                return;
            }
            steps.push_back(static_cast<std::uint32_t>(i));
            at = &(*top)[i];
            first = 1;
        } else {
            at = root;
            // A single dot names the template root itself. Clearing the segments leaves the steps
            // empty, and rebase later turns that into the position of the copy.
            if (ip.text == ".") segs.clear();
        }
        for (std::size_t s = first; s < segs.size(); ++s) {
            int i = pick(at->children, segs[s]);
            if (i == -2) return;
            if (i < 0) {
                error(ip.pointer, "no object \"" + segs[s] + "\" under \"" + at->name + "\" (reference \"" + ip.text + "\")");
                return;
            }
            steps.push_back(static_cast<std::uint32_t>(i));
            at = &at->children[i];
        }
        // Component references and bindings name a type that the object must carry. Checking it
        // here reports the mismatch at load time, at the place in the JSON where the reference
        // stands.
        if (!ip.need_component.empty()) {
            const ComponentDef* found = nullptr;
            for (auto& c : at->components)
                if (c.type && c.type->name == ip.need_component) found = &c;
            if (!found) {
                error(ip.pointer, "object \"" + ip.text + "\" has no " + ip.need_component + " component");
                return;
            }
            (void)need_operation;
        }
        // Steps and the set flag are written only after the last check, so a reference with an
        // error stays unset and rebase does not take it for a finished path.
        ip.steps = std::move(steps);
        ip.set = true;
    }

    // Must run after the last top-level object has been added: names can refer forward to later
    // objects, and growing the list would move the objects being walked. The scene's list is
    // passed as the starting point and there is no root, in line with scene_scope being true.
    void finish_scene(SceneDef& scene) {
        std::vector<std::uint32_t> path;
        for (std::uint32_t i = 0; i < scene.objects.size(); ++i) {
            path = {i};
            resolve_tree(scene.objects[i], path, &scene.objects, nullptr);
        }
    }

    // The counterpart for templates: lookups start at the root and there is no top-level list, so
    // scene_scope must be false here or resolve would follow a null list.
    void finish_template(ObjectDef& root) {
        std::vector<std::uint32_t> path;
        resolve_tree(root, path, nullptr, &root);
    }

};

}  // namespace engine

namespace engine {

// Returns the first index whose name matches, or -1. Callers treat the negative result as an
// unknown layer.
int ProjectSettings::layer_named(const std::string& name) const {
    for (int i = 0; i < 32; ++i)
        if (layer_names[i] == name) return i;
    return -1;
}

// The environment variable wins if it is set and not empty, then the source folder fixed at build
// time, and last a "content" folder relative to the working directory.
std::string default_content_dir() {
    if (const char* env = std::getenv("TORNADO_CONTENT"); env && *env) return env;
#ifdef TORNADO_SOURCE_DIR
    return std::string(TORNADO_SOURCE_DIR) + "/content";
#else
    return "content";
#endif
}

// Reads no files; load_base does that. Only the address of the registry is kept, so the registry
// must outlive this object. Layer 0 gets a name and all layers start out colliding with each
// other, so a project file needs to list only the exceptions.
Content::Content(std::string dir, const ComponentRegistry& registry)
    : impl_(std::make_unique<Impl>()), dir_(std::move(dir)), registry_(&registry) {
    project_.layer_names[0] = "Default";
    project_.collides_with.fill(0xffffffffu);
}

// Defined here because destroying the unique_ptr to Impl needs the complete type, which exists
// only in this source file.
Content::~Content() = default;

namespace {

// Copies each valid setting and leaves the existing value in place when a key is missing or wrong,
// so one bad entry does not stop the others from loading.
void load_project(const json& j, const std::string& file, ProjectSettings& out, ContentErrors& errors) {
    if (!j.is_object()) {
        errors.add(file, "", "project settings are a JSON object");
        return;
    }
    // Layers must be read before "ignore_collisions", which looks its names up in the list filled
    // here.
    if (j.contains("layers")) {
        const json& l = j["layers"];
        if (!l.is_array() || l.size() > 32) {
            errors.add(file, "/layers", "\"layers\" is a list of up to 32 layer names");
        } else {
            for (std::size_t i = 0; i < l.size(); ++i) {
                if (!l[i].is_string()) errors.add(file, ptr_join("/layers", i), "a layer name is a string");
                else out.layer_names[i] = l[i].get<std::string>();
            }
        }
    }
    if (j.contains("ignore_collisions")) {
        const json& ic = j["ignore_collisions"];
        if (!ic.is_array()) {
            errors.add(file, "/ignore_collisions", "a list of [layer, layer] pairs");
        } else {
            for (std::size_t i = 0; i < ic.size(); ++i) {
                std::string p = ptr_join("/ignore_collisions", i);
                if (!ic[i].is_array() || ic[i].size() != 2 || !ic[i][0].is_string() || !ic[i][1].is_string()) {
                    errors.add(file, p, "a pair of layer names");
                    continue;
                }
                int a = out.layer_named(ic[i][0].get<std::string>());
                int b = out.layer_named(ic[i][1].get<std::string>());
                if (a < 0 || b < 0) {
                    errors.add(file, p, "unknown layer name");
                    continue;
                }
                // Clears the bit on both sides so the table stays symmetric. For layers 3 and 5,
                // collides_with[3] goes from 0xffffffff to 0xffffffdf and collides_with[5] to
                // 0xfffffff7. A pair naming the same layer twice stops that layer from colliding
                // with itself.
                out.collides_with[a] &= ~(1u << b);
                out.collides_with[b] &= ~(1u << a);
            }
        }
    }
    if (j.contains("physics_step")) {
        const json& s = j["physics_step"];
        // The type test comes first, because reading a double out of a non-number would throw.
        if (!s.is_number() || s.get<double>() < 0.001 || s.get<double>() > 0.1)
            errors.add(file, "/physics_step", "the physics step is a number of seconds from 0.001 to 0.1");
        else
            out.physics_step = s.get<float>();
    }
    if (j.contains("gravity")) {
        Vec3 g;
        if (!read_vec3(j["gravity"], g)) errors.add(file, "/gravity", "gravity is [x, y, z]");
        else out.gravity = g;
    }
    if (j.contains("start_scene")) {
        if (!j["start_scene"].is_string()) errors.add(file, "/start_scene", "a scene name");
        else out.start_scene = j["start_scene"].get<std::string>();
    }
    if (j.contains("links")) {
        const json& l = j["links"];
        if (!l.is_object()) {
            errors.add(file, "/links", "\"links\" maps setting names to web addresses");
        } else {
            for (auto it = l.begin(); it != l.end(); ++it) {
                if (!it.value().is_string()) errors.add(file, ptr_join("/links", it.key()), "an address is a string");
                else out.links[it.key()] = it.value().get<std::string>();
            }
        }
    }
}

// Appends materials in the order the JSON object yields its keys, which the library sorts by name.
// The position is the index that fields store, so adding a material can shift the indices of
// others, and an index has meaning only within one load.
void load_materials(const json& j, const std::string& file, std::vector<MaterialDesc>& out,
                    ContentErrors& errors) {
    if (!j.is_object()) {
        errors.add(file, "", "materials are a JSON object of name to material");
        return;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        std::string p = ptr_join("", it.key());
        const json& m = it.value();
        MaterialDesc d;
        d.name = it.key();
        if (!m.is_object()) {
            errors.add(file, p, "a material is a JSON object");
            continue;
        }
        for (auto f = m.begin(); f != m.end(); ++f) {
            std::string fp = ptr_join(p, f.key());
            if (f.key() == "color") {
                std::string why;
                if (!read_color(f.value(), d.color, why)) errors.add(file, fp, why);
            } else if (f.key() == "blend") {
                // A value that is not a string is turned into one that matches no mode, so it ends
                // in the same error as an unknown word.
                std::string b = f.value().is_string() ? f.value().get<std::string>() : "";
                if (b == "opaque") d.blend = BlendMode::Opaque;
                else if (b == "transparent") d.blend = BlendMode::Transparent;
                else if (b == "additive") d.blend = BlendMode::Additive;
                else errors.add(file, fp, "blend is \"opaque\", \"transparent\" or \"additive\"");
            } else if (f.key() == "lit") {
                if (!f.value().is_boolean()) errors.add(file, fp, "\"lit\" is true or false");
                else d.lit = f.value().get<bool>();
            } else if (f.key() == "emissive") {
                if (!f.value().is_number()) errors.add(file, fp, "\"emissive\" is a number from 0 to 1");
                else d.emissive = std::clamp(f.value().get<float>(), 0.0f, 1.0f);
            } else {
                errors.add(file, fp, "unknown material key \"" + f.key() + "\"");
            }
        }
        // A material with a bad property is still added, with the default for that property. Its
        // name then still resolves, and scenes that use it do not produce follow-on errors.
        out.push_back(std::move(d));
    }
}

// Builds each named state from its list of tweens. A tween without a usable property is left out;
// one with a bad number or vector is reported but kept.
void load_animations(const json& j, const std::string& file, std::map<std::string, AnimationState>& out,
                     ContentErrors& errors) {
    if (!j.is_object()) {
        errors.add(file, "", "animation states are a JSON object of name to state");
        return;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        std::string p = ptr_join("", it.key());
        AnimationState st;
        st.name = it.key();
        const json& s = it.value();
        if (!s.is_object() || !s.contains("tweens") || !s["tweens"].is_array()) {
            errors.add(file, p, "a state is {\"tweens\": [...]}");
            continue;
        }
        const json& ts = s["tweens"];
        for (std::size_t i = 0; i < ts.size(); ++i) {
            std::string tp = ptr_join(ptr_join(p, "tweens"), i);
            const json& t = ts[i];
            Tween tw;
            if (!t.is_object() || !t.contains("property") || !t["property"].is_string()) {
                errors.add(file, tp, "a tween is an object with a \"property\"");
                continue;
            }
            std::string prop = t["property"].get<std::string>();
            if (prop == "position") tw.property = Tween::Property::Position;
            else if (prop == "scale") tw.property = Tween::Property::Scale;
            else if (prop == "alpha") tw.property = Tween::Property::Alpha;
            else if (prop == "rotation") tw.property = Tween::Property::Rotation;
            else {
                errors.add(file, ptr_join(tp, "property"), "property is position, scale, alpha or rotation");
                continue;
            }
            // Alpha animates a single number while the other properties use vectors, so this
            // decides how "from" and "to" are read and which pair of members receives them.
            bool alpha = tw.property == Tween::Property::Alpha;
            for (const char* k : {"from", "to"}) {
                // A missing end value is not an error; the tween keeps its default for it.
                if (!t.contains(k)) continue;
                bool ok = alpha ? t[k].is_number() : read_vec3(t[k], std::string(k) == "from" ? tw.from : tw.to);
                if (alpha && ok) (std::string(k) == "from" ? tw.from_alpha : tw.to_alpha) = t[k].get<float>();
                if (!ok) errors.add(file, ptr_join(tp, k), alpha ? "an alpha is a number" : "expected [x, y, z]");
            }
            for (const char* k : {"delay", "duration"}) {
                if (!t.contains(k)) continue;
                if (!t[k].is_number() || t[k].get<double>() < 0) {
                    errors.add(file, ptr_join(tp, k), "seconds, 0 or more");
                    continue;
                }
                (std::string(k) == "delay" ? tw.delay : tw.duration) = t[k].get<float>();
            }
            if (t.contains("relative")) {
                if (!t["relative"].is_boolean()) errors.add(file, ptr_join(tp, "relative"), "true or false");
                else tw.relative = t["relative"].get<bool>();
            }
            // The state lasts until its latest tween ends. Tweens ending at 0.5 + 1 = 1.5 and 0 +
            // 2 = 2 seconds give a length of 2.
            st.length = std::max(st.length, tw.delay + tw.duration);
            st.tweens.push_back(tw);
        }
        out[st.name] = std::move(st);
    }
}

// Returns false both for a missing file and for bad JSON. With optional set, a missing file adds
// no message, so the caller sees an error only if the file exists and is broken. The path opens
// the file, while shown is the name used in messages.
bool read_json_file(const std::string& path, const std::string& shown, json& out, ContentErrors& errors,
                    bool optional) {
    std::string text;
    if (!read_file(path, text)) {
        if (!optional) errors.lines.push_back(shown + ": cannot read the file");
        return false;
    }
    return parse_json(text, shown, out, errors);
}

}  // namespace

// Loads the shared tables that scenes and templates refer to by name, so it has to run before they
// are compiled. A missing file is accepted. One broken file does not stop the others from loading;
// the result is false if even one message was recorded.
bool Content::load_base() {
    base_errors_ = {};
    json j;
    if (read_json_file(dir_ + "/project.json", "content/project.json", j, base_errors_, true))
        load_project(j, "content/project.json", project_, base_errors_);
    if (read_json_file(dir_ + "/materials.json", "content/materials.json", j, base_errors_, true))
        load_materials(j, "content/materials.json", materials_, base_errors_);
    if (read_json_file(dir_ + "/animations.json", "content/animations.json", j, base_errors_, true))
        load_animations(j, "content/animations.json", animations_, base_errors_);
    std::string text;
    // Sounds go through their own loader, which takes the raw text and reports a single error
    // string instead of filling the error list.
    if (read_file(dir_ + "/sounds.json", text)) {
        std::string err;
        if (!load_sound_recipes(text, "content/sounds.json", sounds_, err)) base_errors_.lines.push_back(err);
    }
    return base_errors_.empty();
}

// A linear search giving -1 for an unknown name, which the field compiler turns into an error for
// the designer.
int Content::material_index(const std::string& name) const {
    for (std::size_t i = 0; i < materials_.size(); ++i)
        if (materials_[i].name == name) return static_cast<int>(i);
    return -1;
}

const AnimationState* Content::animation(const std::string& name) const {
    auto it = animations_.find(name);
    return it == animations_.end() ? nullptr : &it->second;
}

bool Content::has_clip(const std::string& name) const {
    for (auto& s : sounds_)
        if (s.name == name) return true;
    return false;
}

namespace {
// Lists file names without their extension. A missing folder gives an empty list through the error
// code. The names are sorted because the file system returns entries in no fixed order.
std::vector<std::string> json_names(const std::string& dir) {
    std::vector<std::string> out;
    std::error_code ec;
    for (auto& e : fs::directory_iterator(dir, ec))
        if (e.is_regular_file() && e.path().extension() == ".json") out.push_back(e.path().stem().string());
    std::sort(out.begin(), out.end());
    return out;
}
bool safe_name(const std::string& n) {
    // Names come from content and the command line; keep them inside the folder.
    return !n.empty() && n.find('/') == std::string::npos && n.find('\\') == std::string::npos &&
           n != "." && n != ".." && n.find('\0') == std::string::npos;
}
}  // namespace

// Lists only the content folder. A scene that exists just in an overlay can be loaded by name but
// does not show up here.
std::vector<std::string> Content::scene_names() const { return json_names(dir_ + "/scenes"); }
std::vector<std::string> Content::template_names() const { return json_names(dir_ + "/templates"); }

// The file of a scene or template: the content folder first, then the overlays.
// `shown` is the name used in messages ("content/scenes/LEVEL1.json").
std::string Content::find_file(const std::string& sub, const std::string& name, std::string& shown) const {
    // An empty result means not found, for a refused name and for a missing file alike.
    if (!safe_name(name)) return "";
    std::error_code ec;
    std::string path = dir_ + "/" + sub + "/" + name + ".json";
    shown = "content/" + sub + "/" + name + ".json";
    // The content folder is tried first, so an overlay can add new names but cannot replace a
    // scene or template that exists here. Among the overlays, the first one that has the file
    // wins.
    if (fs::is_regular_file(path, ec)) return path;
    for (const std::string& o : overlays_) {
        path = o + "/" + sub + "/" + name + ".json";
        if (fs::is_regular_file(path, ec)) {
            shown = path;
            return path;
        }
    }
    return "";
}

bool Content::has_scene(const std::string& name) const {
    std::string shown;
    return !find_file("scenes", name, shown).empty();
}

// Returns the cached definition or compiles it on first use. Compiling can call this again for
// templates used inside, so the cache is written only at the end. A null result with no message
// means there is no such file, and callers word that error themselves; that case is not cached.
const ObjectDef* Content::template_def(const std::string& name, ContentErrors& errors) {
    auto it = impl_->templates.find(name);
    if (it != impl_->templates.end()) {
        // A null entry is a template that failed before. Its stored messages are repeated, so each
        // file that uses it explains why it could not be built.
        if (!it->second)
            for (auto& l : impl_->template_errors[name]) errors.lines.push_back(l);
        return it->second.get();
    }
    std::string file;
    std::string path = find_file("templates", name, file);
    if (path.empty()) return nullptr;
    // If A contains B and B contains A, compiling A starts B, which asks for A while A is still
    // marked. The error is recorded here, and both fail instead of recursing without end.
    if (impl_->templates_in_progress.count(name)) {
        errors.add(file, "", "template \"" + name + "\" contains itself");
        return nullptr;
    }
    impl_->templates_in_progress.insert(name);
    ContentErrors mine;
    json j;
    std::unique_ptr<ObjectDef> def;
    if (read_json_file(path, file, j, mine, false)) {
        auto s = std::make_unique<ObjectDef>();
        // The flag is false because references in a template start at its root. Errors go to a
        // separate list, so messages already held by the caller cannot make this template look
        // broken.
        ContentCompiler c{*this, file, mine, false};
        std::vector<std::uint32_t> root_path;
        bool ok = c.compile_object(j, "", *s, root_path);
        // References are resolved only on a tree built without errors; otherwise a dropped child
        // would produce misleading messages about missing objects. Resolving can add errors
        // itself, so the list is tested again before the result is accepted.
        if (ok && mine.empty()) c.finish_template(*s);
        if (ok && mine.empty()) def = std::move(s);
    }
    // Unmarked on success and failure alike, so that later requests reach the cached result and
    // not the cycle error.
    impl_->templates_in_progress.erase(name);
    // Makes sure a failed template has at least one message, since callers take null with no
    // messages to mean that the file does not exist.
    if (!def && mine.empty()) mine.add(file, "", "template could not be built");
    for (auto& l : mine.lines) errors.lines.push_back(l);
    impl_->template_errors[name] = mine.lines;
    const ObjectDef* out = def.get();
    impl_->templates[name] = std::move(def);
    return out;
}

namespace {
// Builds the environment and the objects, then resolves references once both are in place. Errors
// in the environment do not stop the objects from being checked, so one run covers the whole
// scene.
bool compile_scene_json(Content& content, ContentCompiler& c, const json& j, SceneDef& scene) {
    if (!j.is_object() || !j.contains("objects") || !j["objects"].is_array()) {
        c.error("", "a scene is a JSON object with an \"objects\" list");
        return false;
    }
    (void)content;
    bool ok = true;
    // "description" is accepted but not read, which leaves designers a place for notes.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "objects" && it.key() != "environment" && it.key() != "description") {
            c.error(ptr_join("", it.key()), "unknown key \"" + it.key() + "\" in a scene");
            ok = false;
        }
    if (j.contains("environment")) {
        const json& e = j["environment"];
        Environment& env = scene.environment;
        if (!e.is_object()) {
            c.error("/environment", "the environment is a JSON object");
            ok = false;
        } else {
            for (auto it = e.begin(); it != e.end(); ++it) {
                std::string p = ptr_join("/environment", it.key());
                const std::string& k = it.key();
                std::string why;
                // Maps the five colour keys to the member they fill, so they share one reading and
                // error path. Null means the key is not a colour and is tried against the others
                // below.
                Color* col = k == "sun_color" ? &env.sun_color : k == "ambient" ? &env.ambient
                           : k == "sky_top" ? &env.sky_top : k == "sky_horizon" ? &env.sky_horizon
                           : k == "fog_color" ? &env.fog_color : nullptr;
                if (col) {
                    if (!read_color(it.value(), *col, why)) {
                        c.error(p, why);
                        ok = false;
                    }
                } else if (k == "sun_direction") {
                    Vec3 v;
                    // A vector of almost no length has no direction, and normalising it would
                    // divide by about zero. What passes is stored with length 1, so (0, -2, 0)
                    // becomes (0, -1, 0).
                    if (!read_vec3(it.value(), v) || glm::length(v) < 1e-6f) {
                        c.error(p, "a direction is a non-zero [x, y, z]");
                        ok = false;
                    } else {
                        env.sun_direction = glm::normalize(v);
                    }
                } else if (k == "fog_start" || k == "fog_end") {
                    if (!it.value().is_number()) {
                        c.error(p, "a distance is a number");
                        ok = false;
                    } else {
                        (k == "fog_start" ? env.fog_start : env.fog_end) = it.value().get<float>();
                    }
                } else {
                    c.error(p, "unknown environment key \"" + k + "\"");
                    ok = false;
                }
            }
        }
    }
    const json& objs = j["objects"];
    for (std::size_t i = 0; i < objs.size(); ++i) {
        ObjectDef o;
        // The path starts with the index this object will take in scene.objects, so references
        // inside template copies are counted from the top of the scene.
        std::vector<std::uint32_t> path{static_cast<std::uint32_t>(scene.objects.size())};
        if (c.compile_object(objs[i], ptr_join("/objects", i), o, path)) scene.objects.push_back(std::move(o));
        else ok = false;
    }
    // Runs after the last object is in place, and only if there are no errors, for the same
    // reasons as in templates: names may refer forward, and dropped objects would cause false
    // reports.
    if (ok && c.errors.empty()) c.finish_scene(scene);
    return ok && c.errors.empty();
}
}  // namespace

// Compiles a scene from text without touching the scene cache, though templates it uses are cached
// as usual. The error list should be empty on entry, because references are resolved only when it
// holds no messages. The scene's name is left for the caller to set.
std::unique_ptr<SceneDef> Content::compile_scene_text(const std::string& text, const std::string& file,
                                                       ContentErrors& errors) {
    json j;
    if (!parse_json(text, file, j, errors)) return nullptr;
    auto scene = std::make_unique<SceneDef>();
    scene->file = file;
    ContentCompiler c{*this, file, errors, true};
    std::size_t before = errors.lines.size();
    bool ok = compile_scene_json(*this, c, j, *scene);
    if (!ok || errors.lines.size() != before) return nullptr;
    return scene;
}

// Returns the cached scene or compiles it from its file. A failed scene gives null and is not
// cached, so the next call reads the file again and picks up an edit, whereas templates remember
// their failure.
const SceneDef* Content::scene(const std::string& name, ContentErrors& errors) {
    auto it = impl_->scenes.find(name);
    if (it != impl_->scenes.end()) return it->second.get();
    if (!has_scene(name)) {
        errors.lines.push_back("no scene \"" + name + "\" in " + dir_ + "/scenes");
        return nullptr;
    }
    std::string file;
    std::string path = find_file("scenes", name, file);
    std::string text;
    if (!read_file(path, text)) {
        errors.lines.push_back(file + ": cannot read the file");
        return nullptr;
    }
    // A fresh list, because compile_scene_text treats messages already present as a failure of
    // this scene. They are copied to the caller afterwards.
    ContentErrors mine;
    auto def = compile_scene_text(text, file, mine);
    for (auto& l : mine.lines) errors.lines.push_back(l);
    if (!def) return nullptr;
    def->name = name;
    // The pointer is taken before ownership moves into the cache, which leaves def empty. It stays
    // valid for as long as the cache holds the entry.
    const SceneDef* out = def.get();
    impl_->scenes[name] = std::move(def);
    return out;
}

}  // namespace engine

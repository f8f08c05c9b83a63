// Compiling a scene or template file: object entries, their components and
// overrides, and a scene's environment and top-level objects. Every mistake is
// reported with the file and the JSON pointer of the value.
#include "platform/content/compiler.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>

#include "platform/content/readers.h"
#include "platform/content/suggest.h"
#include "platform/registry.h"

namespace engine {

using nlohmann::json;
using namespace content_detail;

// Turns parsed JSON into object trees and a SceneDef, reading on past many mistakes so that one
// load can report several. An object entry starts from a copy of its template, if it names one,
// and then lays its own keys, overrides, components and children over it, with compile_object
// calling itself for the children. Overrides and component entries both end in compile_fields,
// which matches keys to the fields of a registered type. References between objects wait until the
// whole tree stands, since a target may come later in the file, and they are resolved only when
// the file has no errors.
bool ContentCompiler::compile_object(const json& j, const JsonPlace& p, ObjectDef& out,
                                     std::vector<std::uint32_t>& path) {
    if (!j.is_object()) {
        error(p, std::string("an object entry is a JSON object, not ") + type_name_of(j));
        return false;
    }
    // How deep this object sits: top-level scene objects and a template's root are 1.
    const int level = static_cast<int>(path.size()) + (scene_scope ? 0 : 1);
    // A top-level scene object arrives with one index in `path` and a template's root with none,
    // so both are level 1; path [0, 2, 1] in a scene is level 3. Level 64 still passes, and 65 is
    // turned down before the recursion can go further.
    if (level > kMaxObjectDepth) {
        if (!too_deep_told)
            error(p, "objects nest more than " + std::to_string(kMaxObjectDepth) + " deep here");
        too_deep_told = true;
        return false;
    }
    bool ok = true;
    if (j.contains("template")) {
        const json& t = j["template"];
        if (!t.is_string()) {
            error(p / "template", "a template name is a string");
            return false;
        }
        // A separate list is needed because `errors` may already hold lines from earlier entries,
        // which would hide that the template itself reported nothing.
        ContentErrors sub;
        const ObjectDef* def = content.template_def(t.get<std::string>(), sub);
        if (!def) {
            // No errors of its own: there is no such template file.
            if (sub.lines.empty())
                error(p / "template",
                      "no template \"" + t.get<std::string>() + "\"" +
                          did_you_mean(t.get<std::string>(), content.template_names()));
            for (auto& l : sub.lines) errors.lines.push_back(l);
            return false;
        }
        // The template's root takes this entry's own level, hence the minus one: at level 60 a
        // template 5 deep ends at level 64 and fits, while one 6 deep would reach 65. Its own
        // compilation counted from its root, so the depth has to be checked again wherever it is
        // placed.
        if (int depth = tree_depth(*def); level + depth - 1 > kMaxObjectDepth) {
            error(p / "template",
                  "template \"" + t.get<std::string>() + "\" is " + std::to_string(depth) +
                      " objects deep; placed here its objects would nest more than " +
                      std::to_string(kMaxObjectDepth) + " deep");
            return false;
        }
        // A copy, so that the keys below change this object and not the kept template. References
        // inside it count from the template's root and need this object's path in front: [1] in a
        // template placed at [0, 2] has to read [0, 2, 1].
        out = *def;
        rebase(out, path);
    }
    static const std::set<std::string> keys = {"name",     "tag",      "layer",    "active",
                                               "position", "rotation", "scale",    "components",
                                               "children", "template", "overrides"};
    // A misspelt key would otherwise be ignored in silence. The entry counts as failed but is read
    // on, so its other mistakes come out in the same load.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (!keys.count(it.key())) {
            error(p / it.key(), "unknown key \"" + it.key() + "\" in an object entry");
            ok = false;
        }
    // The name may be left out only when a template has supplied one; a name given here renames
    // the copy.
    if (j.contains("name")) {
        if (!j["name"].is_string() || j["name"].get<std::string>().empty()) {
            error(p / "name", "a name is a non-empty string");
            ok = false;
        } else {
            out.name = j["name"].get<std::string>();
        }
    } else if (out.name.empty()) {
        error(p, "an object entry needs a \"name\"");
        ok = false;
    }
    if (j.contains("tag")) {
        if (!j["tag"].is_string()) {
            error(p / "tag", "a tag is a string");
            ok = false;
        } else {
            out.tag = j["tag"].get<std::string>();
        }
    }
    if (j.contains("layer")) {
        // Minus one means no usable layer and fails the range check below, which is also where a
        // value of another kind, such as true or 2.5, ends up. Unsigned numbers are compared
        // before the conversion because the largest do not fit a signed 64-bit integer.
        std::int64_t layer = -1;
        const json& l = j["layer"];
        if (l.is_number_unsigned())
            layer = l.get<std::uint64_t>() > 31 ? -1 : l.get<std::int64_t>();
        else if (l.is_number_integer())
            layer = l.get<std::int64_t>();
        else if (l.is_string())
            layer = content.project().layer_named(l.get<std::string>());
        if (layer < 0 || layer > 31) {
            error(p / "layer", "a layer is 0 to 31 or a layer name from project.json");
            ok = false;
        } else {
            out.layer = static_cast<int>(layer);
        }
    }
    if (j.contains("active")) {
        if (!j["active"].is_boolean()) {
            error(p / "active", "\"active\" is true or false");
            ok = false;
        } else {
            out.active = j["active"].get<bool>();
        }
    }
    // Shared by the three readings below and copied into `out` only after a check has passed, so a
    // refused value leaves the template's or the default one in place.
    Vec3 v;
    if (j.contains("position")) {
        if (!read_vec3(j["position"], v)) {
            error(p / "position", "a position is [x, y, z], " + vec3_limit_text());
            ok = false;
        } else {
            out.position = v;
        }
    }
    if (j.contains("rotation")) {
        if (!read_vec3(j["rotation"], v)) {
            error(p / "rotation", "a rotation is [x, y, z] in degrees, " + vec3_limit_text());
            ok = false;
        } else {
            out.rotation = euler_degrees(v);
        }
    }
    if (j.contains("scale")) {
        // A zero scale leaves nothing to draw or collide with, and a huge one
        // no world to stand in.
        constexpr double kMinScale = 1e-6, kMaxScale = 1e5;
        const json& s = j["scale"];
        bool good = false;
        // A single number scales the three axes alike: 2 becomes (2, 2, 2). Its size is checked as
        // a double, before it is narrowed to float.
        if (s.is_number()) {
            double d = s.get<double>();
            good = std::abs(d) <= kMaxScale;  // also false for NaN
            if (good) v = Vec3(static_cast<float>(d));
        } else {
            good = read_vec3(s, v, kMaxScale);
        }
        // The lower bound holds for each axis alone: [1, 0, 1] is refused for its middle value,
        // while [-1, 1, 1] passes because only the size counts.
        for (int i = 0; i < 3 && good; ++i) good = std::abs(v[i]) >= kMinScale;
        if (!good) {
            error(p / "scale", "a scale is a number or [x, y, z], each from " +
                                   number_text(kMinScale) + " to " + number_text(kMaxScale) +
                                   " in size (negative mirrors)");
            ok = false;
        } else {
            out.scale = v;
        }
    }
    // Overrides run before this entry's own components and children are added, so they reach only
    // what the template brought; without a template there is nothing to override and any key in
    // them is an error. The call stands left of && so that it still runs, and reports, when `ok`
    // is already false.
    if (j.contains("overrides")) ok = compile_overrides(j["overrides"], p / "overrides", out) && ok;
    if (j.contains("components")) {
        const json& cs = j["components"];
        JsonPlace cp = p / "components";
        if (!cs.is_array()) {
            error(cp, "\"components\" is a list");
            ok = false;
        } else {
            // Entries go behind the template's components and are not merged with one of the same
            // type; changing a component that is already there is the work of overrides.
            for (std::size_t i = 0; i < cs.size(); ++i) {
                ComponentDef c;
                if (compile_component(cs[i], cp / i, c))
                    out.components.push_back(std::move(c));
                else
                    ok = false;
            }
        }
    }
    if (j.contains("children")) {
        const json& ch = j["children"];
        JsonPlace chp = p / "children";
        if (!ch.is_array()) {
            error(chp, "\"children\" is a list");
            ok = false;
        } else {
            for (std::size_t i = 0; i < ch.size(); ++i) {
                ObjectDef c;
                // The index is the place the child will take in out.children, not `i`: after two
                // children from a template, the first entry here becomes child 2. A failed child
                // is not added, so the next one reuses its index, which does not matter because
                // the file is refused anyway.
                path.push_back(static_cast<std::uint32_t>(out.children.size()));
                if (compile_object(ch[i], chp / i, c, path))
                    out.children.push_back(std::move(c));
                else
                    ok = false;
                // Siblings share this one vector, so it must be back at the parent's path before
                // the next child is read.
                path.pop_back();
            }
        }
    }
    return ok;
}

// "overrides": { "Type": {fields}, "Child/Grandchild/Type": {fields} }
bool ContentCompiler::compile_overrides(const json& j, const JsonPlace& p, ObjectDef& root) {
    if (!j.is_object()) {
        error(p, "\"overrides\" maps \"child/path/ComponentType\" to fields");
        return false;
    }
    bool ok = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
        std::string key = it.key();
        JsonPlace op = p / key;
        // The last slash parts the component type from the child path: "Arm/Hand/Light" is the
        // Light on child Hand of child Arm, and a plain "Light" is on the root itself. A bad key
        // is reported and skipped while the others still apply, so after a false result `root` may
        // be partly changed and has to be dropped.
        auto slash = key.rfind('/');
        std::string type = slash == std::string::npos ? key : key.substr(slash + 1);
        ObjectDef* target = &root;
        if (slash != std::string::npos) {
            std::stringstream ss(key.substr(0, slash));
            std::string seg;
            while (std::getline(ss, seg, '/')) {
                ObjectDef* next = nullptr;
                // Nothing here keeps sibling names apart, so the first child of that name is
                // taken, and a later one of the same name cannot be reached by an override.
                for (auto& c : target->children)
                    if (c.name == seg) {
                        next = &c;
                        break;
                    }
                if (!next) {
                    error(op, "the template has no child \"" + seg + "\"");
                    ok = false;
                    target = nullptr;
                    break;
                }
                target = next;
            }
            // Null only after a step that found no child, which has been reported already.
            if (!target) continue;
        }
        ComponentDef* comp = nullptr;
        // Here too the first match wins when an object carries several components of one type.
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
        // The same routine as for a component entry: fields named in the override change, and the
        // others keep the template's values.
        ok = compile_fields(it.value(), op, *comp) && ok;
    }
    return ok;
}

bool ContentCompiler::compile_component(const json& j, const JsonPlace& p, ComponentDef& out) {
    if (!j.is_object() || !j.contains("type") || !j["type"].is_string()) {
        error(p, "a component entry is an object with a \"type\"");
        return false;
    }
    std::string type = j["type"].get<std::string>();
    out.type = content.registry().find(type);
    if (!out.type) {
        error(p / "type", "unknown component type \"" + type + "\"" +
                              did_you_mean(type, content.registry().names()));
        return false;
    }
    return compile_fields(j, p, out);
}

// Lays the given fields over `out`, either a new component or a template's copy being overridden;
// fields not mentioned are left alone. out.type must be set before the call.
bool ContentCompiler::compile_fields(const json& j, const JsonPlace& p, ComponentDef& out) {
    if (!j.is_object()) {
        error(p, "component fields are a JSON object");
        return false;
    }
    bool ok = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        JsonPlace fp = p / key;
        // For a component entry the type has been read already. In an override the key is passed
        // over too, so it cannot turn a component into another type.
        if (key == "type") continue;
        // Taken before the field lookup, because `enabled` is kept on the component itself; a
        // type's own field of that name could not be reached from a file.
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
            error(fp, "component " + out.type->name + " has no field \"" + key + "\"" +
                          did_you_mean(key, out.type->field_names()));
            ok = false;
            continue;
        }
        // The value is built aside first, so a bad one leaves an earlier value of the field as it
        // was.
        FieldValue v;
        v.field = f;
        if (!compile_value(*f, it.value(), fp, v.data)) {
            ok = false;
            continue;
        }
        // A later value of the same field (an override) replaces the earlier.
        auto same = std::find_if(out.values.begin(), out.values.end(),
                                 [&](const FieldValue& x) { return x.field == f; });
        // Fields are matched by the address of their FieldInfo, which keeps `values` to one entry
        // per field. A template's speed of 3 overridden with 5 leaves the single value 5, in the
        // old position.
        if (same != out.values.end())
            *same = std::move(v);
        else
            out.values.push_back(std::move(v));
    }
    return ok;
}

namespace {
// Fills `scene` directly, so after a failure it may be half filled and must be dropped. The result
// is true only if c.errors is empty at the end, lines from before the call included, so the caller
// has to hand in an empty list.
bool compile_scene_json(Content& content, ContentCompiler& c, const json& j, SceneDef& scene) {
    if (!j.is_object() || !j.contains("objects") || !j["objects"].is_array()) {
        c.error("", "a scene is a JSON object with an \"objects\" list");
        return false;
    }
    (void)content;
    bool ok = true;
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
                // A colour key gives a pointer to the field it fills; null sends the key on to the
                // number table and then to the keys handled by name. Settings missing from the
                // file keep the defaults of Environment.
                Color* col = k == "sun_color"      ? &env.sun_color
                             : k == "ambient"      ? &env.ambient
                             : k == "sky_top"      ? &env.sky_top
                             : k == "sky_horizon"  ? &env.sky_horizon
                             : k == "fog_color"    ? &env.fog_color
                             : k == "cloud_color"  ? &env.cloud_color
                             : k == "cloud_shadow" ? &env.cloud_shadow
                                                   : nullptr;
                // Numbers with the range they must lie in.
                struct Number {
                    const char* key;
                    float* value;
                    float lo, hi;
                };
                // Another plain number needs only a row here. A cloud_cover of 1.5, for example,
                // lies outside 0 to 1 and is refused.
                const Number numbers[] = {
                    {"sun_size", &env.sun_size, 0, 10},
                    {"cloud_cover", &env.cloud_cover, 0, 1},
                    {"cloud_height", &env.cloud_height, 1, 1e5f},
                    {"cloud_shade", &env.cloud_shade, 0, 1},
                };
                const Number* number = nullptr;
                for (const Number& n : numbers)
                    if (k == n.key) number = &n;
                if (col) {
                    if (!read_color(it.value(), *col, why)) {
                        c.error(p, why);
                        ok = false;
                    }
                } else if (k == "sun_direction") {
                    Vec3 v;
                    // Directions are stored with length 1, so [0, -2, 0] becomes (0, -1, 0). A
                    // vector of almost no length cannot be divided by it and is refused.
                    if (!read_vec3(it.value(), v) || glm::length(v) < 1e-6f) {
                        c.error(p, "a direction is a non-zero [x, y, z], " + vec3_limit_text());
                        ok = false;
                    } else {
                        env.sun_direction = glm::normalize(v);
                    }
                } else if (k == "fog_start" || k == "fog_end") {
                    double d = 0;
                    if (!read_number(it.value(), 0, kMaxDesignerNumber, d, why)) {
                        c.error(p, "a distance: " + why);
                        ok = false;
                    } else {
                        (k == "fog_start" ? env.fog_start : env.fog_end) = static_cast<float>(d);
                    }
                } else if (number) {
                    double x = 0;
                    if (!read_number(it.value(), number->lo, number->hi, x, why)) {
                        c.error(p, why);
                        ok = false;
                    } else {
                        *number->value = static_cast<float>(x);
                    }
                } else if (k == "wind") {
                    const json& v = it.value();
                    // The length is tested first, because reading v[1] from a shorter list would
                    // go past its end.
                    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number() ||
                        !std::isfinite(v[0].get<double>()) || !std::isfinite(v[1].get<double>())) {
                        c.error(p, "the wind is [x, z] in metres per second");
                        ok = false;
                    } else {
                        env.wind = Vec2(v[0].get<float>(), v[1].get<float>());
                    }
                } else {
                    c.error(p, "unknown environment key \"" + k + "\"");
                    ok = false;
                }
            }
        }
    }
    const json& objs = j["objects"];
    const content_detail::JsonPlace root, objects_at = root / "objects";
    for (std::size_t i = 0; i < objs.size(); ++i) {
        ObjectDef o;
        // The path starts with the place the object will take in scene.objects, where references
        // are looked up, so it follows what has been added and not `i`.
        std::vector<std::uint32_t> path{static_cast<std::uint32_t>(scene.objects.size())};
        if (c.compile_object(objs[i], objects_at / i, o, path))
            scene.objects.push_back(std::move(o));
        else
            ok = false;
    }
    // References are filled in place, so this waits until scene.objects has stopped growing; a
    // vector that moves its elements would leave pointers into them dangling. The list is looked
    // at again afterwards in case resolving added errors.
    if (ok && c.errors.empty()) c.finish_scene(scene);
    return ok && c.errors.empty();
}
}  // namespace

// Compiles from text without looking at or changing the kept scenes, though templates it places
// are loaded and kept through template_def. `file` is used in messages and stored in the result;
// the scene's name is left for the caller to set, as Content::scene does.
std::unique_ptr<SceneDef> Content::compile_scene_text(const std::string& text,
                                                      const std::string& file,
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

}  // namespace engine

// One designer field's value, read from JSON as its FieldKind asks: numbers,
// strings, vectors, colours, object paths (resolved later), templates,
// materials, clips, layer masks and bindings.
#include <cmath>
#include <limits>

#include "platform/content/compiler.h"
#include "platform/content/readers.h"
#include "platform/content/suggest.h"
#include "platform/registry.h"

namespace engine {

using nlohmann::json;
using namespace content_detail;

// Null is a valid value and means no object, so it gives an empty path and true. A string is kept
// as text together with its JSON pointer, so that the later resolving step can still name the
// place. On any other type `out` is left alone.
bool ContentCompiler::path_value(const json& j, const JsonPlace& p, IndexPath& out,
                                 const char* what) {
    if (j.is_null()) {
        out = IndexPath{};
        return true;
    }
    if (!j.is_string()) {
        error(p, std::string(what) + " is a path of object names, like \"Tornado/EXPLODE\"");
        return false;
    }
    // The reset also clears need_component, so callers that want a component set it after this
    // call, not before.
    out = IndexPath{};
    out.text = j.get<std::string>();
    out.pointer = p.pointer();
    return true;
}

// Naming a template makes the content directory load and compile it, so errors inside the template
// file surface here too. Null gives an empty reference and true.
bool ContentCompiler::template_value(const json& j, const JsonPlace& p, TemplateRef& out) {
    if (j.is_null()) {
        out = {};
        return true;
    }
    if (!j.is_string()) {
        error(p, "a template is named by a string");
        return false;
    }
    std::string name = j.get<std::string>();
    // A separate list tells two failures apart: no definition and no errors means there is no such
    // template file, while errors mean the file exists but did not compile.
    ContentErrors sub;
    const ObjectDef* def = content.template_def(name, sub);
    if (!def) {
        if (sub.lines.empty())  // no such template file
            error(p, "no template \"" + name + "\"" + did_you_mean(name, content.template_names()));
        // These lines already carry the template's own file and pointer, so they are copied as
        // they are and not passed through error, which would place them at the reference.
        for (auto& l : sub.lines) errors.lines.push_back(l);
        return false;
    }
    // The reference holds a bare pointer to a definition that stays owned by the content
    // directory's cache, so it must not outlive that Content.
    out.def = def;
    out.name = name;
    return true;
}

// Turns one JSON value into the form its field kind asks for. False means the value was refused;
// the list kinds still store the entries they could read, so a caller must go by the result and
// not by whether `out` was filled.
bool ContentCompiler::compile_value(const FieldInfo& f, const json& j, const JsonPlace& p,
                                    FieldData& out) {
    // Returns false in every case, so a case can report and leave in one statement.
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
            // Reading as double keeps large integers from wrapping before the range test:
            // 4294967296 stays that size and is refused, where a direct 32-bit read could turn it
            // into 0.
            double d = j.get<double>();
            // A float without a fraction is accepted, so 3.0 gives 3 while 3.5 is an error.
            if (j.is_number_float() && d != std::floor(d)) {
                error(p, f.name + ": expected a whole number, got " + j.dump());
                return false;
            }
            // Without a range of its own the field gets the limits of a 32-bit integer, which
            // keeps the cast below defined.
            const double lo = f.has_range ? f.min : std::numeric_limits<std::int32_t>::min();
            const double hi = f.has_range ? f.max : std::numeric_limits<std::int32_t>::max();
            if (!(d >= lo && d <= hi)) {
                error(p, f.name + ": expected a whole number from " + number_text(lo) + " to " +
                             number_text(hi) + ", got " + j.dump());
                return false;
            }
            out = static_cast<std::int32_t>(d);
            return true;
        }
        case FieldKind::Float: {
            double d = 0;
            std::string why;
            // A field without its own range is still bounded by kMaxDesignerNumber on both sides.
            // read_number supplies the reason, and only the field's name is put in front of it.
            if (!read_number(j, f.has_range ? f.min : -kMaxDesignerNumber,
                             f.has_range ? f.max : kMaxDesignerNumber, d, why)) {
                error(p, f.name + ": " + why);
                return false;
            }
            out = static_cast<float>(d);
            return true;
        }
        case FieldKind::String:
            if (!j.is_string()) return bad("expected a string");
            // A field that names an animation state is checked against the loaded states, so those
            // must be loaded before anything is compiled. An empty string skips the check.
            if (f.animation_state && !j.get<std::string>().empty() &&
                !content.animation(j.get<std::string>())) {
                error(p, "no animation state \"" + j.get<std::string>() +
                             "\" in animations.json or animations/");
                return false;
            }
            out = j.get<std::string>();
            return true;
        case FieldKind::Vec3: {
            Vec3 v;
            if (!read_vec3(j, v)) {
                // The type is added to the message only when the value is not a list; for a list
                // the fault lies in its length or its numbers, and "got a list" would not help.
                error(p, f.name + ": expected [x, y, z], " + vec3_limit_text() +
                             (j.is_array() ? "" : std::string(" (got ") + type_name_of(j) + ")"));
                return false;
            }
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
        // Both kinds are stored as an unresolved path. A component reference also records the type
        // that the object must carry when the path is resolved.
        case FieldKind::ComponentRef: {
            IndexPath path;
            if (!path_value(j, p, path, "an object reference")) return false;
            if (f.kind == FieldKind::ComponentRef) path.need_component = f.component_type;
            out = std::move(path);
            return true;
        }
        case FieldKind::ObjectList: {
            if (!j.is_array()) return bad("expected a list of object paths");
            // The list is sized up front so that each path keeps its index. A null entry stays as
            // an empty path in its slot and does not shift the ones after it.
            std::vector<IndexPath> list(j.size());
            bool ok = true;
            for (std::size_t i = 0; i < j.size(); ++i)
                ok = path_value(j[i], p / i, list[i], "an object reference") && ok;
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
                // Null has to be caught before template_value, which would accept it as an empty
                // reference. For ["House", null, "Barn"] with both templates valid, the error is
                // at index 1, the list holds the two templates, and the result is false.
                if (j[i].is_null()) {
                    error(p / i, f.name + ": a template list holds template names, not null");
                    ok = false;
                } else if (template_value(j[i], p / i, t)) {
                    list.push_back(std::move(t));
                } else {
                    ok = false;
                }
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
            // The name is looked up at load and only its index is kept, with a negative index
            // meaning unknown. The materials must therefore be loaded first and keep their order.
            int idx = content.material_index(j.get<std::string>());
            if (idx < 0) {
                error(p, "no material \"" + j.get<std::string>() +
                             "\" in materials.json or materials/");
                return false;
            }
            out = MaterialRef{idx};
            return true;
        }
        case FieldKind::Clip:
        case FieldKind::ClipList: {
            // Shared by the single clip and the list. Null leaves `r` as the caller made it and
            // succeeds, which suits a single field; the list refuses null itself before calling
            // this.
            auto one = [&](const json& c, const JsonPlace& cp, ClipRef& r) {
                if (c.is_null()) return true;
                if (!c.is_string()) {
                    error(cp, f.name + ": a clip is named by a string");
                    return false;
                }
                if (!content.has_clip(c.get<std::string>())) {
                    error(cp, "no clip \"" + c.get<std::string>() + "\" in sounds.json or sounds/");
                    return false;
                }
                // Only the name is stored; has_clip proves that the clip exists at load time.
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
                if (j[i].is_null()) {
                    error(p / i, f.name + ": a clip list holds clip names, not null");
                    ok = false;
                } else if (one(j[i], p / i, r)) {
                    list.push_back(r);
                } else {
                    ok = false;
                }
            }
            out = std::move(list);
            return ok;
        }
        // Takes either the mask itself as a whole number or a list of layer numbers and names. The
        // number 9 and the list [0, 3] set the same bits, 1 and 8.
        case FieldKind::LayerMask: {
            LayerMask m;
            if (j.is_number_integer()) {
                // is_number_integer is true for signed and unsigned values alike, so each is
                // tested in its own type. An unsigned value beyond the signed range would
                // otherwise turn negative, and -1 is refused here instead of becoming a mask of
                // all layers.
                bool fits = j.is_number_unsigned() ? j.get<std::uint64_t>() <= 0xffffffffULL
                                                   : j.get<std::int64_t>() >= 0 &&
                                                         j.get<std::int64_t>() <= 0xffffffffLL;
                if (!fits) return bad("expected 32 bits of layers");
                m.bits = static_cast<std::uint32_t>(j.get<std::uint64_t>());
            } else if (j.is_array()) {
                for (std::size_t i = 0; i < j.size(); ++i) {
                    // Starting at -1 sends every bad entry to the one error below: a fraction, a
                    // boolean, a number out of range, or a name for which layer_named finds
                    // nothing.
                    std::int64_t layer = -1;
                    if (j[i].is_number_unsigned())
                        layer = j[i].get<std::uint64_t>() > 31 ? -1 : j[i].get<std::int64_t>();
                    else if (j[i].is_number_integer())
                        layer = j[i].get<std::int64_t>();
                    else if (j[i].is_string())
                        layer = content.project().layer_named(j[i].get<std::string>());
                    if (layer < 0 || layer > 31) {
                        error(p / i, "a layer is 0 to 31 or a layer name from project.json");
                        return false;
                    }
                    // The unsigned 1 is needed for layer 31, whose bit is the sign bit of a signed
                    // int. Naming a layer twice changes nothing, as its bit is already set.
                    m.bits |= 1u << layer;
                }
            } else {
                return bad("expected a list of layers");
            }
            out = m;
            return true;
        }
        case FieldKind::Binding: {
            // The target's type is not tested here because path_value does that with its own
            // message, and it also allows a null target.
            if (!j.is_object() || !j.contains("target") || !j.contains("component") ||
                !j.contains("operation") || !j["component"].is_string() ||
                !j["operation"].is_string())
                return bad("expected {\"target\": path, \"component\": type, \"operation\": name}");
            BindingDef b;
            if (!path_value(j["target"], p / "target", b.target, "a binding target")) return false;
            b.component = j["component"].get<std::string>();
            b.operation = j["operation"].get<std::string>();
            // The type must be found before the operation, which is looked up on it. Both happen
            // at load, so a misspelt name is an error in the content file and not a failed call
            // during play.
            b.type = content.registry().find(b.component);
            if (!b.type) {
                error(p / "component", "unknown component type \"" + b.component + "\"" +
                                           did_you_mean(b.component, content.registry().names()));
                return false;
            }
            b.call = b.type->operation(b.operation);
            if (!b.call) {
                error(p / "operation", b.component + " has no operation \"" + b.operation + "\"");
                return false;
            }
            // Set after path_value, which resets the whole path. The object that the target
            // resolves to must carry the component whose operation is called.
            b.target.need_component = b.component;
            out = std::move(b);
            return true;
        }
    }
    // Each case above returns by itself, so this is reached only by a kind that has no case; a new
    // FieldKind needs one here or its values are refused without a message.
    return false;
}

}  // namespace engine

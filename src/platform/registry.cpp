/*
 * Maps component type names to their descriptions, and turns field kinds, field values and lookup
 * rules into readable text. Each ComponentRegistration appends a function to one process-wide
 * list; add_registered later calls those functions and passes every description to add, which
 * files it by name. A registration made after that call does not reach a registry already filled.
 * Registries hold pointers rather than copies, so a description must outlive every registry that
 * lists it.
 */
#include "platform/registry.h"

#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/scene_object.h"

namespace engine {

// The switch has no default label, so a compiler that checks enum switches can point out a kind
// added without a name here. A value matching no case falls through to "?".
const char* field_kind_name(FieldKind k) {
    switch (k) {
        case FieldKind::Bool:
            return "bool";
        case FieldKind::Int:
            return "int";
        case FieldKind::Float:
            return "float";
        case FieldKind::String:
            return "string";
        case FieldKind::Vec3:
            return "vector";
        case FieldKind::Color:
            return "colour";
        case FieldKind::Object:
            return "object";
        case FieldKind::ObjectList:
            return "object list";
        case FieldKind::Template:
            return "template";
        case FieldKind::TemplateList:
            return "template list";
        case FieldKind::Material:
            return "material";
        case FieldKind::Clip:
            return "clip";
        case FieldKind::ClipList:
            return "clip list";
        case FieldKind::LayerMask:
            return "layer mask";
        case FieldKind::ComponentRef:
            return "component";
        case FieldKind::Binding:
            return "binding";
    }
    return "?";
}

namespace {
// to_chars writes the shortest text that reads back as the same float, so 0.1f gives "0.1",
// whatever the locale. It adds no terminating zero, hence the string is cut at r.ptr.
std::string show_float(float f) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, f);
    return std::string(buf, r.ptr);
}
}  // namespace

// A referenced object as the path of names from the top of its scene, quoted;
// null when the reference is empty or its object is gone.
std::string show_object_path(const SceneObject* o) {
    if (!o) return "null";
    std::string path = o->name();
    // Walks up and puts each parent in front: "Lamp" under "Room" under "House" becomes
    // "Room/Lamp", then "House/Lamp" with "Room" kept between, as "House/Room/Lamp".
    for (const SceneObject* p = o->parent(); p; p = p->parent()) path = p->name() + "/" + path;
    return "\"" + path + "\"";
}

// `a` carries no type, so it must point to a live value of exactly the C++ type that `kind` stands
// for; a mismatch is undefined behaviour.
std::string show_field_value(FieldKind kind, const void* a) {
    switch (kind) {
        case FieldKind::Bool:
            return *static_cast<const bool*>(a) ? "true" : "false";
        case FieldKind::Int:
            return std::to_string(*static_cast<const std::int32_t*>(a));
        case FieldKind::Float:
            return show_float(*static_cast<const float*>(a));
        case FieldKind::String:
            return "\"" + *static_cast<const std::string*>(a) + "\"";
        case FieldKind::Vec3: {
            const Vec3& v = *static_cast<const Vec3*>(a);
            return "[" + show_float(v.x) + ", " + show_float(v.y) + ", " + show_float(v.z) + "]";
        }
        case FieldKind::Color: {
            const Color& c = *static_cast<const Color*>(a);
            return "[" + show_float(c.r) + ", " + show_float(c.g) + ", " + show_float(c.b) + ", " +
                   show_float(c.a) + "]";
        }
        case FieldKind::Object:
            return show_object_path(static_cast<const ObjectHandle*>(a)->get());
        // The cast works for any T because ComponentRef<T> adds no data to its base, which sits at
        // the start of the reference.
        case FieldKind::ComponentRef:
            // Every component reference keeps its target as the base's handle.
            return show_object_path(static_cast<const ComponentRefBase*>(a)->object().get());
        case FieldKind::ObjectList:
        case FieldKind::TemplateList:
        case FieldKind::ClipList:
            return "[]";
        case FieldKind::Template:
            return "null";
        case FieldKind::Material:
            return "null";
        case FieldKind::Clip:
            return "null";
        case FieldKind::LayerMask:
            // The mask is shown as a decimal number: layers 0 and 3 give 1 + 8, so "9".
            return std::to_string(static_cast<const LayerMask*>(a)->bits);
        case FieldKind::Binding:
            return "null";
    }
    return "?";
}

std::vector<std::string> ComponentType::field_names() const {
    std::vector<std::string> out;
    for (const FieldInfo& f : fields) out.push_back(f.name);
    return out;
}

std::vector<std::string> ComponentRegistry::names() const {
    std::vector<std::string> out;
    for (const auto& [name, type] : types_) out.push_back(name);
    return out;
}

// A matched lookup is described by that alone; its `need` is then not looked at.
std::string describe_need(const LookupInfo& lookup) {
    if (lookup.matched) return "against a contact's other object";
    switch (lookup.need) {
        case Need::IfPresent:
            return "skipped when absent";
        case Need::EveryLevel:
            return "every level";
        case Need::WhenSet:
            return "when " + lookup.when;
    }
    return "?";
}

// Returns the value before the increment, so the first caller gets 0. Relaxed ordering is enough,
// since callers need only distinct numbers and no other data is handed over through the counter.
std::uint32_t next_component_type_index() {
    static std::atomic<std::uint32_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
}

// Scans in order, so the first of two equal names wins. The result points into this type's own
// list and is null for an unknown name.
const FieldInfo* ComponentType::field(std::string_view n) const {
    for (auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const OperationInfo* ComponentType::operation(std::string_view n) const {
    for (auto& o : operations)
        if (o.name == n) return &o;
    return nullptr;
}

// emplace leaves an existing entry alone, so adding the same description again changes nothing. A
// different description under a taken name stops the program, as content naming that type would be
// ambiguous.
void ComponentRegistry::add(const ComponentType& type) {
    auto [it, added] = types_.emplace(type.name, &type);
    if (!added && it->second != &type) {
        std::fprintf(stderr, "two component types are registered as \"%s\"\n", type.name.c_str());
        std::abort();
    }
}

namespace {
// The list is local to the function so that it is built on first use, even when a registration in
// another source file runs before this file's statics are set up.
std::vector<ComponentTypeOf>& registrations() {
    static std::vector<ComponentTypeOf> list;  // filled during static initialisation
    return list;
}
}  // namespace

ComponentRegistration::ComponentRegistration(ComponentTypeOf type_of) {
    registrations().push_back(type_of);
}

const std::vector<ComponentTypeOf>& registered_component_types() {
    return registrations();
}

void ComponentRegistry::add_registered() {
    for (ComponentTypeOf type_of : registrations()) add(type_of());
}

const ComponentType* ComponentRegistry::find(std::string_view name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : it->second;
}

// Walks the same map as names(), so the two results line up entry by entry while nothing is added.
std::vector<const ComponentType*> ComponentRegistry::all() const {
    std::vector<const ComponentType*> out;
    for (auto& [name, t] : types_) out.push_back(t);
    return out;
}

// Each call builds and fills a new registry, handed out as const so that holders cannot add to it.
std::shared_ptr<const ComponentRegistry> ComponentRegistry::engine_types() {
    auto r = std::make_shared<ComponentRegistry>();
    register_engine_components(*r);
    return r;
}

}  // namespace engine

// Component types and their registry. Each type declares its designer fields
// once, with their defaults taken from its member initialisers, the public
// operations a scene may bind (buttons), the scene objects it looks up by name
// and the tags it tests. The loader, the linter and `tornado fields` all read
// this description.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/refs.h"

namespace engine {

enum class FieldKind {
    Bool,
    Int,
    Float,
    String,
    Vec3,
    Color,
    Object,
    ObjectList,
    Template,
    TemplateList,
    Material,
    Clip,
    ClipList,
    LayerMask,
    ComponentRef,
    Binding,
};
const char* field_kind_name(FieldKind k);

struct FieldInfo {
    std::string name;
    FieldKind kind;
    std::string component_type;  // for ComponentRef: the type the target must carry
    // For Int and Float fields: the values content may give, when narrower
    // than any number the loader accepts (a rate that becomes a count).
    bool has_range = false;
    double min = 0, max = 0;
    // For String fields: the value names an animation state (animations.json),
    // which must exist when the value is not empty.
    bool animation_state = false;
    std::function<void*(Component&)> address;
    std::function<std::string(const Component&)> show;  // the value as text
};

struct OperationInfo {
    std::string name;
    std::function<void(Component&)> call;
};

// How much a level depends on a scene object that a component finds by name.
enum class Need {
    IfPresent,   // absent, the action that needs it is skipped
    EveryLevel,  // every level scene holds it: lint reports a level without it
    WhenSet,     // a level whose component sets the bool field `when` holds it (lint reports it)
};

// A scene object a component looks up by its exact name, or an exact name it
// compares a contact's other object with (`matched`).
struct LookupInfo {
    std::string name;
    Need need = Need::IfPresent;
    std::string when;  // for WhenSet: the field
    bool matched = false;
};

struct ComponentType {
    std::string name;
    // A dense number of its own, for look-ups by type (component_as).
    std::uint32_t index = kUnindexedType;
    std::uint32_t calls = 0;
    std::function<std::unique_ptr<Component>()> make;
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;
    std::vector<LookupInfo> lookups;
    std::vector<std::string> tags;  // the tags its contact handlers test

    const FieldInfo* field(std::string_view n) const;
    std::vector<std::string> field_names() const;
    const OperationInfo* operation(std::string_view n) const;
};

template <class M>
struct FieldTraits;
template <>
struct FieldTraits<bool> {
    static constexpr FieldKind kind = FieldKind::Bool;
};
template <>
struct FieldTraits<std::int32_t> {
    static constexpr FieldKind kind = FieldKind::Int;
};
template <>
struct FieldTraits<float> {
    static constexpr FieldKind kind = FieldKind::Float;
};
template <>
struct FieldTraits<std::string> {
    static constexpr FieldKind kind = FieldKind::String;
};
template <>
struct FieldTraits<Vec3> {
    static constexpr FieldKind kind = FieldKind::Vec3;
};
template <>
struct FieldTraits<Color> {
    static constexpr FieldKind kind = FieldKind::Color;
};
template <>
struct FieldTraits<ObjectHandle> {
    static constexpr FieldKind kind = FieldKind::Object;
};
template <>
struct FieldTraits<ObjectList> {
    static constexpr FieldKind kind = FieldKind::ObjectList;
};
template <>
struct FieldTraits<TemplateRef> {
    static constexpr FieldKind kind = FieldKind::Template;
};
template <>
struct FieldTraits<TemplateList> {
    static constexpr FieldKind kind = FieldKind::TemplateList;
};
template <>
struct FieldTraits<MaterialRef> {
    static constexpr FieldKind kind = FieldKind::Material;
};
template <>
struct FieldTraits<ClipRef> {
    static constexpr FieldKind kind = FieldKind::Clip;
};
template <>
struct FieldTraits<ClipList> {
    static constexpr FieldKind kind = FieldKind::ClipList;
};
template <>
struct FieldTraits<LayerMask> {
    static constexpr FieldKind kind = FieldKind::LayerMask;
};
template <>
struct FieldTraits<Binding> {
    static constexpr FieldKind kind = FieldKind::Binding;
};
template <class T>
struct FieldTraits<ComponentRef<T>> {
    static constexpr FieldKind kind = FieldKind::ComponentRef;
};

std::string show_field_value(FieldKind kind, const void* address);

// The name under which `fields` holds member `member` of T; empty when none does.
template <class T, class M>
std::string name_among(const std::vector<FieldInfo>& fields, M T::*member) {
    T sample;
    const void* at = &(sample.*member);
    for (const FieldInfo& f : fields)
        if (f.address(sample) == at) return f.name;
    return {};
}

// What a component type's static `describe` receives.
template <class T>
class Fields {
  public:
    explicit Fields(ComponentType& t) : type_(t) {}

    template <class M>
    Fields& field(std::string name, M T::*member) {
        FieldInfo info;
        info.name = std::move(name);
        info.kind = FieldTraits<M>::kind;
        if constexpr (FieldTraits<M>::kind == FieldKind::ComponentRef) {
            using Target = std::remove_cvref_t<decltype(*std::declval<M>().get())>;
            info.component_type = std::string(Target::kType);
        }
        info.address = [member](Component& c) -> void* { return &(static_cast<T&>(c).*member); };
        info.show = [member](const Component& c) {
            return show_field_value(FieldTraits<M>::kind, &(static_cast<const T&>(c).*member));
        };
        type_.fields.push_back(std::move(info));
        return *this;
    }

    // Narrows the field declared last to [min, max] (Int and Float fields).
    Fields& range(double min, double max) {
        FieldInfo& f = type_.fields.back();
        f.has_range = true;
        f.min = min;
        f.max = max;
        return *this;
    }

    // Marks the String field declared last as naming an animation state.
    Fields& animation_state() {
        type_.fields.back().animation_state = true;
        return *this;
    }

    Fields& operation(std::string name, void (T::*fn)()) {
        type_.operations.push_back(
            {std::move(name), [fn](Component& c) { (static_cast<T&>(c).*fn)(); }});
        return *this;
    }

    // A scene object the component finds by exact name; `need` says whether
    // levels must hold it.
    Fields& looks_up(std::string name, Need need = Need::IfPresent) {
        type_.lookups.push_back({std::move(name), need, {}, false});
        return *this;
    }
    // A name found only while the bool field `flag` (declared before) is set,
    // and then needed: a level whose component sets it must hold the object.
    Fields& looks_up_when(bool T::*flag, std::string name) {
        type_.lookups.push_back({std::move(name), Need::WhenSet, declared_name(flag), false});
        return *this;
    }
    // An exact name compared with the other object of a contact.
    Fields& matches_name(std::string name) {
        type_.lookups.push_back({std::move(name), Need::IfPresent, {}, true});
        return *this;
    }
    // A tag the component's contact handlers test.
    Fields& tests_tag(std::string tag) {
        type_.tags.push_back(std::move(tag));
        return *this;
    }

  private:
    template <class M>
    std::string declared_name(M T::*member) const {
        std::string name = name_among(type_.fields, member);
        if (name.empty()) {
            std::fprintf(stderr, "%s: a lookup depends on a field not declared before it\n",
                         type_.name.c_str());
            std::abort();
        }
        return name;
    }

    ComponentType& type_;
};

// The next free ComponentType::index; every type described by
// component_type_of gets one.
std::uint32_t next_component_type_index();

template <class T>
const ComponentType& component_type_of() {
    static const ComponentType type = [] {
        ComponentType t;
        t.name = std::string(T::kType);
        t.index = next_component_type_index();
        t.calls = call_mask_of<T>();
        t.make = [] { return std::unique_ptr<Component>(new T()); };
        if constexpr (requires(Fields<T> & f) { T::describe(f); }) {
            Fields<T> f(t);
            T::describe(f);
        }
        return t;
    }();
    return type;
}

// The name T::describe declares member `member` under; empty when it declares
// none. Tools use it to name a field the game's tables hold as a member.
template <class T, class M>
std::string field_name_of(M T::*member) {
    return name_among(component_type_of<T>().fields, member);
}

// "every level", "when Housetextbool", "skipped when absent": how `tornado fields` shows a lookup.
std::string describe_need(const LookupInfo& lookup);

// The component types content may name. Whoever creates an engine builds
// one and hands it over in the engine's configuration; it does not change
// afterwards.
class ComponentRegistry {
  public:
    template <class T>
    void add() {
        add(component_type_of<T>());
    }
    // A second, different type under a name already taken is a programming
    // error: it is reported naming the type and the program stops.
    void add(const ComponentType& type);
    // Every type registered with TORNADO_REGISTER_COMPONENT (the game's behaviours).
    void add_registered();
    const ComponentType* find(std::string_view name) const;
    std::vector<const ComponentType*> all() const;  // sorted by name
    std::vector<std::string> names() const;         // sorted

    // The engine's own component types only (renderers, bodies, HUD, ...).
    static std::shared_ptr<const ComponentRegistry> engine_types();

  private:
    std::map<std::string, const ComponentType*, std::less<>> types_;
};

// Adds the engine's own component types (renderers, bodies, HUD, ...).
void register_engine_components(ComponentRegistry& r);

// Registration from a behaviour's own source file: one line after its
// definitions, TORNADO_REGISTER_COMPONENT(AddPoints), puts the type on a list
// that registries are built from. Nothing else needs editing when a behaviour
// is added. The list holds the types' describing functions, called when a
// registry is built (after static initialisation), and registries keep their
// types by name, so the order in which files register does not matter.
using ComponentTypeOf = const ComponentType& (*)();
struct ComponentRegistration {
    explicit ComponentRegistration(ComponentTypeOf type_of);
};
const std::vector<ComponentTypeOf>& registered_component_types();

}  // namespace engine

#define TORNADO_REGISTER_COMPONENT(T)                                      \
    static const ::engine::ComponentRegistration tornado_registration_##T( \
        &::engine::component_type_of<T>)

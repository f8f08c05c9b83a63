// One registry of component types. Each type declares its designer fields
// once, with their defaults taken from its member initialisers, and the public
// operations a scene may bind (buttons). The loader, the linter and
// `tornado fields` all read this description.
#pragma once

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
    Bool, Int, Float, String, Vec3, Color,
    Object, ObjectList, Template, TemplateList, Material, Clip, ClipList, LayerMask,
    ComponentRef, Binding,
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
    std::function<void*(Component&)> address;
    std::function<std::string(const Component&)> show;  // the value as text
};

struct OperationInfo {
    std::string name;
    std::function<void(Component&)> call;
};

struct ComponentType {
    std::string name;
    std::uint32_t calls = 0;
    std::function<std::unique_ptr<Component>()> make;
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;

    const FieldInfo* field(std::string_view n) const;
    const OperationInfo* operation(std::string_view n) const;
};

template <class M>
struct FieldTraits;
template <> struct FieldTraits<bool> { static constexpr FieldKind kind = FieldKind::Bool; };
template <> struct FieldTraits<std::int32_t> { static constexpr FieldKind kind = FieldKind::Int; };
template <> struct FieldTraits<float> { static constexpr FieldKind kind = FieldKind::Float; };
template <> struct FieldTraits<std::string> { static constexpr FieldKind kind = FieldKind::String; };
template <> struct FieldTraits<Vec3> { static constexpr FieldKind kind = FieldKind::Vec3; };
template <> struct FieldTraits<Color> { static constexpr FieldKind kind = FieldKind::Color; };
template <> struct FieldTraits<ObjectHandle> { static constexpr FieldKind kind = FieldKind::Object; };
template <> struct FieldTraits<ObjectList> { static constexpr FieldKind kind = FieldKind::ObjectList; };
template <> struct FieldTraits<TemplateRef> { static constexpr FieldKind kind = FieldKind::Template; };
template <> struct FieldTraits<TemplateList> { static constexpr FieldKind kind = FieldKind::TemplateList; };
template <> struct FieldTraits<MaterialRef> { static constexpr FieldKind kind = FieldKind::Material; };
template <> struct FieldTraits<ClipRef> { static constexpr FieldKind kind = FieldKind::Clip; };
template <> struct FieldTraits<ClipList> { static constexpr FieldKind kind = FieldKind::ClipList; };
template <> struct FieldTraits<LayerMask> { static constexpr FieldKind kind = FieldKind::LayerMask; };
template <> struct FieldTraits<Binding> { static constexpr FieldKind kind = FieldKind::Binding; };
template <class T> struct FieldTraits<ComponentRef<T>> {
    static constexpr FieldKind kind = FieldKind::ComponentRef;
};

std::string show_field_value(FieldKind kind, const void* address);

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

    Fields& operation(std::string name, void (T::*fn)()) {
        type_.operations.push_back(
            {std::move(name), [fn](Component& c) { (static_cast<T&>(c).*fn)(); }});
        return *this;
    }

private:
    ComponentType& type_;
};

template <class T>
const ComponentType& component_type_of() {
    static const ComponentType type = [] {
        ComponentType t;
        t.name = std::string(T::kType);
        t.calls = call_mask_of<T>();
        t.make = [] { return std::unique_ptr<Component>(new T()); };
        if constexpr (requires(Fields<T>& f) { T::describe(f); }) {
            Fields<T> f(t);
            T::describe(f);
        }
        return t;
    }();
    return type;
}

class ComponentRegistry {
public:
    template <class T>
    void add() { add(component_type_of<T>()); }
    void add(const ComponentType& type);
    const ComponentType* find(std::string_view name) const;
    std::vector<const ComponentType*> all() const;  // sorted by name

    // Every component type of the engine and the game.
    static const ComponentRegistry& game();

private:
    std::map<std::string, const ComponentType*, std::less<>> types_;
};

// Adds the engine's own component types (renderers, bodies, HUD, ...).
void register_engine_components(ComponentRegistry& r);
// Adds the game's component types; defined with the game's subsystems.
void register_game_components(ComponentRegistry& r);

}  // namespace engine

// Value types that designer fields hold besides plain numbers and text:
// references to templates, materials, sound clips, layers, other objects'
// components and bound operations.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/handle.h"

namespace engine {

struct ObjectDef;

// A template of content/templates/. Empty when unset.
struct TemplateRef {
    const ObjectDef* def = nullptr;
    std::string name;
    explicit operator bool() const { return def != nullptr; }
};

// A designer-set list of templates; choosing draws an index uniformly.
using TemplateList = std::vector<TemplateRef>;

// A material of content/materials.json or materials/, by index. -1 when unset.
struct MaterialRef {
    int index = -1;
    explicit operator bool() const { return index >= 0; }
};

// A sound clip of content/sounds.json or sounds/, by name. Empty when unset.
struct ClipRef {
    std::string name;
    explicit operator bool() const { return !name.empty(); }
};
using ClipList = std::vector<ClipRef>;

// A set of layers (bit n = layer n).
struct LayerMask {
    std::uint32_t bits = 0;
    bool has(int layer) const { return layer >= 0 && layer < 32 && (bits >> layer) & 1u; }
};

using ObjectList = std::vector<ObjectHandle>;

// A reference to the component of type T on another object (the first one).
// Content names the object; the loader checks that it carries a T.
class ComponentRefBase {
  public:
    const ObjectHandle& object() const { return object_; }
    void set(ObjectHandle h) { object_ = h; }

  protected:
    ObjectHandle object_;
};

template <class T>
class ComponentRef : public ComponentRefBase {
  public:
    ComponentRef() = default;
    explicit ComponentRef(ObjectHandle h) { object_ = h; }
    T* get() const;  // defined in scene_object.h
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
};

struct ComponentType;
struct OperationInfo;

// An operation bound by the scene, e.g. a button's press: the named public
// operation of a component type on a target object, resolved to the type and
// the operation when the content loaded.
struct Binding {
    ObjectHandle target;
    std::string component;  // type name
    std::string operation;
    const ComponentType* type = nullptr;
    const OperationInfo* call = nullptr;
    explicit operator bool() const { return call != nullptr; }
};

}  // namespace engine

// Compiled content: scenes and templates as trees of object descriptions, checked
// once at load and then copied cheaply whenever a scene loads or a template is
// brought into being.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "platform/math.h"
#include "platform/refs.h"
#include "platform/render/render_frame.h"

namespace engine {

struct ComponentType;
struct FieldInfo;
struct OperationInfo;

// A reference to another object of the same file (or template), as child
// indices from the scope root: for a template the root object itself is the
// empty path; for a scene the first index picks a top-level object.
struct IndexPath {
    std::vector<std::uint32_t> steps;
    bool set = false;
    // As written in the file, for messages, and what the target must carry.
    std::string text;
    std::string pointer;
    std::string need_component;
};

// A bound operation, resolved when the file loads: a binding to an unknown
// component type or operation is a content error, so a loaded one always has both.
struct BindingDef {
    IndexPath target;
    std::string component;
    std::string operation;
    const ComponentType* type = nullptr;
    const OperationInfo* call = nullptr;
};

using FieldData = std::variant<bool, std::int32_t, float, std::string, Vec3, Color, IndexPath,
                               std::vector<IndexPath>, TemplateRef, TemplateList, MaterialRef,
                               ClipRef, ClipList, LayerMask, BindingDef>;

struct FieldValue {
    const FieldInfo* field = nullptr;
    FieldData data;
};

struct ComponentDef {
    const ComponentType* type = nullptr;
    bool enabled = true;
    std::vector<FieldValue> values;
};

struct ObjectDef {
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    Vec3 position{0, 0, 0};
    Quat rotation{1, 0, 0, 0};
    Vec3 scale{1, 1, 1};
    std::vector<ComponentDef> components;
    std::vector<ObjectDef> children;
};

struct SceneDef {
    std::string name;
    std::string file;
    Environment environment;
    std::vector<ObjectDef> objects;
    // What its edits layer could not apply (an object gone since), warned
    // whenever the scene loads.
    std::vector<std::string> warnings;
    // Said once in the log whenever the scene loads (an overlay's scene
    // replacing the shipped one).
    std::vector<std::string> notes;
};

}  // namespace engine

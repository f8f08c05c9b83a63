// Building scene objects from compiled descriptions: a scene load or a template copy.
#include <variant>

#include "platform/engine.h"
#include "platform/registry.h"
#include "platform/scene.h"

namespace engine {

// Pushes each object onto `made` before its children, with siblings in definition order. collect()
// walks the definitions in the same order, so made[i] is always the object built from defs[i];
// changing one walk without the other would put values on the wrong objects. Field values wait for
// apply_values(), since a reference may point at an object this walk has not reached yet.
void Scene::build_tree(const ObjectDef& def, SceneObject* parent, std::vector<SceneObject*>& made) {
    SceneObject& o = create_object(def.name, parent);
    // Written straight to the members: set_active() would work out the activity of a tree that is
    // still being built.
    o.tag_ = def.tag;
    o.layer_ = def.layer;
    o.active_self_ = def.active;
    o.local_position_ = def.position;
    o.local_rotation_ = def.rotation;
    o.local_scale_ = def.scale;
    for (const ComponentDef& cs : def.components) {
        Component& c = o.add_component(*cs.type);
        c.enabled_ = cs.enabled;
    }
    made.push_back(&o);
    for (const ObjectDef& child : def.children) build_tree(child, &o, made);
}

namespace {

// Follows child indexes from a root to an object. In scene scope the first step picks the root, so
// {1, 0} is the first child of the second root; in a template copy the walk starts at the only
// root, so {1, 0} is the first child of its second child. An empty path therefore means the root
// itself in a copy and nothing in a scene.
SceneObject* walk(const IndexPath& ip, const std::vector<SceneObject*>& scope_roots,
                  bool scene_scope) {
    if (!ip.set) return nullptr;
    std::size_t i = 0;
    SceneObject* at = nullptr;
    if (scene_scope) {
        if (ip.steps.empty() || ip.steps[0] >= scope_roots.size()) return nullptr;
        at = scope_roots[ip.steps[0]];
        i = 1;
    } else {
        if (scope_roots.empty()) return nullptr;
        at = scope_roots[0];
    }
    // An index past the end sets `at` to null, which also ends the loop, so a broken path gives
    // null and not the last object reached.
    for (; i < ip.steps.size() && at; ++i) {
        const auto& ch = at->children();
        at = ip.steps[i] < ch.size() ? ch[ip.steps[i]] : nullptr;
    }
    return at;
}

// The field's kind picks both the cast of the raw address and the alternative read from the
// variant, so all three must agree. std::get throws on a mismatch, but nothing checks the cast.
void apply(Component& c, const FieldValue& v, const std::vector<SceneObject*>& roots,
           bool scene_scope) {
    void* a = v.field->address(c);
    auto obj = [&](const IndexPath& ip) { return ObjectHandle(walk(ip, roots, scene_scope)); };
    switch (v.field->kind) {
        case FieldKind::Bool:
            *static_cast<bool*>(a) = std::get<bool>(v.data);
            break;
        case FieldKind::Int:
            *static_cast<std::int32_t*>(a) = std::get<std::int32_t>(v.data);
            break;
        case FieldKind::Float:
            *static_cast<float*>(a) = std::get<float>(v.data);
            break;
        case FieldKind::String:
            *static_cast<std::string*>(a) = std::get<std::string>(v.data);
            break;
        case FieldKind::Vec3:
            *static_cast<Vec3*>(a) = std::get<Vec3>(v.data);
            break;
        case FieldKind::Color:
            *static_cast<Color*>(a) = std::get<Color>(v.data);
            break;
        case FieldKind::Object:
            *static_cast<ObjectHandle*>(a) = obj(std::get<IndexPath>(v.data));
            break;
        // Only the object is resolved here; ComponentRef<T>::get() looks for the component on it
        // at each call.
        case FieldKind::ComponentRef:
            static_cast<ComponentRefBase*>(a)->set(obj(std::get<IndexPath>(v.data)));
            break;
        case FieldKind::ObjectList: {
            auto& out = *static_cast<ObjectList*>(a);
            // Drops what the component's constructor may have put there. Paths that lead nowhere
            // are still added as handles made from null, so the list keeps its length and order.
            out.clear();
            for (auto& ip : std::get<std::vector<IndexPath>>(v.data)) out.push_back(obj(ip));
            break;
        }
        case FieldKind::Template:
            *static_cast<TemplateRef*>(a) = std::get<TemplateRef>(v.data);
            break;
        case FieldKind::TemplateList:
            *static_cast<TemplateList*>(a) = std::get<TemplateList>(v.data);
            break;
        case FieldKind::Material:
            *static_cast<MaterialRef*>(a) = std::get<MaterialRef>(v.data);
            break;
        case FieldKind::Clip:
            *static_cast<ClipRef*>(a) = std::get<ClipRef>(v.data);
            break;
        case FieldKind::ClipList:
            *static_cast<ClipList*>(a) = std::get<ClipList>(v.data);
            break;
        case FieldKind::LayerMask:
            *static_cast<LayerMask*>(a) = std::get<LayerMask>(v.data);
            break;
        case FieldKind::Binding: {
            const BindingDef& b = std::get<BindingDef>(v.data);
            *static_cast<Binding*>(a) =
                Binding{obj(b.target), b.component, b.operation, b.type, b.call};
            break;
        }
    }
}

void collect(const ObjectDef& s, std::vector<const ObjectDef*>& out) {
    out.push_back(&s);
    for (auto& c : s.children) collect(c, out);
}

}  // namespace

// Needs the whole tree built first, as paths may lead to objects later in it. Objects and
// components are paired by position, which holds because build_tree() adds components in
// definition order.
void Scene::apply_values(const std::vector<const ObjectDef*>& defs,
                         const std::vector<SceneObject*>& made,
                         const std::vector<SceneObject*>& scope_roots, bool scene_scope) {
    for (std::size_t i = 0; i < defs.size() && i < made.size(); ++i) {
        const ObjectDef& s = *defs[i];
        SceneObject& o = *made[i];
        for (std::size_t k = 0; k < s.components.size() && k < o.components_.size(); ++k)
            for (const FieldValue& v : s.components[k].values)
                apply(*o.components_[k], v, scope_roots, scene_scope);
    }
}

std::vector<SceneObject*> Scene::build_scene(const std::vector<ObjectDef>& roots) {
    std::vector<SceneObject*> made, top;
    std::vector<const ObjectDef*> defs;
    for (const ObjectDef& r : roots) {
        // The root is the first object build_tree() adds: if the first root has two children they
        // fill 0 to 2, and the second root is made[3].
        std::size_t first = made.size();
        build_tree(r, nullptr, made);
        top.push_back(made[first]);
        collect(r, defs);
    }
    // Runs once all roots exist, so a field in the first root can refer into the last, and before
    // the creation calls, so these find their fields filled.
    apply_values(defs, made, top, true);
    // All creation calls of the load run before any first-frame call; the
    // first-frame calls come at the next step or frame.
    bring_into_being(top);
    return top;
}

namespace {
// Counts the definition itself too: a root with two children, one of which has a child, gives 4.
std::size_t objects_in(const ObjectDef& def) {
    std::size_t n = 1;
    for (const ObjectDef& c : def.children) n += objects_in(c);
    return n;
}
}  // namespace

// A true answer has already counted the copy, so ask once for each copy made. The count for the
// step restarts when the frame or step number changes.
bool Scene::may_copy(const ObjectDef& def) {
    const Clock& clock = engine().clock();
    if (clock.frame != copies_frame_ || clock.steps != copies_step_) {
        copies_frame_ = clock.frame;
        copies_step_ = clock.steps;
        copies_this_step_ = 0;
    }
    // The whole tree is counted before any of it is made, so a copy is refused entire: with room
    // for 3 objects, a template of 3 passes and one of 4 does not.
    const bool room =
        live_objects_ + objects_in(def) <= kMaxLiveObjects && copies_this_step_ < kMaxCopiesPerStep;
    if (room) {
        ++copies_this_step_;
        ++copies_of_[&def];
        return true;
    }
    if (!copy_cap_told_) {
        copy_cap_told_ = true;
        const ObjectDef* most = &def;
        std::size_t count = 0;
        // Equal counts go to the name that sorts first, so the warning does not depend on the
        // order the map is walked in.
        for (const auto& [d, n] : copies_of_)
            if (n > count || (n == count && d->name < most->name)) most = d, count = n;
        engine().warn("too many objects: " + std::to_string(live_objects_) + " live and " +
                      std::to_string(copies_this_step_) +
                      " copies of templates in this step; no more copies are made while the "
                      "scene holds " +
                      std::to_string(kMaxLiveObjects) + " objects or a step " +
                      std::to_string(kMaxCopiesPerStep) + " copies. Copied most: \"" + most->name +
                      "\" (" + std::to_string(count) +
                      " copies); does it bring its own kind into being without end?");
    }
    return false;
}

// Returns null when the copy is refused, so callers must check. The given position and rotation
// replace the root's own; its scale stays as defined.
SceneObject* Scene::instantiate(const ObjectDef& def, Vec3 position, Quat rotation) {
    if (!may_copy(def)) return nullptr;
    std::vector<SceneObject*> made;
    build_tree(def, nullptr, made);
    SceneObject* root = made[0];
    root->local_position_ = position;
    root->local_rotation_ = glm::normalize(rotation);
    root->mark_world_dirty();
    std::vector<const ObjectDef*> defs;
    collect(def, defs);
    // The copy's root is the only scope, so references inside the template lead to objects of this
    // copy.
    apply_values(defs, made, {root}, false);
    bring_into_being(*root);
    return root;
}

}  // namespace engine

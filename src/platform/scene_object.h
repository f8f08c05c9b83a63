// A scene object: name, tag, layer, active flag, place in the hierarchy, a
// transform and its components.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/math.h"
#include "platform/refs.h"
#include "platform/registry.h"

namespace engine {

class Scene;

class SceneObject {
  public:
    SceneObject(Scene& scene, std::string name);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    Scene& scene() const { return *scene_; }
    ObjectHandle handle() { return ObjectHandle(this); }
    ObjectTable::Key key() const { return key_; }
    // Creation order within the scene; also the scene order of calls.
    std::uint64_t sequence() const { return sequence_; }

    const std::string& name() const { return name_; }
    void set_name(std::string n);
    const std::string& tag() const { return tag_; }
    void set_tag(std::string t);
    bool has_tag(std::string_view t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void set_layer(int layer);

    bool active_self() const { return active_self_; }
    bool active_in_scene() const { return active_in_scene_; }
    void set_active(bool on);
    // Removal requested (it takes effect at the next flush point).
    bool removing() const { return removing_; }

    // Hierarchy.
    SceneObject* parent() const { return parent_; }
    const std::vector<SceneObject*>& children() const { return children_; }
    SceneObject* child(std::string_view name) const;
    // Re-parents; with keep_world the object stays where it is in the world.
    void set_parent(SceneObject* parent, bool keep_world = true);
    void detach() { set_parent(nullptr, true); }
    SceneObject* root();

    // Transform, local.
    Vec3 local_position() const { return local_position_; }
    Quat local_rotation() const { return local_rotation_; }
    Vec3 local_scale() const { return local_scale_; }
    void set_local_position(Vec3 p);
    void set_local_rotation(Quat q);
    void set_local_scale(Vec3 s);
    void set_local_pose(Vec3 p, Quat q);

    // Transform, world.
    const Mat4& world_matrix() const;
    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossy_scale() const;
    void set_position(Vec3 p);
    void set_rotation(Quat q);
    void set_pose(Vec3 p, Quat q);
    // Bumped whenever the world transform may have changed.
    std::uint64_t world_version() const { return world_version_; }
    // From now on each move (world transform or layer) puts the object on
    // the scene's list of moved objects, once until the list is taken.
    void watch_moves() { watch_moves_ = true; }
    // Taken off that list (its taker clears the list itself).
    void moved_taken() { moved_slot_ = kNotMoved; }
    // Put on the list as if it had moved (a watcher that must look again).
    void note_moved() {
        if (watch_moves_ && moved_slot_ == kNotMoved) queue_moved();
    }

    // Own axes in the world.
    Vec3 right() const { return rotation() * kRight; }
    Vec3 up() const { return rotation() * kUp; }
    Vec3 forward() const { return rotation() * kForward; }
    Vec3 left() const { return -right(); }
    Vec3 down() const { return -up(); }
    Vec3 back() const { return -forward(); }

    // Moves by `local_offset` measured along the own axes (scale not applied).
    void move_own(Vec3 local_offset);
    // Turns about the own axis `axis` by `degrees`: rotation = rotation * angleAxis.
    void turn_own(Vec3 axis, float degrees);
    // Turns so that forward looks at `point`, world up kept up; keeps its
    // rotation when the point is where it stands.
    void look_at(Vec3 point);
    // The rotation that would look at `point`: in full (world up kept up) or
    // in yaw only (upright, across the ground); the own rotation where there is
    // no direction to look in.
    Quat look_rotation_to(Vec3 point) const;
    Quat yaw_rotation_to(Vec3 point) const;
    // Turns part of the way to `target`: rotation = blend(rotation, target, fraction).
    void turn_towards(Quat target, float fraction, Blend blend = Blend::Linear);

    // Components.
    template <class T>
    T& add_component();
    Component& add_component(const ComponentType& type);
    template <class T>
    T* get_component() const;
    template <class T>
    std::vector<T*> get_components() const;
    template <class T>
    T* get_component_in_parents() const;  // this object first, then up the parents
    template <class T>
    T* get_component_in_children() const;  // this object first, then depth first
    Component* get_component(const ComponentType& type) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  private:
    friend class Scene;
    static constexpr std::uint32_t kNotMoved = 0xffffffffu;
    void mark_world_dirty();
    void queue_moved();
    void refresh_turn() const;
    void update_active_in_scene(bool parent_active);
    void set_active_in_scene(bool on);

    Scene* scene_;
    ObjectTable::Key key_{};
    std::uint64_t sequence_ = 0;
    std::size_t scene_slot_ = 0;  // index in the scene's object list
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool active_self_ = true;
    bool active_in_scene_ = false;
    bool created_ = false;  // creation calls made
    bool removing_ = false;
    bool in_scene_ = false;  // registered with the scene's lists
    bool indexed_ = false;   // in the scene's lookup index (active, not being removed)
    bool watch_moves_ = false;
    std::uint32_t moved_slot_ = kNotMoved;  // place in the scene's moved list

    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;

    Vec3 local_position_{0, 0, 0};
    Quat local_rotation_{1, 0, 0, 0};
    Vec3 local_scale_{1, 1, 1};
    mutable Mat4 world_{1.0f};
    mutable bool world_dirty_ = true;
    // The world rotation and scale, worked out from the parents' when asked.
    mutable bool turn_dirty_ = true;
    mutable Quat world_rotation_{1, 0, 0, 0};
    mutable Vec3 world_scale_{1, 1, 1};
    std::uint64_t world_version_ = 1;

    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* SceneObject::get_component() const {
    for (auto& c : components_)
        if (auto* t = component_as<T>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::get_components() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (auto* t = component_as<T>(c.get())) out.push_back(t);
    return out;
}

template <class T>
T* SceneObject::get_component_in_parents() const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (T* t = o->get_component<T>()) return t;
    return nullptr;
}

template <class T>
T* SceneObject::get_component_in_children() const {
    if (T* t = get_component<T>()) return t;
    for (SceneObject* c : children_)
        if (T* t = c->get_component_in_children<T>()) return t;
    return nullptr;
}

template <class T>
T& SceneObject::add_component() {
    return static_cast<T&>(add_component(component_type_of<T>()));
}

template <class T>
T* ComponentRef<T>::get() const {
    SceneObject* o = object_.get();
    return o ? o->get_component<T>() : nullptr;
}

}  // namespace engine

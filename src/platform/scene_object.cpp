/*
 * Keeps a scene object's transform, activity and index entries in step as it changes. Setters
 * store local values and mark the object and its descendants dirty; world values are worked out
 * again only when read, asking the parent first. Activity flows the other way, pushed down from
 * parent to children as soon as it changes. The scene hears of activity changes and added
 * components, and watched objects put themselves on its list of moved objects.
 */
#include "platform/scene_object.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/scene.h"

namespace engine {

SceneObject::SceneObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {
    key_ = scene.engine().objects().add(this);
}

// Leaves the moved list by swapping in the last entry, which must then learn its new slot:
// removing A from [A, B, C] gives [C, B] with C at slot 0. The identity check skips a slot that no
// longer holds this object.
SceneObject::~SceneObject() {
    if (moved_slot_ != kNotMoved) {
        std::vector<SceneObject*>& list = scene_->moved_;
        if (moved_slot_ < list.size() && list[moved_slot_] == this) {
            list[moved_slot_] = list.back();
            list[moved_slot_]->moved_slot_ = moved_slot_;
            list.pop_back();
        }
    }
    scene_->engine().objects().remove(key_);
}

void SceneObject::queue_moved() {
    // The size before the push is the slot the object is about to take. note_moved() makes sure it
    // is not queued already.
    moved_slot_ = static_cast<std::uint32_t>(scene_->moved_.size());
    scene_->moved_.push_back(this);
}

// A live object is re-filed under its new name or tag.
void SceneObject::set_name(std::string n) {
    // Must come before the assignment, because the entry is filed under the old name.
    if (indexed_) scene_->by_name_.erase(name_, this);
    name_ = std::move(n);
    if (indexed_) scene_->by_name_.insert(name_, this);
}

void SceneObject::set_tag(std::string t) {
    if (indexed_) scene_->by_tag_.erase(tag_, this);
    tag_ = std::move(t);
    if (indexed_) scene_->by_tag_.insert(tag_, this);
}

void SceneObject::set_layer(int layer) {
    const int was = layer_;
    // Compared after clamping, so asking for 40 on layer 31 is no change and queues nothing.
    layer_ = std::clamp(layer, 0, 31);
    if (layer_ != was) note_moved();
}

void SceneObject::set_active(bool on) {
    if (active_self_ == on) return;
    active_self_ = on;
    update_active_in_scene(parent_ ? parent_->active_in_scene_ : true);
}

// Visits the children even when this object's own state stays the same. The index loop reads the
// size anew each turn, so it holds no iterator that a change to the list during the calls could
// spoil.
void SceneObject::update_active_in_scene(bool parent_active) {
    bool now = parent_active && active_self_ && in_scene_;
    if (now != active_in_scene_) set_active_in_scene(now);
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->update_active_in_scene(now);
}

void SceneObject::set_active_in_scene(bool on) {
    // Set before the scene is told, so code run from the notification reads the new state.
    active_in_scene_ = on;
    scene_->object_activity_changed(*this, on);
}

SceneObject* SceneObject::child(std::string_view name) const {
    for (SceneObject* c : children_)
        if (c->name_ == name) return c;
    return nullptr;
}

SceneObject* SceneObject::root() {
    SceneObject* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

void SceneObject::set_parent(SceneObject* parent, bool keep_world) {
    if (parent == parent_ || parent == this) return;
    for (SceneObject* p = parent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    // Read before unlinking, since these come from the old parent's transform.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossy_scale();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (keep_world) {
        // Divides per axis: a world scale of 6 under a parent scale of 2 becomes a local 3. Where
        // the parent's scale is 0 the world value is kept, avoiding a division by zero.
        Vec3 ps = parent_ ? parent_->lossy_scale() : Vec3(1);
        local_scale_ = Vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                            ps.z != 0 ? ws.z / ps.z : ws.z);
        mark_world_dirty();
        set_pose(wp, wr);
    } else {
        mark_world_dirty();
    }
    update_active_in_scene(parent_ ? parent_->active_in_scene_ : true);
}

// Versions go up through the whole subtree even when it is dirty already, so anyone comparing
// versions sees each change. The rotation and scale have their own flag, because reading the
// matrix does not refresh them.
void SceneObject::mark_world_dirty() {
    ++world_version_;
    turn_dirty_ = true;
    note_moved();
    if (world_dirty_) {
        // Descendants of a dirty object are dirty already; only bump versions.
        for (SceneObject* c : children_) c->mark_world_dirty();
        return;
    }
    world_dirty_ = true;
    for (SceneObject* c : children_) c->mark_world_dirty();
}

void SceneObject::set_local_position(Vec3 p) {
    local_position_ = p;
    mark_world_dirty();
}
void SceneObject::set_local_rotation(Quat q) {
    local_rotation_ = glm::normalize(q);
    mark_world_dirty();
}
void SceneObject::set_local_scale(Vec3 s) {
    local_scale_ = s;
    mark_world_dirty();
}
void SceneObject::set_local_pose(Vec3 p, Quat q) {
    local_position_ = p;
    local_rotation_ = glm::normalize(q);
    mark_world_dirty();
}

const Mat4& SceneObject::world_matrix() const {
    if (world_dirty_) {
        Mat4 local = compose(local_position_, local_rotation_, local_scale_);
        // Refreshing the parent first keeps the rule that everything below a dirty object is dirty
        // too.
        world_ = parent_ ? parent_->world_matrix() * local : local;
        world_dirty_ = false;
    }
    return world_;
}

Vec3 SceneObject::position() const {
    return Vec3(world_matrix()[3]);
}

void SceneObject::refresh_turn() const {
    if (parent_) {
        world_rotation_ = glm::normalize(parent_->rotation() * local_rotation_);
        // Multiplied per axis without regard to rotation, so it only approximates the matrix when
        // a turned child sits under an uneven scale.
        world_scale_ = parent_->lossy_scale() * local_scale_;
    } else {
        world_rotation_ = local_rotation_;
        world_scale_ = local_scale_;
    }
    turn_dirty_ = false;
}

Quat SceneObject::rotation() const {
    if (turn_dirty_) refresh_turn();
    return world_rotation_;
}

Vec3 SceneObject::lossy_scale() const {
    if (turn_dirty_) refresh_turn();
    return world_scale_;
}

void SceneObject::set_position(Vec3 p) {
    if (parent_) {
        // Undoes the parent's transform: with an unturned parent at x = 10 and scale 2, world x =
        // 14 becomes local x = 2.
        Vec4 local = glm::inverse(parent_->world_matrix()) * Vec4(p, 1.0f);
        local_position_ = Vec3(local);
    } else {
        local_position_ = p;
    }
    mark_world_dirty();
}

void SceneObject::set_rotation(Quat q) {
    q = glm::normalize(q);
    // Chosen so that the parent's rotation times the local one gives `q` again.
    local_rotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * q) : q;
    mark_world_dirty();
}

void SceneObject::set_pose(Vec3 p, Quat q) {
    set_rotation(q);
    set_position(p);
}

void SceneObject::move_own(Vec3 local_offset) {
    set_position(position() + rotation() * local_offset);
}

void SceneObject::turn_own(Vec3 axis, float degrees) {
    set_local_rotation(local_rotation_ * angle_axis(degrees, axis));
}

void SceneObject::look_at(Vec3 point) {
    Vec3 d = point - position();
    if (glm::length(d) >= kMinDirection) set_rotation(look_rotation(d));
}

Quat SceneObject::look_rotation_to(Vec3 point) const {
    return look_towards(rotation(), point - position());
}

Quat SceneObject::yaw_rotation_to(Vec3 point) const {
    return yaw_towards(rotation(), point - position());
}

void SceneObject::turn_towards(Quat target, float fraction, Blend blend) {
    set_rotation(blend_towards(rotation(), target, fraction, blend));
}

Component& SceneObject::add_component(const ComponentType& type) {
    std::unique_ptr<Component> c = type.make();
    c->object_ = this;
    c->type_ = &type;
    c->type_index_ = type.index;
    c->index_ = static_cast<std::uint32_t>(components_.size());
    // Taken before the move empties `c`. It stays valid as the vector grows, since only the owning
    // pointers are moved.
    Component& ref = *c;
    components_.push_back(std::move(c));
    scene_->component_added(ref);
    return ref;
}

Component* SceneObject::get_component(const ComponentType& type) const {
    for (auto& c : components_)
        if (c->type_ == &type) return c.get();
    return nullptr;
}

}  // namespace engine

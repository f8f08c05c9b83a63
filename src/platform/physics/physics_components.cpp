// Rigid bodies and colliders as components, kept in step with the scene's
// PhysicsWorld: objects moved by code move their bodies before each step,
// bodies move their objects after it, and contacts reach both sides.
#include "platform/physics/physics_components.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <stdexcept>

#include "platform/content/content.h"
#include "platform/engine.h"
#include "platform/registry.h"
#include "platform/scene.h"
#include "platform/scene_object.h"

namespace engine {

namespace {

// Starts with no pairs and switches on those whose bit is set: collides_with[2] = 0b1001 lets
// layer 2 meet layers 0 and 3.
LayerMatrix layers_from(const ProjectSettings& p) {
    LayerMatrix m = LayerMatrix::none();
    for (int i = 0; i < kLayerCount; ++i)
        for (int j = 0; j < kLayerCount; ++j)
            if ((p.collides_with[std::size_t(i)] >> j) & 1u) m.set(i, j, true);
    return m;
}

// Compares axis by axis. A NaN fails the comparison and so counts as moved.
bool near(Vec3 a, Vec3 b) {
    return glm::all(glm::lessThanEqual(glm::abs(a - b), Vec3(1e-6f)));
}
// q and -q are the same rotation, so a dot product of -1 is as near as one of 1.
bool near(Quat a, Quat b) {
    return std::abs(std::abs(glm::dot(a, b)) - 1.0f) < 1e-7f;
}

Scene::ContactKind kind_of(ContactEvent::Kind k) {
    switch (k) {
        case ContactEvent::Kind::TriggerBegin:
            return Scene::ContactKind::TriggerBegin;
        case ContactEvent::Kind::TriggerStay:
            return Scene::ContactKind::TriggerStay;
        case ContactEvent::Kind::TriggerEnd:
            return Scene::ContactKind::TriggerEnd;
        case ContactEvent::Kind::CollisionBegin:
            break;
    }
    return Scene::ContactKind::CollisionBegin;
}

// Removes in constant time by moving the last item into the gap, so the order is not kept: taking
// B out of A, B, C, D leaves A, D, C with D's slot now 1. Each item stores its own index, and the
// check against the list makes removing an item that is not in it do nothing.
template <class T>
void swap_remove(std::vector<T*>& list, T* item, std::size_t T::*slot) {
    std::size_t i = item->*slot;
    if (i >= list.size() || list[i] != item) return;
    list[i] = list.back();
    list[i]->*slot = i;
    list.pop_back();
}

}  // namespace

// ---------------------------------------------------------------- system

PhysicsSystem::PhysicsSystem(Scene& scene) : scene_(scene) {
    const ProjectSettings& p = scene.engine().content().project();
    world_ = std::make_unique<PhysicsWorld>(layers_from(p), p.gravity);
}

PhysicsSystem::~PhysicsSystem() {
    // Components outlive the system only while a scene is torn down; they
    // must not reach a world that is gone.
    for (auto& [id, c] : colliders_) {
        // With the id cleared, a later teardown returns at once, and so does RigidBody::on_disable
        // for the bodies below.
        c->id_ = {};
        c->body_ = nullptr;
    }
    for (RigidBody* b : bodies_) {
        b->id_ = {};
        b->attached_.clear();
    }
}

// Ids are counted up and not handed out again, so an event or hit that carries an old id finds no
// collider rather than a different one. Collider::build reads 0 as "not registered yet".
std::uint64_t PhysicsSystem::add(Collider* c) {
    std::uint64_t id = next_id_++;
    colliders_[id] = c;
    return id;
}

// Called when the component is destroyed, not on teardown, so a collider that is rebuilt or
// switched off and on keeps its user id.
void PhysicsSystem::remove(Collider* c) {
    colliders_.erase(c->user_id_);
}

void PhysicsSystem::add(RigidBody* b) {
    b->slot_ = bodies_.size();
    bodies_.push_back(b);
}

void PhysicsSystem::remove(RigidBody* b) {
    swap_remove(bodies_, b, &RigidBody::slot_);
}

// The built list holds just the colliders that exist in the world, while colliders_ also keeps
// registered ones that are switched off or were refused.
void PhysicsSystem::built(Collider* c) {
    c->slot_ = built_.size();
    built_.push_back(c);
}

void PhysicsSystem::unbuilt(Collider* c) {
    swap_remove(built_, c, &Collider::slot_);
}

Collider* PhysicsSystem::collider_by_id(std::uint64_t user_id) const {
    auto it = colliders_.find(user_id);
    return it == colliders_.end() ? nullptr : it->second;
}

// The handle is checked as well as the id, so a hit kept from earlier gives null once its object
// or collider is gone.
Collider* PhysicsSystem::collider_of(const RaycastHit& hit) const {
    Collider* c = collider_by_id(hit.collider_id);
    return c && hit.object.get() == &c->object() ? c : nullptr;
}

// The order matters: objects moved by code reach the world before it steps, and handlers run last
// so that they see the poses after the step. The time they take is not part of last_step_ms_.
void PhysicsSystem::physics_step(float dt) {
    auto t0 = std::chrono::steady_clock::now();
    sync_into_world();
    world_->step(dt);
    write_back_bodies();
    last_step_ms_ =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    deliver_events();
}

void PhysicsSystem::sync_into_world() {
    // Only objects that moved since the last sync (or changed layer) are
    // looked at: the scene lists those carrying bodies and colliders.
    std::vector<SceneObject*>& moved = scene_.moved_objects();
    if (moved.empty()) return;
    // Swapping reuses the memory of both lists, and objects noted as moved from here on go into
    // the scene's list for the next sync.
    moved_.swap(moved);
    moved.clear();
    sync_bodies_.clear();
    sync_colliders_.clear();
    for (SceneObject* o : moved_) {
        o->moved_taken();
        for (auto& comp : o->components()) {
            if (auto* b = component_as<RigidBody>(comp.get())) {
                if (b->id_) sync_bodies_.push_back(b);
            } else if (auto* c = component_as<Collider>(comp.get())) {
                if (c->id_) sync_colliders_.push_back(c);
            }
        }
    }
    moved_.clear();
    // In the order of the system's lists, as a walk over all of them would go.
    std::sort(sync_bodies_.begin(), sync_bodies_.end(),
              [](const RigidBody* a, const RigidBody* b) { return a->slot_ < b->slot_; });
    std::sort(sync_colliders_.begin(), sync_colliders_.end(),
              [](const Collider* a, const Collider* b) { return a->slot_ < b->slot_; });
    // Bodies first: attached colliders' places are relative to them.
    for (RigidBody* b : sync_bodies_) {
        SceneObject& o = b->object();
        // An object whose version was recorded by write_back_bodies has not been moved by code
        // since, so its body is left alone.
        if (!b->id_ || o.world_version() == b->synced_version_) continue;
        b->synced_version_ = o.world_version();
        if (b->is_kinematic)
            world_->set_kinematic_target(b->id_, o.position(), o.rotation());
        else
            world_->set_pose(b->id_, o.position(), o.rotation());
        // Lets the next write-back read the pose again even if the body was asleep before the
        // move.
        b->asleep_ = false;
    }
    for (Collider* c : sync_colliders_) {
        if (!c->id_) continue;  // taken down by an earlier one's rebuild
        // The layer is compared separately, so a layer change is caught even when the version is
        // the same.
        if (c->object().world_version() != c->synced_version_ ||
            c->object().layer() != c->built_layer_)
            c->sync();
    }
}

void PhysicsSystem::write_back_bodies() {
    for (RigidBody* b : bodies_) {
        // Code drives kinematic bodies through their objects, so there is nothing to copy back.
        if (b->is_kinematic) continue;
        const bool asleep = world_->is_sleeping(b->id_);
        // The step in which a body falls asleep is still written, because asleep_ is false until
        // then; only later steps are skipped. Code here that moves or pushes a body therefore has
        // to reset asleep_, or its object could stay behind.
        if (asleep && b->asleep_) continue;  // it has not moved since the last write-back
        b->asleep_ = asleep;
        SceneObject& o = b->object();
        o.set_pose(world_->position(b->id_), world_->rotation(b->id_));
        // Recorded, so the next sync does not move the body back where it is.
        b->synced_version_ = o.world_version();
        // Colliders on child objects moved along with the body, so their places relative to it are
        // the same and the next sync need not look at them.
        for (Collider* c : b->attached_) c->synced_version_ = c->object().world_version();
    }
}

void PhysicsSystem::deliver(Scene::ContactKind kind, const Collider& self, const Collider& other) {
    SceneObject& target = self.object();
    // Goes through the stored handle and not body_, which teardown clears. It is null for a
    // collider without a body.
    SceneObject* body = self.body_object_.get();
    scene_.deliver_contact(kind, target, body, other.object());
}

void PhysicsSystem::deliver_events() {
    events_ = world_->events();  // handlers may change the world while we deliver
    for (const ContactEvent& e : events_) {
        Collider* a = collider_by_id(e.a);
        Collider* b = collider_by_id(e.b);
        // The key keeps the order in which the event names the two, so begin, stay and end of one
        // pair have to name them the same way round.
        const auto key = std::make_pair(e.a, e.b);
        switch (e.kind) {
            case ContactEvent::Kind::TriggerBegin:
                // Inside the switch, continue skips the whole event, while break goes on to the
                // delivery below.
                if (!a || !b) continue;
                open_triggers_.insert(key);
                break;
            case ContactEvent::Kind::TriggerStay:
                // A pair that before_removals has already ended is no longer open, so a stay that
                // still arrives for it is dropped.
                if (!a || !b || !open_triggers_.count(key)) continue;
                break;
            case ContactEvent::Kind::TriggerEnd:
                // Pairs ended at a removal were told then.
                if (open_triggers_.erase(key) == 0 || !a || !b) continue;
                break;
            case ContactEvent::Kind::CollisionBegin:
                if (!a || !b) continue;
                break;
        }
        const Scene::ContactKind kind = kind_of(e.kind);
        deliver(kind, *a, *b);
        deliver(kind, *b, *a);
    }
}

void PhysicsSystem::before_removals() {
    // A handler told of an end may remove more objects: go round until no
    // open pair touches a removed object.
    for (int round = 0; round < 8 && !open_triggers_.empty(); ++round) {
        std::vector<std::pair<std::uint64_t, std::uint64_t>> ending;
        for (auto it = open_triggers_.begin(); it != open_triggers_.end();) {
            Collider* a = collider_by_id(it->first);
            Collider* b = collider_by_id(it->second);
            // One side is no longer registered, so the pair is dropped without telling anyone.
            if (!a || !b) {
                it = open_triggers_.erase(it);
                continue;
            }
            if (a->object().removing() || b->object().removing()) {
                // Pairs are gathered and taken out of the set before any handler runs, since a
                // handler may change the scene. That also keeps a later TriggerEnd event from
                // telling the same end twice.
                ending.push_back(*it);
                it = open_triggers_.erase(it);
                continue;
            }
            ++it;
        }
        if (ending.empty()) return;
        for (auto& [ia, ib] : ending) {
            // Looked up again by id, because a handler for an earlier pair may have led to a
            // collider being unregistered.
            Collider* a = collider_by_id(ia);
            Collider* b = collider_by_id(ib);
            if (!a || !b) continue;
            deliver(Scene::ContactKind::TriggerEnd, *a, *b);
            deliver(Scene::ContactKind::TriggerEnd, *b, *a);
        }
    }
}

std::optional<RaycastHit> PhysicsSystem::ray_cast(Vec3 origin, Vec3 direction, float max_distance,
                                                  LayerMask mask, bool hit_triggers) {
    sync_into_world();  // queries see objects where code has put them
    auto hit = world_->ray_cast(origin, direction, max_distance, mask.bits, hit_triggers);
    if (!hit) return std::nullopt;
    Collider* c = collider_by_id(hit->user_id);
    // A hit on a collider whose component is gone counts as a miss; the ray is not cast on past
    // it.
    if (!c) return std::nullopt;
    return RaycastHit{c->object().handle(), c->user_id(), hit->point, hit->normal, hit->distance};
}

// Syncs first for the same reason as ray_cast. The result holds plain pointers, good only while
// those components exist.
std::vector<Collider*> PhysicsSystem::overlap_sphere(Vec3 centre, float radius, LayerMask mask,
                                                     bool hit_triggers) {
    sync_into_world();
    std::vector<Collider*> out;
    for (std::uint64_t id : world_->overlap_sphere(centre, radius, mask.bits, hit_triggers))
        if (Collider* c = collider_by_id(id)) out.push_back(c);
    return out;
}

// ---------------------------------------------------------------- bodies

void RigidBody::describe(Fields<RigidBody>& f) {
    f.field("mass", &RigidBody::mass)
        .field("drag", &RigidBody::drag)
        .field("angular_drag", &RigidBody::angular_drag)
        .field("use_gravity", &RigidBody::use_gravity)
        .field("is_kinematic", &RigidBody::is_kinematic)
        .field("freeze_position_x", &RigidBody::freeze_position_x)
        .field("freeze_position_y", &RigidBody::freeze_position_y)
        .field("freeze_position_z", &RigidBody::freeze_position_z)
        .field("freeze_rotation_x", &RigidBody::freeze_rotation_x)
        .field("freeze_rotation_y", &RigidBody::freeze_rotation_y)
        .field("freeze_rotation_z", &RigidBody::freeze_rotation_z);
}

// Null while no body is built. The setters below then change just the fields, which ensure_body
// hands over when it builds the body, and the getters answer zero or false.
PhysicsWorld* RigidBody::world() const {
    if (!id_) return nullptr;
    PhysicsSystem* sys = scene().find_system<PhysicsSystem>();
    return sys ? &sys->world() : nullptr;
}

// Called by on_enable and by Collider::build, whichever comes first; the second call finds id_ set
// and does nothing. A collider that is enabled before its body thus still finds one to attach to.
void RigidBody::ensure_body() {
    if (id_) return;
    PhysicsSystem& sys = scene().system<PhysicsSystem>();
    BodyDesc d;
    d.position = object().position();
    d.rotation = object().rotation();
    d.mass = mass;
    d.linear_drag = drag;
    d.angular_drag = angular_drag;
    d.use_gravity = use_gravity;
    d.kinematic = is_kinematic;
    d.freeze_position = {freeze_position_x, freeze_position_y, freeze_position_z};
    d.freeze_rotation = {freeze_rotation_x, freeze_rotation_y, freeze_rotation_z};
    id_ = sys.world().create_body(d);
    // The body was just created at this pose, so recording the version spares the next sync from
    // setting it again.
    synced_version_ = object().world_version();
    asleep_ = false;
    sys.add(this);
    object().watch_moves();
}

void RigidBody::on_enable() {
    ensure_body();
    // Colliders below that were built before this body came on (static, or
    // part of a body higher up) now belong to it.
    std::vector<SceneObject*> stack{&object()};
    // Walks this object and everything below it. Since find_body gives the nearest live body,
    // colliders under another live body further down stay with that one, and those that already
    // belong to this body are skipped.
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        for (auto& comp : o->components())
            if (auto* c = component_as<Collider>(comp.get());
                c && c->id_ && c->body_ != this && c->find_body() == this) {
                c->teardown();
                c->build();
            }
        for (SceneObject* child : o->children()) stack.push_back(child);
    }
}

void RigidBody::on_disable() {
    if (!id_) return;
    // Switched off, deactivated or removed, a body no longer counts as live;
    // it still does only when the whole scene is being torn down, and then its
    // colliders are not rebuilt.
    const bool scene_ending = is_live();
    PhysicsSystem* sys = scene().find_system<PhysicsSystem>();
    // The list is taken over before the loop because destroying the body also destroys its
    // colliders in the world. Their ids are then cleared by hand: teardown would destroy them a
    // second time, and build returns early while an id is set.
    std::vector<Collider*> colliders = std::move(attached_);
    attached_.clear();
    if (sys) {
        sys->world().destroy_body(id_);  // its colliders go with it
        sys->remove(this);
    }
    id_ = {};
    for (Collider* c : colliders) {
        if (sys) sys->unbuilt(c);
        c->id_ = {};
        c->body_ = nullptr;
        // Still in the scene: static now, or part of a body higher up.
        if (!scene_ending && c->is_live()) c->build();
    }
}

Vec3 RigidBody::velocity() const {
    PhysicsWorld* w = world();
    return w ? w->velocity(id_) : Vec3(0);
}
void RigidBody::set_velocity(Vec3 v) {
    if (PhysicsWorld* w = world()) w->set_velocity(id_, v);
}
Vec3 RigidBody::angular_velocity() const {
    PhysicsWorld* w = world();
    return w ? w->angular_velocity(id_) : Vec3(0);
}
void RigidBody::set_angular_velocity(Vec3 v) {
    if (PhysicsWorld* w = world()) w->set_angular_velocity(id_, v);
}
void RigidBody::set_mass(float m) {
    // The field is stored first, so the value is kept for the next time a body is built, even if
    // there is none now.
    mass = m;
    if (PhysicsWorld* w = world()) w->set_mass(id_, m);
}
void RigidBody::set_use_gravity(bool on) {
    use_gravity = on;
    if (PhysicsWorld* w = world()) w->set_use_gravity(id_, on);
}
void RigidBody::set_kinematic(bool on) {
    is_kinematic = on;
    if (PhysicsWorld* w = world()) {
        w->set_kinematic(id_, on);
        // A body turning dynamic starts from where its object is.
        synced_version_ = 0;
        // The sync looks only at objects on the moved list, so resetting the version would not be
        // noticed without this. Version 0 stands for "not synced", which makes the sync push the
        // pose although the object has not moved.
        object().note_moved();
        asleep_ = false;
    }
}
void RigidBody::set_drag(float linear, float angular) {
    drag = linear;
    angular_drag = angular;
    if (PhysicsWorld* w = world()) w->set_drag(id_, linear, angular);
}
void RigidBody::set_freeze(AxisFreeze position, AxisFreeze rotation) {
    freeze_position_x = position.x;
    freeze_position_y = position.y;
    freeze_position_z = position.z;
    freeze_rotation_x = rotation.x;
    freeze_rotation_y = rotation.y;
    freeze_rotation_z = rotation.z;
    if (PhysicsWorld* w = world()) w->set_freeze(id_, position, rotation);
}
void RigidBody::add_force(Vec3 force, ForceMode mode) {
    if (PhysicsWorld* w = world()) {
        w->add_force(id_, force, mode);
        // A force may set a sleeping body moving, so the write-back must look at it again.
        asleep_ = false;
    }
}
void RigidBody::add_relative_force(Vec3 local_force, ForceMode mode) {
    // The object's rotation, which code may have turned earlier in this step
    // and which the body takes on before the world steps.
    add_force(object().rotation() * local_force, mode);
}
void RigidBody::add_explosion_force(float strength, Vec3 centre, float radius,
                                    float upwards_modifier, ForceMode mode) {
    if (PhysicsWorld* w = world()) {
        w->add_explosion_force(id_, strength, centre, radius, upwards_modifier, mode);
        asleep_ = false;
    }
}
bool RigidBody::sleeping() const {
    PhysicsWorld* w = world();
    return w && w->is_sleeping(id_);
}
void RigidBody::wake_up() {
    if (PhysicsWorld* w = world()) {
        w->wake_up(id_);
        asleep_ = false;
    }
}

// ---------------------------------------------------------------- colliders

RigidBody* Collider::attached_body() const {
    // Before the collider is built, or after its teardown, this searches for the body it would
    // join.
    return body_ ? body_ : find_body();
}

// Starts at the collider's own object and goes up through its parents; the first live body wins,
// so the nearest one counts.
RigidBody* Collider::find_body() const {
    for (const SceneObject* o = &object(); o; o = o->parent())
        for (auto& comp : o->components())
            if (auto* b = component_as<RigidBody>(comp.get()); b && b->is_live()) return b;
    return nullptr;
}

void Collider::placement(const RigidBody* body, Vec3& position, Quat& rotation) const {
    const SceneObject& o = object();
    const Quat r = o.rotation();
    // The offset is scaled and turned into world space here, so the place worked out for a body
    // below must not be scaled again.
    const Vec3 p = o.position() + r * ((center + shape_offset()) * o.lossy_scale());
    if (!body) {
        position = p;
        rotation = r;
        return;
    }
    const SceneObject& bo = body->object();
    const Quat inv = glm::inverse(bo.rotation());
    // Gives the place as seen from the body: with the body at (10, 0, 0) and unturned, a collider
    // at (12, 1, 0) is placed at (2, 1, 0).
    position = inv * (p - bo.position());
    rotation = glm::normalize(inv * r);
}

void Collider::build() {
    if (id_) return;
    PhysicsSystem& sys = scene().system<PhysicsSystem>();
    if (user_id_ == 0) user_id_ = sys.add(this);
    RigidBody* body = find_body();
    // The body has to exist first, as its id goes into the description.
    if (body) body->ensure_body();
    ColliderDesc d = shape();
    d.user_id = user_id_;
    d.layer = object().layer();
    d.is_trigger = is_trigger;
    d.scale = object().lossy_scale();
    d.body = body ? body->id_ : BodyId{};
    placement(body, d.position, d.rotation);
    try {
        id_ = sys.world().create_collider(d);
    } catch (const std::invalid_argument& e) {
        // Content with a shape Bullet cannot take: the object goes on without it.
        if (!warned_)
            engine().warn(type().name + " on \"" + object().name() + "\": " + e.what() +
                          "; the collider is left out");
        warned_ = true;
        // The id stays empty and the collider is in neither the built list nor a body's list, so
        // syncs pass it over. Enabling it again tries once more, but warns no second time.
        return;
    }
    body_ = body;
    body_object_ = body ? body->object().handle() : ObjectHandle{};
    if (body) body->attached_.push_back(this);
    // These built and placed values are what sync compares with to choose between a rebuild, a
    // move and nothing.
    built_layer_ = d.layer;
    built_scale_ = d.scale;
    placed_position_ = d.position;
    placed_rotation_ = d.rotation;
    synced_version_ = object().world_version();
    sys.built(this);
    object().watch_moves();
}

// Takes the collider out of the world and out of its body's list, but leaves its user id
// registered so that build can bring it back under the same one.
void Collider::teardown() {
    if (!id_) return;
    if (PhysicsSystem* sys = scene().find_system<PhysicsSystem>()) {
        sys->world().destroy_collider(id_);
        sys->unbuilt(this);
    }
    if (body_) {
        auto& list = body_->attached_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    // body_object_ stays: the end of an open pair still reaches the body's object.
    id_ = {};
    body_ = nullptr;
}

void Collider::sync() {
    synced_version_ = object().world_version();
    const Vec3 scale = object().lossy_scale();
    if (object().layer() != built_layer_ || !near(scale, built_scale_) || find_body() != body_) {
        // Shape sizes and filter groups are fixed at creation, and so is the
        // body it belongs to (an object moved under another parent may change
        // that): build anew. The user id stays, so open pairs carry on.
        teardown();
        build();
        return;
    }
    Vec3 p;
    Quat r;
    placement(body_, p, r);
    // When a body and its child move together, the child's place relative to the body is
    // unchanged. Stopping here avoids rebuilding the body's shape for nothing.
    if (near(p, placed_position_) && near(r, placed_rotation_)) return;
    placed_position_ = p;
    placed_rotation_ = r;
    scene().system<PhysicsSystem>().world().set_collider_pose(id_, p, r);
}

void Collider::set_trigger(bool on) {
    is_trigger = on;
    if (!id_) return;
    if (PhysicsSystem* sys = scene().find_system<PhysicsSystem>())
        sys->world().set_trigger(id_, on);
}

void Collider::on_enable() {
    build();
}
void Collider::on_disable() {
    teardown();
}
// The teardown does nothing if the collider was already disabled. Only here is the user id given
// up, after which events that name it find no collider.
void Collider::on_destroy() {
    teardown();
    if (PhysicsSystem* sys = scene().find_system<PhysicsSystem>()) sys->remove(this);
}

template <class T>
void describe_collider(Fields<T>& f) {
    // The members are declared in Collider, so &T::center is a pointer to a member of Collider and
    // not of T. Naming the value type lets it convert to T's, where deduction would fail.
    f.template field<bool>("is_trigger", &T::is_trigger).template field<Vec3>("center", &T::center);
}

void BoxCollider::describe(Fields<BoxCollider>& f) {
    describe_collider(f);
    f.field("size", &BoxCollider::size);
}

ColliderDesc BoxCollider::shape() const {
    ColliderDesc d;
    d.kind = ColliderDesc::Kind::Box;
    // The size is the full edge length: (2, 1, 4) gives half extents of (1, 0.5, 2). The object's
    // scale is applied later, in build_shape.
    d.box.half_extents = size * 0.5f;
    return d;
}

void SphereCollider::describe(Fields<SphereCollider>& f) {
    describe_collider(f);
    f.field("radius", &SphereCollider::radius);
}

ColliderDesc SphereCollider::shape() const {
    ColliderDesc d;
    d.kind = ColliderDesc::Kind::Sphere;
    d.sphere.radius = radius;
    return d;
}

void CapsuleCollider::describe(Fields<CapsuleCollider>& f) {
    describe_collider(f);
    f.field("radius", &CapsuleCollider::radius).field("height", &CapsuleCollider::height);
}

ColliderDesc CapsuleCollider::shape() const {
    ColliderDesc d;
    d.kind = ColliderDesc::Kind::Capsule;
    d.capsule.radius = radius;
    // A height below the diameter is raised to it, so radius 0.5 and height 0.3 give 1, a plain
    // sphere. build_shape limits it again, because the scale may change radius and height by
    // different amounts.
    d.capsule.height = std::max(height, 2.0f * radius);
    return d;
}

void TerrainCollider::describe(Fields<TerrainCollider>& f) {
    describe_collider(f);
    f.field("size", &TerrainCollider::size)
        .field("resolution", &TerrainCollider::resolution)
        .field("hills", &TerrainCollider::hills)
        .field("hill_length", &TerrainCollider::hill_length)
        .field("seed", &TerrainCollider::seed);
}

// Takes x and z from the middle of the terrain, before the object's scale. Each of the two waves
// lies between -1 and 1, so their sum times half of hills stays within plus or minus hills. With
// no hills or no positive wave length the ground is flat.
float TerrainCollider::height_at(float x, float z) const {
    if (hills == 0.0f || !(hill_length > 0.0f)) return 0.0f;
    // Two crossed waves with phases from the seed: gentle, repeatable hills.
    std::uint32_t h = static_cast<std::uint32_t>(seed) * 2654435761u;
    // Gives a phase from 0 to 6.282, just under a full turn. The second phase uses the higher bits
    // of the same number so that the two differ.
    const float p1 = float(h % 6283u) * 0.001f;
    const float p2 = float((h >> 13) % 6283u) * 0.001f;
    // Makes one wave along x as long as hill_length. The factors 0.83 and 0.61 stretch the other
    // waves so that the hills do not repeat in a plain square grid.
    const float k = 6.2831853f / hill_length;
    return hills * 0.5f *
           (std::sin(k * x + p1) * std::cos(k * 0.83f * z + p2) +
            std::sin(k * 0.61f * (x + z) + p2));
}

// A height field has its origin at its corner sample, so this shift puts the object in the middle:
// size 100 starts at (-50, 0, -50).
Vec3 TerrainCollider::shape_offset() const {
    return Vec3(-0.5f * size, 0.0f, -0.5f * size);
}

void TerrainCollider::on_create() {
    // Only warns and leaves the fields as they are; height_grid applies the same limits itself
    // each time it runs.
    if (resolution < 1 || resolution > 1024 || !(size > 0.01f))
        engine().warn("TerrainCollider on \"" + object().name() +
                      "\": resolution must be 1..1024 and size above 0.01; using " +
                      std::to_string(std::clamp<int>(resolution, 1, 1024)) + " and " +
                      std::to_string(std::max(size, 0.01f)));
}

HeightFieldShape TerrainCollider::height_grid() const {
    HeightFieldShape g;
    // The resolution counts cells, which need one sample more per side: resolution 4 with size 8
    // gives 5 x 5 samples, 2 apart, from -4 to 4.
    const int n = std::clamp<int>(resolution, 1, 1024) + 1;
    const float s = std::max(size, 0.01f);
    const float spacing = s / float(n - 1);
    g.rows = n;
    g.columns = n;
    g.spacing = {spacing, spacing};
    g.heights.resize(std::size_t(n) * std::size_t(n));
    // Row by row, with rows along z and columns along x, which is the layout build_shape passes to
    // Bullet. Another order would swap the axes of the hills.
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c)
            g.heights[std::size_t(r * n + c)] =
                height_at(float(c) * spacing - 0.5f * s, float(r) * spacing - 0.5f * s);
    return g;
}

ColliderDesc TerrainCollider::shape() const {
    ColliderDesc d;
    d.kind = ColliderDesc::Kind::HeightField;
    d.height_field = height_grid();
    return d;
}

void register_physics_components(ComponentRegistry& r) {
    r.add<RigidBody>();
    r.add<BoxCollider>();
    r.add<SphereCollider>();
    r.add<CapsuleCollider>();
    r.add<TerrainCollider>();
}

}  // namespace engine

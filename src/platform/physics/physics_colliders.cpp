// Colliders: building their Bullet shapes from the descriptions, putting them
// in the world (an object of their own or part of their body's shape), and
// switching, re-layering, moving and destroying them.
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/physics/physics_world_impl.h"

namespace engine {

using namespace physics_detail;

namespace {

// Throws std::invalid_argument; Collider::build catches it, warns and goes on without the
// collider.
[[noreturn]] void bad_collider(std::uint64_t user_id, const std::string& what) {
    throw std::invalid_argument("physics collider " + std::to_string(user_id) + ": " + what);
}

}  // namespace

// ---------------------------------------------------------------- internals

void PhysicsWorld::Impl::build_shape(ColliderRecord& c, const ColliderDesc& d) {
    // Throws on bad input, so create_collider calls this before it takes an id or lists the
    // record: a refused description leaves the world as it was. The sign of the scale is dropped
    // here, because a size cannot be negative.
    const Vec3 s = glm::abs(d.scale);
    if (!finite(d.scale) || s.x <= 0 || s.y <= 0 || s.z <= 0)
        bad_collider(d.user_id, "scale must be finite and non-zero");
    using K = ColliderDesc::Kind;
    switch (d.kind) {
        case K::Box: {
            Vec3 h = d.box.half_extents * s;
            if (!finite(h) || h.x <= 0 || h.y <= 0 || h.z <= 0)
                bad_collider(d.user_id, "box half extents must be positive");
            // Half extents of (0.02, 1, 1) get a margin of 0.01; from 0.08 up on the thinnest axis
            // it stays at 0.04.
            auto box = std::make_unique<btBoxShape>(to_bt(h));
            // Bullet keeps the margin inside the box; thin boxes need a thin one.
            box->setMargin(std::min(0.04f, 0.5f * std::min({h.x, h.y, h.z})));
            c.half_extents = h;
            c.shape = std::move(box);
            break;
        }
        case K::Sphere: {
            // A sphere cannot be stretched, so the largest axis counts: radius 0.5 at scale (1, 2,
            // 3) becomes 1.5.
            float r = d.sphere.radius * std::max({s.x, s.y, s.z});
            if (!std::isfinite(r) || r <= 0)
                bad_collider(d.user_id, "sphere radius must be positive");
            c.radius = r;
            c.shape = std::make_unique<btSphereShape>(r);
            break;
        }
        case K::Capsule: {
            float r = d.capsule.radius * std::max(s.x, s.z);
            float h = d.capsule.height * s.y;
            if (!std::isfinite(r) || r <= 0 || !std::isfinite(h) || h < 0)
                bad_collider(d.user_id, "capsule radius must be positive and height not negative");
            c.radius = r;
            // The described height includes both round ends, while Bullet wants only the straight
            // part between them. Radius 0.5 and height 2 give a half segment of 0.5 and a Bullet
            // height of 1; a height below the diameter is cut to 0, which leaves a sphere.
            c.half_segment = std::max(0.0f, 0.5f * h - r);
            c.shape = std::make_unique<btCapsuleShape>(r, 2 * c.half_segment);
            break;
        }
        case K::Mesh: {
            if (d.body) bad_collider(d.user_id, "a triangle mesh collider must be static");
            const auto& m = d.mesh;
            if (m.indices.empty() || m.indices.size() % 3 != 0)
                bad_collider(d.user_id, "mesh needs a multiple of 3 indices, at least 3");
            c.mesh = std::make_unique<btTriangleMesh>();
            for (std::size_t i = 0; i < m.indices.size(); i += 3) {
                btVector3 v[3];
                for (int k = 0; k < 3; ++k) {
                    std::uint32_t index = m.indices[i + std::size_t(k)];
                    if (index >= m.vertices.size())
                        bad_collider(d.user_id, "mesh index " + std::to_string(index) +
                                                    " out of range at position " +
                                                    std::to_string(i + std::size_t(k)));
                    // The signed scale is used here, unlike for the other shapes, so a mirrored
                    // object gets a mirrored mesh: (1, 2, 3) at scale (-1, 1, 1) lands at (-1, 2,
                    // 3).
                    Vec3 p = m.vertices[index] * d.scale;
                    if (!finite(p)) bad_collider(d.user_id, "mesh vertex not finite");
                    v[k] = to_bt(p);
                }
                c.mesh->addTriangle(v[0], v[1], v[2], false);
            }
            // The shape reads its triangles through this pointer, so the record owns the mesh too
            // and must keep it as long as the shape.
            c.shape = std::make_unique<btBvhTriangleMeshShape>(c.mesh.get(), true);
            break;
        }
        case K::HeightField: {
            if (d.body) bad_collider(d.user_id, "a height field collider must be static");
            const auto& h = d.height_field;
            if (h.rows < 2 || h.columns < 2 ||
                h.heights.size() != std::size_t(h.rows) * std::size_t(h.columns))
                bad_collider(d.user_id,
                             "height field needs rows, columns >= 2 and rows * columns heights");
            // Written as a negated comparison so that NaN is refused as well.
            if (!(h.spacing.x > 0) || !(h.spacing.y > 0))
                bad_collider(d.user_id, "height field spacing must be positive");
            // Bullet does not copy the samples: the shape below points into c.heights, which must
            // not be resized or freed while the shape exists.
            c.heights = h.heights;
            float lo = c.heights[0], hi = c.heights[0];
            for (float v : c.heights) {
                if (!std::isfinite(v)) bad_collider(d.user_id, "height field value not finite");
                lo = std::min(lo, v);
                hi = std::max(hi, v);
            }
            auto field = std::make_unique<btHeightfieldTerrainShape>(
                h.columns, h.rows, c.heights.data(), lo, hi, 1, false);
            // Columns run along x and rows along z, one unit apart until this scaling spreads
            // them. With 3 columns 2 apart, heights from 0 to 4 and scale 1, the offset below
            // becomes 2 in x and 2 in y.
            Vec3 scaling{h.spacing.x * s.x, s.y, h.spacing.y * s.z};
            field->setLocalScaling(to_bt(scaling));
            // Bullet centres the field on its bounds; our origin is sample (0, 0) at height 0.
            c.offset.setOrigin(btVector3(0.5f * float(h.columns - 1) * scaling.x,
                                         0.5f * (lo + hi) * scaling.y,
                                         0.5f * float(h.rows - 1) * scaling.z));
            c.shape = std::move(field);
            break;
        }
    }
    // The raw pointer holds because the records sit in unique_ptrs: erase_collider moves the list
    // entries, not the records themselves.
    c.shape->setUserPointer(&c);
}

// Does nothing for a collider that is disabled or already in the world. The Bullet object is made
// once and kept by remove_own_object, so shape, flags and pose are set afresh on each call.
void PhysicsWorld::Impl::add_own_object(ColliderRecord& c) {
    if (c.in_world || !c.enabled) return;
    if (!c.object) {
        c.object = std::make_unique<btCollisionObject>();
        c.object->setUserIndex(kObjectCollider);
        c.object->setUserPointer(&c);
    }
    c.object->setCollisionShape(c.shape.get());
    // A collider that belongs to a body travels with it and so is kinematic and kept from
    // sleeping; one without a body is static.
    int flags =
        c.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    // Contacts are still found for a trigger, but they push nothing.
    if (c.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    c.object->setCollisionFlags(flags);
    c.object->setWorldTransform(world_pose(c) * c.offset);
    c.object->forceActivationState(c.body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    // Comes after the pose is set, since Bullet works out the broadphase bounds from it on adding.
    world.addCollisionObject(c.object.get(), int(c.group()), int(layers.mask(c.layer)));
    c.in_world = true;
    added_to_broadphase(c.body == nullptr);
}

void PhysicsWorld::Impl::remove_own_object(ColliderRecord& c) {
    if (!c.in_world) return;
    world.removeCollisionObject(c.object.get());
    c.in_world = false;
}

// Puts the collider where its current settings say: own object or part
// of its body's shape, in the world or not.
void PhysicsWorld::Impl::place(ColliderRecord& c) {
    // Waking comes first because it needs the bounds of the object that is still in the world. The
    // body is rebuilt whichever way own_object() answers, as a changed setting may have taken the
    // collider out of the body's shape or put it in.
    wake_around(c);
    remove_own_object(c);
    if (c.own_object()) add_own_object(c);
    if (c.body) rebuild(*c.body);
}

// Bodies asleep on or against a static collider that changes would hang
// in the air or miss it: wake those its bounds touch.
void PhysicsWorld::Impl::wake_around(const ColliderRecord& c) {
    if (c.body || !c.in_world) return;
    struct Waker : btBroadphaseAabbCallback {
        bool process(const btBroadphaseProxy* proxy) override {
            auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
            // Forced activation, so that the sleep state cannot hold it back; returning true goes
            // on to the next overlap.
            if (body_of(o) && !o->isStaticOrKinematicObject()) o->activate(true);
            return true;
        }
    } waker;
    btVector3 lo, hi;
    c.object->getCollisionShape()->getAabb(c.object->getWorldTransform(), lo, hi);
    // Widens the bounds so that bodies resting with a small gap are reached too.
    const btVector3 slack(0.05f, 0.05f, 0.05f);
    broadphase.aabbTest(lo - slack, hi + slack, waker);
}

void PhysicsWorld::Impl::destroy(ColliderRecord& c) {
    wake_around(c);
    remove_own_object(c);
    if (BodyRecord* b = c.body) {
        // The collider leaves the list before the rebuild so that the new shape is made without
        // it, and the record is freed only afterwards, while nothing in the body uses its shape
        // any more.
        b->colliders.erase(std::find(b->colliders.begin(), b->colliders.end(), &c));
        c.enabled = false;
        rebuild(*b);
    }
    erase_collider(c);
}

void PhysicsWorld::Impl::erase_collider(ColliderRecord& c) {
    collider_by_id[c.id] = nullptr;
    // The slot is read first because the next line destroys c, unless c is the last entry, which
    // pop_back destroys. Removing slot 1 of 4 moves the entry from slot 3 into slot 1 and updates
    // its slot.
    const std::uint32_t slot = c.slot;
    colliders[slot] = std::move(colliders.back());
    colliders[slot]->slot = slot;
    colliders.pop_back();
}

// ---------------------------------------------------------------- colliders

ColliderId PhysicsWorld::create_collider(const ColliderDesc& d) {
    Impl& w = *impl_;
    if (d.layer < 0 || d.layer >= kLayerCount)
        bad_collider(d.user_id, "layer " + std::to_string(d.layer) + " out of range 0..31");
    BodyRecord* body = nullptr;
    if (d.body) {
        body = w.body(d.body);
        if (!body) bad_collider(d.user_id, "unknown body " + std::to_string(d.body.value));
    }
    if (!finite(d.position)) bad_collider(d.user_id, "position not finite");
    auto c = std::make_unique<ColliderRecord>();
    w.build_shape(*c, d);
    c->id = w.take_id();
    c->user_id = d.user_id;
    c->kind = d.kind;
    c->layer = d.layer;
    c->trigger = d.is_trigger;
    c->enabled = d.enabled;
    c->body = body;
    c->pose = to_bt(d.position, d.rotation);
    // The record stays at its address when the unique_ptr moves into the list, so this reference
    // remains good.
    ColliderRecord& ref = *c;
    ref.slot = std::uint32_t(w.colliders.size());
    w.collider_by_id[ref.id] = &ref;
    w.colliders.push_back(std::move(c));
    // Must come before place, which rebuilds the body's shape.
    if (body) body->colliders.push_back(&ref);
    w.place(ref);
    return ColliderId{ref.id};
}

void PhysicsWorld::destroy_collider(ColliderId id) {
    if (ColliderRecord* c = impl_->collider(id)) impl_->destroy(*c);
}

bool PhysicsWorld::has_collider(ColliderId id) const {
    return impl_->collider(id) != nullptr;
}

void PhysicsWorld::set_enabled(ColliderId id, bool on) {
    ColliderRecord* c = impl_->collider(id);
    // An unchanged setting returns early and so costs no waking or rebuild; set_trigger does the
    // same.
    if (!c || c->enabled == on) return;
    c->enabled = on;
    impl_->place(*c);
}

void PhysicsWorld::set_trigger(ColliderId id, bool on) {
    ColliderRecord* c = impl_->collider(id);
    if (!c || c->trigger == on) return;
    c->trigger = on;
    impl_->place(*c);
}

void PhysicsWorld::set_layer(ColliderId id, int layer) {
    Impl& w = *impl_;
    ColliderRecord* c = w.collider(id);
    if (!c || layer < 0 || layer >= kLayerCount || c->layer == layer) return;
    c->layer = layer;
    if (c->in_world) {
        // New filter on the broadphase proxy; the refresh drops pairs the new
        // layer no longer allows and finds the ones it now does.
        btBroadphaseProxy* proxy = c->object->getBroadphaseHandle();
        proxy->m_collisionFilterGroup = int(c->group());
        proxy->m_collisionFilterMask = int(w.layers.mask(layer));
        w.world.refreshBroadphaseProxy(c->object.get());
    }
    // A collider inside its body's shape has no proxy of its own to refilter, so the body is
    // rebuilt instead.
    if (c->body && !c->own_object()) w.rebuild(*c->body);
}

void PhysicsWorld::set_collider_pose(ColliderId id, Vec3 position, Quat rotation) {
    Impl& w = *impl_;
    ColliderRecord* c = w.collider(id);
    if (!c || !finite(position)) return;
    c->pose = to_bt(position, rotation);
    if (c->body && !c->own_object()) {
        w.rebuild(*c->body);
    } else if (c->in_world) {
        c->moved_before_step = w.steps + 1;
        // Woken twice: here for bodies at the old place, which may lose their support, and after
        // the move for those at the new one.
        w.wake_around(*c);
        c->object->setWorldTransform(w.world_pose(*c) * c->offset);
        w.world.updateSingleAabb(c->object.get());
        w.wake_around(*c);
    }
}

Vec3 PhysicsWorld::collider_position(ColliderId id) const {
    const ColliderRecord* c = impl_->collider(id);
    // Gives the described pose without c.offset, so for a height field it is the corner sample and
    // not Bullet's centre. An unknown id gives zero, which a real collider may have too;
    // has_collider tells them apart.
    return c ? to_vec(impl_->world_pose(*c).getOrigin()) : Vec3(0);
}

}  // namespace engine

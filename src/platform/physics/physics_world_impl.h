// What a physics world keeps of its bodies and colliders, and the Bullet
// conversions its parts share. Private to the PhysicsWorld sources:
// physics_world.cpp (world, bodies), physics_colliders.cpp (shapes,
// colliders), physics_contacts.cpp (trigger and collision events) and
// physics_queries.cpp (rays, overlaps, explosions).
#pragma once

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/physics/physics_world.h"

namespace engine {

namespace physics_detail {

inline btVector3 to_bt(Vec3 v) {
    return {v.x, v.y, v.z};
}
inline Vec3 to_vec(const btVector3& v) {
    return {float(v.x()), float(v.y()), float(v.z())};
}
inline btQuaternion to_bt(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quat to_quat(const btQuaternion& q) {
    return Quat(float(q.w()), float(q.x()), float(q.y()), float(q.z()));
}
inline btTransform to_bt(Vec3 p, Quat q) {
    Quat n = glm::length(q) > 1e-6f ? glm::normalize(q) : identity_rotation();
    return btTransform(to_bt(n), to_bt(p));
}

inline bool finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// What a Bullet collision object stands for, in its user index.
enum ObjectKind : int { kObjectNone = 0, kObjectBody = 1, kObjectCollider = 2 };

// A pair of collider user ids, lower first.
using Pair = std::pair<std::uint64_t, std::uint64_t>;

}  // namespace physics_detail

struct BodyRecord;

struct ColliderRecord {
    std::uint32_t id = 0;
    std::uint64_t user_id = 0;
    ColliderDesc::Kind kind = ColliderDesc::Kind::Box;
    int layer = 0;
    bool trigger = false;
    bool enabled = true;
    BodyRecord* body = nullptr;
    btTransform pose = btTransform::getIdentity();    // local on a body, else world
    btTransform offset = btTransform::getIdentity();  // shape origin inside the collider
    // Sizes with the scale applied, for closest points.
    Vec3 half_extents{0};
    float radius = 0;
    float half_segment = 0;

    std::unique_ptr<btTriangleMesh> mesh;  // the shape refers to these two
    std::vector<float> heights;
    std::unique_ptr<btCollisionShape> shape;
    // Static colliders and triggers on bodies have an object of their own;
    // solid colliders on a body are part of the body's shape.
    std::unique_ptr<btCollisionObject> object;
    bool in_world = false;

    bool own_object() const { return body == nullptr || trigger; }
    std::uint32_t group() const { return 1u << layer; }
};

struct BodyRecord {
    std::uint32_t id = 0;
    float mass = 1;
    float linear_drag = 0, angular_drag = 0;
    bool use_gravity = true;
    bool kinematic = false;
    AxisFreeze freeze_position, freeze_rotation;
    std::unique_ptr<btDefaultMotionState> motion;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> rb;
    std::vector<ColliderRecord*> colliders;  // attached, creation order
    std::vector<ColliderRecord*> solids;     // enabled solid ones, in the body's shape order
    bool compound_in_use = false;
    std::uint32_t group = 0, mask = 0;
};

struct PhysicsWorld::Impl {
    // Pairs in the broadphase only for solid contacts that can report or push:
    // at least one dynamic body, no trigger (triggers are found exactly after
    // the step, see find_trigger_pairs), and the layers agree.
    struct SolidPairFilter : btOverlapFilterCallback {
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            auto* o0 = static_cast<btCollisionObject*>(p0->m_clientObject);
            auto* o1 = static_cast<btCollisionObject*>(p1->m_clientObject);
            if (!o0->hasContactResponse() || !o1->hasContactResponse()) return false;
            if (o0->isStaticOrKinematicObject() && o1->isStaticOrKinematicObject()) return false;
            return (p0->m_collisionFilterGroup & p1->m_collisionFilterMask) &&
                   (p1->m_collisionFilterGroup & p0->m_collisionFilterMask);
        }
    };

    // Some contact algorithms (box-box among them) skip a pair whose objects
    // both sleep. A trigger must still see a body resting inside it, so while
    // triggers are tested every pair counts.
    struct Dispatcher : btCollisionDispatcher {
        using btCollisionDispatcher::btCollisionDispatcher;
        bool testing_triggers = false;
        bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
            return testing_triggers || btCollisionDispatcher::needsCollision(a, b);
        }
    };

    SolidPairFilter filter;
    LayerMatrix layers;
    btVector3 gravity;
    btDefaultCollisionConfiguration config;
    Dispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

    std::map<std::uint32_t, std::unique_ptr<BodyRecord>> bodies;
    std::map<std::uint32_t, std::unique_ptr<ColliderRecord>> colliders;
    std::uint32_t next_id = 1;
    float damping_dt = 0.02f;
    TriggerTest trigger_test = TriggerTest::PairDispatch;

    std::vector<physics_detail::Pair> trigger_pairs, touching;  // last step, sorted

    // Scratch lists of the trigger dispatch, kept between steps.
    std::vector<const btCollisionObject*> candidates;
    btManifoldArray manifolds;

    Impl(const LayerMatrix& m, Vec3 g, TriggerTest t);
    ~Impl();

    BodyRecord* body(BodyId id) const {
        auto it = bodies.find(id.value);
        return it == bodies.end() ? nullptr : it->second.get();
    }
    ColliderRecord* collider(ColliderId id) const {
        auto it = colliders.find(id.value);
        return it == colliders.end() ? nullptr : it->second.get();
    }

    static BodyRecord* body_of(const btCollisionObject* o) {
        return o->getUserIndex() == physics_detail::kObjectBody
                   ? static_cast<BodyRecord*>(o->getUserPointer())
                   : nullptr;
    }
    static ColliderRecord* collider_object_of(const btCollisionObject* o) {
        return o->getUserIndex() == physics_detail::kObjectCollider
                   ? static_cast<ColliderRecord*>(o->getUserPointer())
                   : nullptr;
    }

    // The collider a narrow-phase wrapper stands for: child shapes carry their
    // collider; triangles of a mesh or height field fall back to the object.
    static ColliderRecord* resolve(const btCollisionObjectWrapper* w) {
        if (auto* c = static_cast<ColliderRecord*>(w->getCollisionShape()->getUserPointer())) return c;
        return resolve_index(w->getCollisionObject(), -1);
    }
    // The collider of a contact point on object `o` with shape index `index`.
    static ColliderRecord* resolve_index(const btCollisionObject* o, int index) {
        if (auto* c = collider_object_of(o)) return c;
        BodyRecord* b = body_of(o);
        if (!b || b->solids.empty()) return nullptr;
        if (!b->compound_in_use) return b->solids.front();
        if (index < 0 || index >= int(b->solids.size())) return nullptr;
        return b->solids[std::size_t(index)];
    }

    btTransform world_pose(const ColliderRecord& c) const {
        if (c.body) return c.body->rb->getWorldTransform() * c.pose;
        return c.pose;
    }

    // ------------------------------------------------ bodies (physics_world.cpp)

    bool carries_trigger(const BodyRecord& b) const;
    void rebuild(BodyRecord& b);

    // ------------------------------------------------ colliders (physics_colliders.cpp)

    void build_shape(ColliderRecord& c, const ColliderDesc& d);
    void add_own_object(ColliderRecord& c);
    void remove_own_object(ColliderRecord& c);
    void place(ColliderRecord& c);
    void wake_around(const ColliderRecord& c);
    void destroy(ColliderRecord& c);

    // ------------------------------------------------ contacts (physics_contacts.cpp)

    void refresh_after_step();
    struct TriggerProbe;
    struct CandidateCollector;
    void dispatch_trigger(const ColliderRecord& t, TriggerProbe& probe);
    std::vector<physics_detail::Pair> find_trigger_pairs();
    std::vector<physics_detail::Pair> find_touching();
    void collect_events(std::vector<ContactEvent>& events);

    // ------------------------------------------------ explosion helpers (physics_queries.cpp)

    Vec3 closest_point(const ColliderRecord& c, Vec3 p) const;
};

}  // namespace engine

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
    std::uint32_t slot = 0;  // place in Impl::colliders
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
    // The step before which a static collider was last moved by code: its
    // trigger pairs are tested again even where the other side sleeps.
    std::uint64_t moved_before_step = 0;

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
    std::uint32_t slot = 0;  // place in Impl::bodies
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
    int moving_index = -1;  // place in Bullet's list of moving bodies, while in the world
    // Waiting to go (back) into Bullet's world, which happens once before the
    // next step or query: building a body collider by collider then costs
    // one insertion instead of one removal and insertion per collider.
    bool pending = false;
    // The step whose start reads a kinematic target set by code; a rebuild
    // before it keeps that target.
    std::uint64_t target_for_step = 0;
};

struct PhysicsWorld::Impl {
    // Pairs in the broadphase: solid contacts that can report or push (at
    // least one dynamic body, no trigger, the layers agree), and trigger pairs
    // (a trigger and anything with a body on one side, not its own body, the
    // layers agree), which stay in the cache with their algorithms and are
    // tested after the step (see physics_contacts.cpp).
    struct PairFilter : btOverlapFilterCallback {
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
    };

    // Trigger pairs are left out of Bullet's own step: they are tested at the
    // poses after it. Some contact algorithms (box-box among them) skip a pair
    // whose objects both sleep; while Bullet's contact test runs for triggers
    // (TriggerTest::ContactTest) every pair counts.
    struct Dispatcher : btCollisionDispatcher {
        using btCollisionDispatcher::btCollisionDispatcher;
        bool in_step = false;
        bool testing_triggers = false;
        bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
            if (in_step && (!a->hasContactResponse() || !b->hasContactResponse())) return false;
            return testing_triggers || btCollisionDispatcher::needsCollision(a, b);
        }
    };
    // Runs the contact algorithms of trigger pairs; the manifolds they make
    // stay in its own list, out of the solver's and the collision events'
    // sight. A trigger must see a body resting inside it: every pair counts.
    struct TriggerDispatcher : btCollisionDispatcher {
        using btCollisionDispatcher::btCollisionDispatcher;
        bool needsCollision(const btCollisionObject*, const btCollisionObject*) override {
            return true;
        }
    };

    // Bullet's pair cache, which also knows each object's pairs: taking an
    // object out of the world then costs its own pairs, not a walk over
    // every pair in the world (Bullet's way, which made loading and clearing
    // a scene grow with the square of its bodies).
    struct PairCache : btHashedOverlappingPairCache {
        btBroadphasePair* addOverlappingPair(btBroadphaseProxy* p0, btBroadphaseProxy* p1) override;
        void* removeOverlappingPair(btBroadphaseProxy* p0, btBroadphaseProxy* p1,
                                    btDispatcher* d) override;
        void cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* d) override;
        void removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy,
                                                   btDispatcher* d) override;

      private:
        std::vector<btBroadphaseProxy*>& partners_of(const btBroadphaseProxy* p);
        void unlink(btBroadphaseProxy* p, btBroadphaseProxy* q);
        std::vector<std::vector<btBroadphaseProxy*>> partners_;  // by proxy uid
    };

    // Bullet's world, which takes a body out of its list of moving bodies by
    // the place we keep for it instead of searching the list.
    struct DynamicsWorld : btDiscreteDynamicsWorld {
        using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
        void add_body(BodyRecord& b);
        void remove_body(BodyRecord& b);
    };

    PairFilter filter;
    LayerMatrix layers;
    btVector3 gravity;
    btDefaultCollisionConfiguration config;
    TriggerDispatcher trigger_dispatcher{&config};
    Dispatcher dispatcher{&config};
    PairCache pair_cache;
    btDbvtBroadphase broadphase{&pair_cache};
    btSequentialImpulseConstraintSolver solver;
    DynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

    // Live records in no particular order (removal swaps the last one in),
    // and by id for the public calls.
    std::vector<std::unique_ptr<BodyRecord>> bodies;
    std::vector<std::unique_ptr<ColliderRecord>> colliders;
    std::vector<BodyRecord*> body_by_id;
    std::vector<ColliderRecord*> collider_by_id;
    std::vector<BodyRecord*> pending;  // creation order of their first change
    std::uint32_t next_id = 1;
    std::uint64_t steps = 0;
    std::size_t added_since_balance = 0;  // objects put into the broadphase
    std::size_t resting_balanced = 0;     // objects in its resting tree when last balanced
    std::size_t resting_since_move = 0;   // static objects added since they last moved there
    float damping_dt = 0.02f;
    TriggerTest trigger_test = TriggerTest::PairDispatch;
    PhysicsWorld::Counts counts;

    std::vector<physics_detail::Pair> trigger_pairs, touching;              // last step, sorted
    std::vector<physics_detail::Pair> trigger_pairs_found, touching_found;  // the same, as found

    // Scratch lists of the contact passes, kept between steps.
    std::vector<physics_detail::Pair> now_pairs, touch_pairs, diff_pairs;
    btManifoldArray manifolds;
    std::vector<int> parts;

    Impl(const LayerMatrix& m, Vec3 g, TriggerTest t);
    ~Impl();

    BodyRecord* body(BodyId id) const {
        return id.value < body_by_id.size() ? body_by_id[id.value] : nullptr;
    }
    ColliderRecord* collider(ColliderId id) const {
        return id.value < collider_by_id.size() ? collider_by_id[id.value] : nullptr;
    }
    std::uint32_t take_id();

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
    // The body an object belongs to: itself, or the body of its collider.
    static const BodyRecord* owner_of(const btCollisionObject* o) {
        if (const BodyRecord* b = body_of(o)) return b;
        const ColliderRecord* c = collider_object_of(o);
        return c ? c->body : nullptr;
    }

    // The collider a narrow-phase wrapper stands for: child shapes carry their
    // collider; triangles of a mesh or height field fall back to the object.
    static ColliderRecord* resolve(const btCollisionObjectWrapper* w) {
        if (auto* c = static_cast<ColliderRecord*>(w->getCollisionShape()->getUserPointer()))
            return c;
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
    // Puts the bodies waiting for it into Bullet's world.
    void flush_pending();
    // After an object went into the broadphase (`resting`: a static one):
    // its trees are rebuilt balanced once as many objects have come since
    // the last time as were there then (bulk loads would otherwise deepen
    // them with every insert).
    void added_to_broadphase(bool resting);
    void balance_resting_tree();
    void erase_body(BodyRecord& b);

    // ------------------------------------------------ colliders (physics_colliders.cpp)

    void build_shape(ColliderRecord& c, const ColliderDesc& d);
    void add_own_object(ColliderRecord& c);
    void remove_own_object(ColliderRecord& c);
    void place(ColliderRecord& c);
    void wake_around(const ColliderRecord& c);
    void destroy(ColliderRecord& c);
    void erase_collider(ColliderRecord& c);

    // ------------------------------------------------ contacts (physics_contacts.cpp)

    void refresh_after_step();
    struct TriggerPair;
    struct TriggerProbe;
    void test_trigger_pairs(std::vector<physics_detail::Pair>& out);
    bool test_trigger_exactly(TriggerPair& tp);
    void contact_test_triggers(std::vector<physics_detail::Pair>& out);
    void find_touching(std::vector<physics_detail::Pair>& out);
    void collect_events(std::vector<ContactEvent>& events);

    // ------------------------------------------------ explosion helpers (physics_queries.cpp)

    Vec3 closest_point(const ColliderRecord& c, Vec3 p) const;
};

}  // namespace engine

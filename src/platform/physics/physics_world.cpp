#include "platform/physics/physics_world.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>

namespace engine {

// ---------------------------------------------------------------- layers

void LayerMatrix::set(int a, int b, bool collide) {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return;
    if (collide) {
        rows_[a] |= 1u << b;
        rows_[b] |= 1u << a;
    } else {
        rows_[a] &= ~(1u << b);
        rows_[b] &= ~(1u << a);
    }
}

bool LayerMatrix::collides(int a, int b) const {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return false;
    return (rows_[a] >> b) & 1u;
}

std::uint32_t LayerMatrix::mask(int layer) const {
    if (layer < 0 || layer >= kLayerCount) return 0;
    return rows_[layer];
}

namespace {

btVector3 to_bt(Vec3 v) {
    return {v.x, v.y, v.z};
}
Vec3 to_vec(const btVector3& v) {
    return {float(v.x()), float(v.y()), float(v.z())};
}
btQuaternion to_bt(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
Quat to_quat(const btQuaternion& q) {
    return Quat(float(q.w()), float(q.x()), float(q.y()), float(q.z()));
}
btTransform to_bt(Vec3 p, Quat q) {
    Quat n = glm::length(q) > 1e-6f ? glm::normalize(q) : identity_rotation();
    return btTransform(to_bt(n), to_bt(p));
}

bool finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// What a Bullet collision object stands for, in its user index.
enum ObjectKind : int { kObjectNone = 0, kObjectBody = 1, kObjectCollider = 2 };

// A pair of collider user ids, lower first.
using Pair = std::pair<std::uint64_t, std::uint64_t>;
Pair make_pair_sorted(std::uint64_t a, std::uint64_t b) {
    return a < b ? Pair{a, b} : Pair{b, a};
}

// Bullet damping that gives the same per-step factor 1 / (1 + drag * dt):
// Bullet scales velocity by (1 - damping)^dt.
btScalar damping_for(float drag, float dt) {
    if (!(drag > 0.0f) || !(dt > 0.0f)) return 0;
    double factor = 1.0 / (1.0 + double(drag) * dt);
    return btScalar(1.0 - std::pow(factor, 1.0 / dt));
}

[[noreturn]] void bad_collider(std::uint64_t user_id, const std::string& what) {
    throw std::invalid_argument("physics collider " + std::to_string(user_id) + ": " + what);
}

}  // namespace

// ---------------------------------------------------------------- internals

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

    std::vector<Pair> trigger_pairs, touching;  // last step, sorted

    Impl(const LayerMatrix& m, Vec3 g, TriggerTest t)
        : layers(m), gravity(to_bt(g)), trigger_test(t) {
        world.setGravity(gravity);
        world.getDispatchInfo().m_deterministicOverlappingPairs = true;
        // Static objects are put to sleep (so resting bodies on them are not
        // re-tested) and get their bounds refreshed when they are moved.
        world.setForceUpdateAllAabbs(false);
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    }

    ~Impl() {
        for (auto& [id, c] : colliders)
            if (c->in_world) world.removeCollisionObject(c->object.get());
        for (auto& [id, b] : bodies)
            if (b->rb->isInWorld()) world.removeRigidBody(b->rb.get());
    }

    BodyRecord* body(BodyId id) const {
        auto it = bodies.find(id.value);
        return it == bodies.end() ? nullptr : it->second.get();
    }
    ColliderRecord* collider(ColliderId id) const {
        auto it = colliders.find(id.value);
        return it == colliders.end() ? nullptr : it->second.get();
    }

    static BodyRecord* body_of(const btCollisionObject* o) {
        return o->getUserIndex() == kObjectBody ? static_cast<BodyRecord*>(o->getUserPointer()) : nullptr;
    }
    static ColliderRecord* collider_object_of(const btCollisionObject* o) {
        return o->getUserIndex() == kObjectCollider ? static_cast<ColliderRecord*>(o->getUserPointer())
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

    // ------------------------------------------------ bodies

    bool carries_trigger(const BodyRecord& b) const {
        return std::any_of(b.colliders.begin(), b.colliders.end(),
                           [](const ColliderRecord* c) { return c->enabled && c->trigger; });
    }

    // Rebuilds the body's shape, mass, flags and filter from its settings, out
    // of the world, then puts it back: Bullet reads these only when a body is
    // added.
    void rebuild(BodyRecord& b) {
        btRigidBody& rb = *b.rb;
        if (rb.isInWorld()) world.removeRigidBody(&rb);

        b.solids.clear();
        b.group = 0;
        b.mask = 0;
        for (ColliderRecord* c : b.colliders) {
            if (!c->enabled || c->trigger) continue;
            b.solids.push_back(c);
            b.group |= c->group();
            b.mask |= layers.mask(c->layer);
        }
        while (b.compound->getNumChildShapes() > 0) b.compound->removeChildShapeByIndex(0);
        btCollisionShape* shape = b.compound.get();
        b.compound_in_use = true;
        if (b.solids.size() == 1 && b.solids[0]->pose == btTransform::getIdentity()) {
            shape = b.solids[0]->shape.get();
            b.compound_in_use = false;
        } else {
            for (ColliderRecord* c : b.solids) b.compound->addChildShape(c->pose, c->shape.get());
        }
        rb.setCollisionShape(shape);

        btScalar mass = b.kinematic ? 0 : b.mass;
        btVector3 inertia(0, 0, 0);
        if (mass > 0 && !b.solids.empty()) shape->calculateLocalInertia(mass, inertia);
        rb.setMassProps(mass, inertia);
        rb.updateInertiaTensor();

        int flags = rb.getCollisionFlags() &
                    ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
        if (b.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        rb.setCollisionFlags(flags);

        rb.setFlags(b.use_gravity ? (rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY)
                                  : (rb.getFlags() | BT_DISABLE_WORLD_GRAVITY));
        rb.setGravity(b.use_gravity && !b.kinematic ? gravity : btVector3(0, 0, 0));
        rb.setLinearFactor(btVector3(b.freeze_position.x ? 0 : 1, b.freeze_position.y ? 0 : 1,
                                     b.freeze_position.z ? 0 : 1));
        rb.setAngularFactor(btVector3(b.freeze_rotation.x ? 0 : 1, b.freeze_rotation.y ? 0 : 1,
                                      b.freeze_rotation.z ? 0 : 1));
        rb.setDamping(damping_for(b.linear_drag, damping_dt),
                      damping_for(b.angular_drag, damping_dt));
        if (b.kinematic) {
            rb.setLinearVelocity(btVector3(0, 0, 0));
            rb.setAngularVelocity(btVector3(0, 0, 0));
            b.motion->setWorldTransform(rb.getWorldTransform());
        }
        // Kinematic bodies must stay awake for their motion to be read, and
        // bodies carrying triggers so that their triggers follow them.
        if (b.kinematic || carries_trigger(b))
            rb.forceActivationState(DISABLE_DEACTIVATION);
        else if (rb.getActivationState() == DISABLE_DEACTIVATION)
            rb.forceActivationState(ACTIVE_TAG);
        rb.activate(true);
        world.addRigidBody(&rb, int(b.group), int(b.mask));
    }

    // ------------------------------------------------ colliders

    void build_shape(ColliderRecord& c, const ColliderDesc& d) {
        const Vec3 s = glm::abs(d.scale);
        if (!finite(d.scale) || s.x <= 0 || s.y <= 0 || s.z <= 0)
            bad_collider(d.user_id, "scale must be finite and non-zero");
        using K = ColliderDesc::Kind;
        switch (d.kind) {
            case K::Box: {
                Vec3 h = d.box.half_extents * s;
                if (!finite(h) || h.x <= 0 || h.y <= 0 || h.z <= 0)
                    bad_collider(d.user_id, "box half extents must be positive");
                auto box = std::make_unique<btBoxShape>(to_bt(h));
                // Bullet keeps the margin inside the box; thin boxes need a thin one.
                box->setMargin(std::min(0.04f, 0.5f * std::min({h.x, h.y, h.z})));
                c.half_extents = h;
                c.shape = std::move(box);
                break;
            }
            case K::Sphere: {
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
                    bad_collider(d.user_id,
                                 "capsule radius must be positive and height not negative");
                c.radius = r;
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
                        Vec3 p = m.vertices[index] * d.scale;
                        if (!finite(p)) bad_collider(d.user_id, "mesh vertex not finite");
                        v[k] = to_bt(p);
                    }
                    c.mesh->addTriangle(v[0], v[1], v[2], false);
                }
                c.shape = std::make_unique<btBvhTriangleMeshShape>(c.mesh.get(), true);
                break;
            }
            case K::HeightField: {
                if (d.body) bad_collider(d.user_id, "a height field collider must be static");
                const auto& h = d.height_field;
                if (h.rows < 2 || h.columns < 2 ||
                    h.heights.size() != std::size_t(h.rows) * std::size_t(h.columns))
                    bad_collider(
                        d.user_id,
                        "height field needs rows, columns >= 2 and rows * columns heights");
                if (!(h.spacing.x > 0) || !(h.spacing.y > 0))
                    bad_collider(d.user_id, "height field spacing must be positive");
                c.heights = h.heights;
                float lo = c.heights[0], hi = c.heights[0];
                for (float v : c.heights) {
                    if (!std::isfinite(v)) bad_collider(d.user_id, "height field value not finite");
                    lo = std::min(lo, v);
                    hi = std::max(hi, v);
                }
                auto field = std::make_unique<btHeightfieldTerrainShape>(
                    h.columns, h.rows, c.heights.data(), lo, hi, 1, false);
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
        c.shape->setUserPointer(&c);
    }

    void add_own_object(ColliderRecord& c) {
        if (c.in_world || !c.enabled) return;
        if (!c.object) {
            c.object = std::make_unique<btCollisionObject>();
            c.object->setUserIndex(kObjectCollider);
            c.object->setUserPointer(&c);
        }
        c.object->setCollisionShape(c.shape.get());
        int flags =
            c.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
        if (c.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        c.object->setCollisionFlags(flags);
        c.object->setWorldTransform(world_pose(c) * c.offset);
        c.object->forceActivationState(c.body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        world.addCollisionObject(c.object.get(), int(c.group()), int(layers.mask(c.layer)));
        c.in_world = true;
    }

    void remove_own_object(ColliderRecord& c) {
        if (!c.in_world) return;
        world.removeCollisionObject(c.object.get());
        c.in_world = false;
    }

    // Puts the collider where its current settings say: own object or part
    // of its body's shape, in the world or not.
    void place(ColliderRecord& c) {
        wake_around(c);
        remove_own_object(c);
        if (c.own_object()) add_own_object(c);
        if (c.body) rebuild(*c.body);
    }

    // Bodies asleep on or against a static collider that changes would hang
    // in the air or miss it: wake those its bounds touch.
    void wake_around(const ColliderRecord& c) {
        if (c.body || !c.in_world) return;
        struct Waker : btBroadphaseAabbCallback {
            bool process(const btBroadphaseProxy* proxy) override {
                auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
                if (body_of(o) && !o->isStaticOrKinematicObject()) o->activate(true);
                return true;
            }
        } waker;
        btVector3 lo, hi;
        c.object->getCollisionShape()->getAabb(c.object->getWorldTransform(), lo, hi);
        const btVector3 slack(0.05f, 0.05f, 0.05f);
        broadphase.aabbTest(lo - slack, hi + slack, waker);
    }

    void destroy(ColliderRecord& c) {
        wake_around(c);
        remove_own_object(c);
        if (BodyRecord* b = c.body) {
            b->colliders.erase(std::find(b->colliders.begin(), b->colliders.end(), &c));
            c.enabled = false;
            rebuild(*b);
        }
        colliders.erase(c.id);
    }

    // ------------------------------------------------ contacts

    void refresh_after_step() {
        // Bounds of moving things as they are now, after integration, so the
        // trigger tests below see this step's poses.
        for (auto& [id, b] : bodies)
            if (b->rb->isInWorld() && !b->rb->isStaticObject()) world.updateSingleAabb(b->rb.get());
        for (auto& [id, c] : colliders) {
            if (!c->in_world || !c->body) continue;
            c->object->setWorldTransform(world_pose(*c) * c->offset);
            world.updateSingleAabb(c->object.get());
        }
    }

    // Which colliders may pair with a trigger, and the record of those found.
    struct TriggerProbe : btCollisionWorld::ContactResultCallback {
        const Impl& impl;
        const ColliderRecord& trigger;
        std::vector<Pair>& out;
        TriggerProbe(const Impl& i, const ColliderRecord& t, std::vector<Pair>& o)
            : impl(i), trigger(t), out(o) {
            m_collisionFilterGroup = int(t.group());
            m_collisionFilterMask = int(i.layers.mask(t.layer));
        }
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            if (o == trigger.object.get()) return false;
            if (!trigger.body) {
                // A pair needs a body on one side.
                if (collider_object_of(o) && !collider_object_of(o)->body) return false;
            } else if (o == trigger.body->rb.get()) {
                return false;
            }
            return (proxy->m_collisionFilterGroup & m_collisionFilterMask) != 0;
        }
        void accept(const ColliderRecord* c) {
            if (!c || c == &trigger || !c->enabled) return;
            if (c->body && c->body == trigger.body) return;
            if (!c->body && !trigger.body) return;
            if (!impl.layers.collides(trigger.layer, c->layer)) return;
            out.push_back(make_pair_sorted(trigger.user_id, c->user_id));
        }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                                 const btCollisionObjectWrapper* w1, int, int) override {
            // Closest-point tests also report near misses.
            if (cp.getDistance() > 0) return 0;
            accept(resolve(w0->getCollisionObject() == trigger.object.get() ? w1 : w0));
            return 0;
        }
    };

    struct CandidateCollector : btBroadphaseAabbCallback {
        const TriggerProbe& probe;
        std::vector<const btCollisionObject*>& out;
        CandidateCollector(const TriggerProbe& p, std::vector<const btCollisionObject*>& o)
            : probe(p), out(o) {}
        bool process(const btBroadphaseProxy* proxy) override {
            if (probe.needsCollision(const_cast<btBroadphaseProxy*>(proxy)))
                out.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
            return true;
        }
    };

    std::vector<const btCollisionObject*> candidates;
    btManifoldArray manifolds;

    // The trigger against everything its bounds touch, through the same
    // contact algorithms the step uses (box-box, sphere-box, ... rather than
    // the general closest-point test), on a scratch manifold that only takes
    // points at or below zero distance. Activation plays no part, so resting
    // and kinematic bodies are seen.
    void dispatch_trigger(const ColliderRecord& t, TriggerProbe& probe) {
        const btCollisionObject* a = t.object.get();
        btVector3 lo, hi;
        a->getCollisionShape()->getAabb(a->getWorldTransform(), lo, hi);
        candidates.clear();
        CandidateCollector collect(probe, candidates);
        broadphase.aabbTest(lo, hi, collect);
        btCollisionObjectWrapper wa(nullptr, a->getCollisionShape(), a, a->getWorldTransform(), -1,
                                    -1);
        for (const btCollisionObject* o : candidates) {
            btCollisionObjectWrapper wb(nullptr, o->getCollisionShape(), o, o->getWorldTransform(),
                                        -1, -1);
            btPersistentManifold scratch(a, o, 0, 0, 0);
            btCollisionAlgorithm* algorithm =
                dispatcher.findAlgorithm(&wa, &wb, &scratch, BT_CONTACT_POINT_ALGORITHMS);
            if (!algorithm) continue;
            btManifoldResult result(&wa, &wb);
            result.setPersistentManifold(&scratch);
            algorithm->processCollision(&wa, &wb, world.getDispatchInfo(), &result);
            manifolds.resize(0);
            algorithm->getAllContactManifolds(manifolds);
            if (manifolds.findLinearSearch(&scratch) == manifolds.size())
                manifolds.push_back(&scratch);
            for (int m = 0; m < manifolds.size(); ++m) {
                const btPersistentManifold* mf = manifolds[m];
                const bool other_is_1 = mf->getBody0() == a;
                for (int k = 0; k < mf->getNumContacts(); ++k) {
                    const btManifoldPoint& p = mf->getContactPoint(k);
                    if (p.getDistance() > 0) continue;
                    probe.accept(resolve_index(o, other_is_1 ? p.m_index1 : p.m_index0));
                }
            }
            algorithm->~btCollisionAlgorithm();
            dispatcher.freeCollisionAlgorithm(algorithm);
        }
    }

    std::vector<Pair> find_trigger_pairs() {
        std::vector<Pair> pairs;
        dispatcher.testing_triggers = true;
        for (auto& [id, c] : colliders) {
            if (!c->in_world || !c->trigger) continue;
            TriggerProbe probe(*this, *c, pairs);
            if (trigger_test == TriggerTest::ContactTest)
                world.contactTest(c->object.get(), probe);
            else
                dispatch_trigger(*c, probe);
        }
        dispatcher.testing_triggers = false;
        std::sort(pairs.begin(), pairs.end());
        pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
        return pairs;
    }

    std::vector<Pair> find_touching() {
        std::vector<Pair> pairs;
        const int n = dispatcher.getNumManifolds();
        for (int i = 0; i < n; ++i) {
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            for (int k = 0; k < m->getNumContacts(); ++k) {
                const btManifoldPoint& p = m->getContactPoint(k);
                if (p.getDistance() >= 0) continue;
                const ColliderRecord* a = resolve_index(m->getBody0(), p.m_index0);
                const ColliderRecord* b = resolve_index(m->getBody1(), p.m_index1);
                if (a && b && a != b) pairs.push_back(make_pair_sorted(a->user_id, b->user_id));
            }
        }
        std::sort(pairs.begin(), pairs.end());
        pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
        return pairs;
    }

    void collect_events(std::vector<ContactEvent>& events) {
        events.clear();
        refresh_after_step();
        std::vector<Pair> now = find_trigger_pairs();
        using Kind = ContactEvent::Kind;
        auto emit = [&](Kind kind, const std::vector<Pair>& pairs) {
            for (const Pair& p : pairs) events.push_back({kind, p.first, p.second});
        };
        std::vector<Pair> begun, stayed, ended;
        std::set_difference(now.begin(), now.end(), trigger_pairs.begin(), trigger_pairs.end(),
                            std::back_inserter(begun));
        std::set_intersection(now.begin(), now.end(), trigger_pairs.begin(), trigger_pairs.end(),
                              std::back_inserter(stayed));
        std::set_difference(trigger_pairs.begin(), trigger_pairs.end(), now.begin(), now.end(),
                            std::back_inserter(ended));
        emit(Kind::TriggerBegin, begun);
        emit(Kind::TriggerStay, stayed);
        emit(Kind::TriggerEnd, ended);
        trigger_pairs = std::move(now);

        std::vector<Pair> touch = find_touching(), hits;
        std::set_difference(touch.begin(), touch.end(), touching.begin(), touching.end(),
                            std::back_inserter(hits));
        emit(Kind::CollisionBegin, hits);
        touching = std::move(touch);
    }

    // ------------------------------------------------ explosion helpers

    // Closest point of a collider to `p`, in world space (p itself when inside).
    Vec3 closest_point(const ColliderRecord& c, Vec3 p) const {
        btTransform t = world_pose(c);
        btVector3 local = t.invXform(to_bt(p));
        btVector3 q = local;
        switch (c.kind) {
            case ColliderDesc::Kind::Box:
                q = btVector3(std::clamp(float(local.x()), -c.half_extents.x, c.half_extents.x),
                              std::clamp(float(local.y()), -c.half_extents.y, c.half_extents.y),
                              std::clamp(float(local.z()), -c.half_extents.z, c.half_extents.z));
                break;
            case ColliderDesc::Kind::Sphere:
            case ColliderDesc::Kind::Capsule: {
                btVector3 axis(0, std::clamp(float(local.y()), -c.half_segment, c.half_segment), 0);
                btVector3 d = local - axis;
                q = d.length() > c.radius ? axis + d.normalized() * c.radius : local;
                break;
            }
            default:  // meshes are static and never on a body
                q = btVector3(0, 0, 0);
                break;
        }
        return to_vec(t * q);
    }
};

// ---------------------------------------------------------------- world

PhysicsWorld::PhysicsWorld(const LayerMatrix& layers, Vec3 gravity, TriggerTest trigger_test)
    : layers_(layers), impl_(std::make_unique<Impl>(layers, gravity, trigger_test)) {}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::step(float dt) {
    if (!(dt > 0.0f) || !std::isfinite(dt)) {
        std::fprintf(stderr, "warning: physics step of %g s skipped\n", double(dt));
        events_.clear();
        return;
    }
    Impl& w = *impl_;
    if (dt != w.damping_dt) {
        w.damping_dt = dt;
        for (auto& [id, b] : w.bodies)
            b->rb->setDamping(damping_for(b->linear_drag, dt), damping_for(b->angular_drag, dt));
    }
    // One step of exactly dt: substeps would apply gravity and kinematic
    // motion once per call and break repeatability.
    w.world.stepSimulation(dt, 0);
    w.collect_events(events_);
}

// ---------------------------------------------------------------- bodies

BodyId PhysicsWorld::create_body(const BodyDesc& d) {
    Impl& w = *impl_;
    auto b = std::make_unique<BodyRecord>();
    b->id = w.next_id++;
    b->mass = std::isfinite(d.mass) ? std::max(d.mass, 1e-6f) : 1.0f;
    b->linear_drag = std::isfinite(d.linear_drag) ? std::max(d.linear_drag, 0.0f) : 0.0f;
    b->angular_drag = std::isfinite(d.angular_drag) ? std::max(d.angular_drag, 0.0f) : 0.0f;
    b->use_gravity = d.use_gravity;
    b->kinematic = d.kinematic;
    b->freeze_position = d.freeze_position;
    b->freeze_rotation = d.freeze_rotation;
    btTransform t = to_bt(finite(d.position) ? d.position : Vec3(0), d.rotation);
    b->motion = std::make_unique<btDefaultMotionState>(t);
    b->compound = std::make_unique<btCompoundShape>(false, 0);
    btRigidBody::btRigidBodyConstructionInfo info(b->mass, b->motion.get(), b->compound.get());
    b->rb = std::make_unique<btRigidBody>(info);
    b->rb->setUserIndex(kObjectBody);
    b->rb->setUserPointer(b.get());
    BodyId id{b->id};
    BodyRecord& ref = *b;
    w.bodies.emplace(id.value, std::move(b));
    w.rebuild(ref);
    return id;
}

void PhysicsWorld::destroy_body(BodyId id) {
    Impl& w = *impl_;
    BodyRecord* b = w.body(id);
    if (!b) return;
    if (b->rb->isInWorld()) w.world.removeRigidBody(b->rb.get());
    for (ColliderRecord* c : std::vector<ColliderRecord*>(b->colliders)) {
        w.remove_own_object(*c);
        w.colliders.erase(c->id);
    }
    b->colliders.clear();
    w.bodies.erase(id.value);
}

bool PhysicsWorld::has_body(BodyId id) const {
    return impl_->body(id) != nullptr;
}

Vec3 PhysicsWorld::position(BodyId id) const {
    const BodyRecord* b = impl_->body(id);
    return b ? to_vec(b->rb->getWorldTransform().getOrigin()) : Vec3(0);
}

Quat PhysicsWorld::rotation(BodyId id) const {
    const BodyRecord* b = impl_->body(id);
    return b ? to_quat(b->rb->getWorldTransform().getRotation()) : identity_rotation();
}

void PhysicsWorld::set_pose(BodyId id, Vec3 position, Quat rotation) {
    Impl& w = *impl_;
    BodyRecord* b = w.body(id);
    if (!b || !finite(position)) return;
    btTransform t = to_bt(position, rotation);
    b->rb->setWorldTransform(t);
    b->rb->setInterpolationWorldTransform(t);
    b->motion->setWorldTransform(t);
    b->rb->activate(true);
    if (b->rb->isInWorld()) w.world.updateSingleAabb(b->rb.get());
    for (ColliderRecord* c : b->colliders) {  // its triggers go along at once, for queries
        if (!c->in_world) continue;
        c->object->setWorldTransform(t * c->pose * c->offset);
        w.world.updateSingleAabb(c->object.get());
    }
}

void PhysicsWorld::set_kinematic_target(BodyId id, Vec3 position, Quat rotation) {
    BodyRecord* b = impl_->body(id);
    if (!b || !finite(position)) return;
    if (!b->kinematic) {
        set_pose(id, position, rotation);
        return;
    }
    // Bullet reads the motion state at the start of the next step and derives
    // the body's velocity from the move.
    b->motion->setWorldTransform(to_bt(position, rotation));
}

Vec3 PhysicsWorld::velocity(BodyId id) const {
    const BodyRecord* b = impl_->body(id);
    return b ? to_vec(b->rb->getLinearVelocity()) : Vec3(0);
}

void PhysicsWorld::set_velocity(BodyId id, Vec3 v) {
    BodyRecord* b = impl_->body(id);
    if (!b || b->kinematic || !finite(v)) return;
    b->rb->setLinearVelocity(to_bt(v));
    b->rb->activate(true);
}

Vec3 PhysicsWorld::angular_velocity(BodyId id) const {
    const BodyRecord* b = impl_->body(id);
    return b ? to_vec(b->rb->getAngularVelocity()) : Vec3(0);
}

void PhysicsWorld::set_angular_velocity(BodyId id, Vec3 v) {
    BodyRecord* b = impl_->body(id);
    if (!b || b->kinematic || !finite(v)) return;
    b->rb->setAngularVelocity(to_bt(v));
    b->rb->activate(true);
}

void PhysicsWorld::set_mass(BodyId id, float mass) {
    BodyRecord* b = impl_->body(id);
    if (!b || !std::isfinite(mass)) return;
    b->mass = std::max(mass, 1e-6f);
    impl_->rebuild(*b);
}

float PhysicsWorld::mass(BodyId id) const {
    const BodyRecord* b = impl_->body(id);
    return b ? b->mass : 0.0f;
}

void PhysicsWorld::set_drag(BodyId id, float linear_drag, float angular_drag) {
    BodyRecord* b = impl_->body(id);
    if (!b) return;
    b->linear_drag = std::isfinite(linear_drag) ? std::max(linear_drag, 0.0f) : 0.0f;
    b->angular_drag = std::isfinite(angular_drag) ? std::max(angular_drag, 0.0f) : 0.0f;
    b->rb->setDamping(damping_for(b->linear_drag, impl_->damping_dt),
                      damping_for(b->angular_drag, impl_->damping_dt));
}

void PhysicsWorld::set_use_gravity(BodyId id, bool on) {
    BodyRecord* b = impl_->body(id);
    if (!b || b->use_gravity == on) return;
    b->use_gravity = on;
    impl_->rebuild(*b);
}

void PhysicsWorld::set_kinematic(BodyId id, bool on) {
    BodyRecord* b = impl_->body(id);
    if (!b || b->kinematic == on) return;
    b->kinematic = on;
    impl_->rebuild(*b);
}

bool PhysicsWorld::is_kinematic(BodyId id) const {
    const BodyRecord* b = impl_->body(id);
    return b && b->kinematic;
}

void PhysicsWorld::set_freeze(BodyId id, AxisFreeze position, AxisFreeze rotation) {
    BodyRecord* b = impl_->body(id);
    if (!b) return;
    b->freeze_position = position;
    b->freeze_rotation = rotation;
    impl_->rebuild(*b);
}

bool PhysicsWorld::is_sleeping(BodyId id) const {
    const BodyRecord* b = impl_->body(id);
    return b && b->rb->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsWorld::wake_up(BodyId id) {
    if (BodyRecord* b = impl_->body(id)) b->rb->activate(true);
}

void PhysicsWorld::add_force(BodyId id, Vec3 f, ForceMode mode) {
    BodyRecord* b = impl_->body(id);
    if (!b || b->kinematic || !finite(f)) return;
    btRigidBody& rb = *b->rb;
    rb.activate(true);
    switch (mode) {
        case ForceMode::Force:
            rb.applyCentralForce(to_bt(f));
            break;
        case ForceMode::Acceleration:
            rb.applyCentralForce(to_bt(f * b->mass));
            break;
        case ForceMode::Impulse:
            rb.applyCentralImpulse(to_bt(f));
            break;
        case ForceMode::VelocityChange:
            rb.applyCentralImpulse(to_bt(f * b->mass));
            break;
    }
}

void PhysicsWorld::add_relative_force(BodyId id, Vec3 local_force, ForceMode mode) {
    add_force(id, rotation(id) * local_force, mode);
}

void PhysicsWorld::add_force_at_position(BodyId id, Vec3 f, Vec3 point, ForceMode mode) {
    BodyRecord* b = impl_->body(id);
    if (!b || b->kinematic || !finite(f) || !finite(point)) return;
    btRigidBody& rb = *b->rb;
    rb.activate(true);
    // The centre of mass is the body's origin.
    btVector3 rel = to_bt(point) - rb.getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force:
            rb.applyForce(to_bt(f), rel);
            break;
        case ForceMode::Acceleration:
            rb.applyForce(to_bt(f * b->mass), rel);
            break;
        case ForceMode::Impulse:
            rb.applyImpulse(to_bt(f), rel);
            break;
        case ForceMode::VelocityChange:
            rb.applyImpulse(to_bt(f * b->mass), rel);
            break;
    }
}

void PhysicsWorld::add_explosion_force(BodyId id, float strength, Vec3 centre, float radius,
                                       float upwards_modifier, ForceMode mode) {
    Impl& w = *impl_;
    BodyRecord* b = w.body(id);
    if (!b || b->kinematic || !finite(centre) || !std::isfinite(strength) || !std::isfinite(radius))
        return;
    bool found = false;
    Vec3 best{0};
    float best_d = 0;
    for (const ColliderRecord* c : b->colliders) {
        if (!c->enabled) continue;
        Vec3 p = w.closest_point(*c, centre);
        float d = glm::length(p - centre);
        if (!found || d < best_d) {
            found = true;
            best = p;
            best_d = d;
        }
    }
    if (!found) return;
    float magnitude = strength;
    if (radius > 0) {
        if (best_d > radius) return;
        magnitude = strength * (1.0f - best_d / radius);
    }
    Vec3 apparent = centre - upwards_modifier * kUp;
    Vec3 dir = best - apparent;
    float len = glm::length(dir);
    dir = len > 1e-6f ? dir / len : kUp;
    add_force_at_position(id, dir * magnitude, best, mode);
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
    c->id = w.next_id++;
    c->user_id = d.user_id;
    c->kind = d.kind;
    c->layer = d.layer;
    c->trigger = d.is_trigger;
    c->enabled = d.enabled;
    c->body = body;
    c->pose = to_bt(d.position, d.rotation);
    ColliderRecord& ref = *c;
    const std::uint32_t key = c->id;
    w.colliders.emplace(key, std::move(c));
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
        w.wake_around(*c);
        c->object->setWorldTransform(w.world_pose(*c) * c->offset);
        w.world.updateSingleAabb(c->object.get());
        w.wake_around(*c);
    }
}

Vec3 PhysicsWorld::collider_position(ColliderId id) const {
    const ColliderRecord* c = impl_->collider(id);
    return c ? to_vec(impl_->world_pose(*c).getOrigin()) : Vec3(0);
}

// ---------------------------------------------------------------- queries

namespace {

// Rays of "infinite" length stop here: far beyond any level, short enough
// for Bullet's float ray tests to stay precise.
constexpr float kLongestRay = 10000.0f;

struct RayProbe : btCollisionWorld::ClosestRayResultCallback {
    std::uint32_t mask;
    bool hit_triggers;
    const ColliderRecord* hit = nullptr;
    RayProbe(const btVector3& from, const btVector3& to, std::uint32_t m, bool t)
        : ClosestRayResultCallback(from, to), mask(m), hit_triggers(t) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!hit_triggers && !o->hasContactResponse()) return false;
        return (std::uint32_t(proxy->m_collisionFilterGroup) & mask) != 0;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normal_in_world) override {
        int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        const ColliderRecord* c = PhysicsWorld::Impl::resolve_index(r.m_collisionObject, index);
        if (!c || !(c->group() & mask)) return m_closestHitFraction;
        hit = c;
        return ClosestRayResultCallback::addSingleResult(r, normal_in_world);
    }
};

struct OverlapProbe : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* probe;
    std::uint32_t mask;
    bool hit_triggers;
    std::vector<std::uint64_t>& out;
    OverlapProbe(const btCollisionObject* p, std::uint32_t m, bool t, std::vector<std::uint64_t>& o)
        : probe(p), mask(m), hit_triggers(t), out(o) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!hit_triggers && !o->hasContactResponse()) return false;
        return (std::uint32_t(proxy->m_collisionFilterGroup) & mask) != 0;
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        if (cp.getDistance() > 0) return 0;
        const btCollisionObjectWrapper* other = w0->getCollisionObject() == probe ? w1 : w0;
        const ColliderRecord* c = PhysicsWorld::Impl::resolve(other);
        if (c && (c->group() & mask)) out.push_back(c->user_id);
        return 0;
    }
};

}  // namespace

std::optional<RayHit> PhysicsWorld::ray_cast(Vec3 origin, Vec3 direction, float max_distance,
                                             std::uint32_t layer_mask, bool hit_triggers) const {
    float len = glm::length(direction);
    if (!finite(origin) || !std::isfinite(len) || len < 1e-12f || !(max_distance > 0))
        return std::nullopt;
    float distance = std::min(max_distance, kLongestRay);
    btVector3 from = to_bt(origin), to = to_bt(origin + direction / len * distance);
    RayProbe probe(from, to, layer_mask, hit_triggers);
    impl_->world.rayTest(from, to, probe);
    if (!probe.hasHit() || !probe.hit) return std::nullopt;
    RayHit hit;
    hit.user_id = probe.hit->user_id;
    hit.point = to_vec(probe.m_hitPointWorld);
    hit.normal = to_vec(probe.m_hitNormalWorld.normalized());
    hit.distance = float(probe.m_closestHitFraction) * distance;
    return hit;
}

std::vector<std::uint64_t> PhysicsWorld::overlap_sphere(Vec3 centre, float radius,
                                                        std::uint32_t layer_mask,
                                                        bool hit_triggers) const {
    std::vector<std::uint64_t> ids;
    if (!finite(centre) || !std::isfinite(radius) || radius < 0) return ids;
    btSphereShape shape(std::max(radius, 1e-4f));
    btCollisionObject probe_object;
    probe_object.setCollisionShape(&shape);
    probe_object.setWorldTransform(btTransform(btQuaternion::getIdentity(), to_bt(centre)));
    OverlapProbe probe(&probe_object, layer_mask, hit_triggers, ids);
    impl_->world.contactTest(&probe_object, probe);
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

}  // namespace engine

// Contact events after each step: trigger overlaps found exactly at the
// step's poses (pair dispatch or Bullet's contact test), diffed against the
// last step into begin / stay / end, and collisions beginning in the step's
// contact manifolds; events come out sorted by (kind, a, b).
#include "platform/physics/physics_world_impl.h"

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

namespace engine {

using namespace physics_detail;

namespace {

// The pair of two collider user ids, lower first.
Pair make_pair_sorted(std::uint64_t a, std::uint64_t b) {
    return a < b ? Pair{a, b} : Pair{b, a};
}

}  // namespace

void PhysicsWorld::Impl::refresh_after_step() {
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
struct PhysicsWorld::Impl::TriggerProbe : btCollisionWorld::ContactResultCallback {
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

struct PhysicsWorld::Impl::CandidateCollector : btBroadphaseAabbCallback {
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

// The trigger against everything its bounds touch, through the same
// contact algorithms the step uses (box-box, sphere-box, ... rather than
// the general closest-point test), on a scratch manifold that only takes
// points at or below zero distance. Activation plays no part, so resting
// and kinematic bodies are seen.
void PhysicsWorld::Impl::dispatch_trigger(const ColliderRecord& t, TriggerProbe& probe) {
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

std::vector<Pair> PhysicsWorld::Impl::find_trigger_pairs() {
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

std::vector<Pair> PhysicsWorld::Impl::find_touching() {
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

void PhysicsWorld::Impl::collect_events(std::vector<ContactEvent>& events) {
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

}  // namespace engine

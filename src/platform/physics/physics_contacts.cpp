// Contact events after each step: trigger overlaps found exactly at the
// step's poses, diffed against the last step into begin / stay / end, and
// collisions beginning in the step's contact manifolds; events come out
// sorted by (kind, a, b).
//
// Trigger pairs live in Bullet's pair cache next to the solid ones (the
// broadphase finds them as bodies move), each with a TriggerPair as its
// algorithm: Bullet's own step leaves them alone, and after the step each is
// tested at the new poses: spheres, capsules, boxes and compounds of them by
// our own exact overlap tests, meshes and height fields through the contact
// algorithm the pair keeps from step to step, on a manifold cleared first, so
// only this step's points count. A pair whose sides both stayed put (static,
// or asleep, and not moved by code) keeps what it found the step before.
#include <algorithm>
#include <iterator>
#include <new>
#include <utility>
#include <vector>

#include "platform/physics/physics_overlap.h"
#include "platform/physics/physics_world_impl.h"

namespace engine {

using namespace physics_detail;

namespace {

// The pair of two collider user ids, lower first.
Pair make_pair_sorted(std::uint64_t a, std::uint64_t b) {
    return a < b ? Pair{a, b} : Pair{b, a};
}

bool is_trigger_object(const btCollisionObject* o) {
    return !o->hasContactResponse();
}

// Whether a trigger pair's sides may have moved in the last step (`step`).
bool may_have_moved(const btCollisionObject* o, std::uint64_t step) {
    if (o->isActive()) return true;
    const ColliderRecord* c = PhysicsWorld::Impl::collider_object_of(o);
    return c && c->moved_before_step == step;
}

// Whether a trigger of collider `t` counts an overlap with collider `c`.
bool pairs_with(const LayerMatrix& layers, const ColliderRecord& t, const ColliderRecord* c) {
    if (!c || c == &t || !c->enabled) return false;
    if (c->body && c->body == t.body) return false;
    if (!c->body && !t.body) return false;
    return layers.collides(t.layer, c->layer);
}

}  // namespace

bool PhysicsWorld::Impl::PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0,
                                                             btBroadphaseProxy* p1) const {
    auto* o0 = static_cast<btCollisionObject*>(p0->m_clientObject);
    auto* o1 = static_cast<btCollisionObject*>(p1->m_clientObject);
    const bool layers_agree = (p0->m_collisionFilterGroup & p1->m_collisionFilterMask) &&
                              (p1->m_collisionFilterGroup & p0->m_collisionFilterMask);
    if (is_trigger_object(o0) || is_trigger_object(o1)) {
        // A trigger pair needs a body on one side, and never its own body.
        const BodyRecord* b0 = owner_of(o0);
        const BodyRecord* b1 = owner_of(o1);
        if (!b0 && !b1) return false;
        if (b0 == b1) return false;
        return layers_agree;
    }
    if (o0->isStaticOrKinematicObject() && o1->isStaticOrKinematicObject()) return false;
    return layers_agree;
}

// A trigger pair's algorithm in the pair cache. Bullet's step never runs it
// (the dispatcher skips trigger pairs); Bullet frees it with the pair, and it
// frees the contact algorithm it holds.
struct PhysicsWorld::Impl::TriggerPair final : btCollisionAlgorithm {
    const btCollisionObject* trigger;  // the own object of a trigger collider
    const btCollisionObject* other;
    btCollisionAlgorithm* algorithm = nullptr;  // made by the trigger dispatcher
    // Takes only points at or below zero distance, as the step's own would
    // with no breaking threshold.
    btPersistentManifold manifold;
    std::vector<Pair> found;  // at the last test
    bool tested = false;

    TriggerPair(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObject* t,
                const btCollisionObject* o)
        : btCollisionAlgorithm(ci), trigger(t), other(o), manifold(t, o, 0, 0, 0) {}
    ~TriggerPair() override {
        if (algorithm) {
            algorithm->~btCollisionAlgorithm();
            m_dispatcher->freeCollisionAlgorithm(algorithm);
        }
    }
    void processCollision(const btCollisionObjectWrapper*, const btCollisionObjectWrapper*,
                          const btDispatcherInfo&, btManifoldResult*) override {}
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1;
    }
    // Its manifolds are the trigger dispatcher's, not the world's.
    void getAllContactManifolds(btManifoldArray&) override {}

    // Bullet frees pair algorithms with btAlignedFree unless they come from
    // its pool, which is sized for its own algorithms.
    static TriggerPair* make(btDispatcher& d, const btCollisionObject* t,
                             const btCollisionObject* o) {
        btCollisionAlgorithmConstructionInfo ci(&d, -1);
        void* mem = btAlignedAlloc(sizeof(TriggerPair), 16);
        return new (mem) TriggerPair(ci, t, o);
    }
};

void PhysicsWorld::Impl::refresh_after_step() {
    // Bounds of what moved in the step, as it is now, so the trigger tests
    // below see this step's poses; the broadphase adds the pairs they now
    // reach. A body asleep after the step did not move in it.
    for (auto& b : bodies) {
        btRigidBody& rb = *b->rb;
        if (!rb.isInWorld() || !rb.isActive()) continue;
        world.updateSingleAabb(&rb);
        for (ColliderRecord* c : b->colliders) {
            if (!c->in_world) continue;
            c->object->setWorldTransform(rb.getWorldTransform() * c->pose * c->offset);
            world.updateSingleAabb(c->object.get());
        }
    }
}

// Spheres, capsules, boxes and compounds of them are tested by our own exact
// overlap tests (physics_overlap.h); false leaves the pair to Bullet's algorithm.
bool PhysicsWorld::Impl::test_trigger_exactly(TriggerPair& tp) {
    if (!overlapping_parts(*tp.trigger, *tp.other, parts)) return false;
    const ColliderRecord& t = *collider_object_of(tp.trigger);
    for (int index : parts) {
        const ColliderRecord* c = resolve_index(tp.other, index);
        if (pairs_with(layers, t, c)) tp.found.push_back(make_pair_sorted(t.user_id, c->user_id));
    }
    return true;
}

void PhysicsWorld::Impl::test_trigger_pairs(std::vector<Pair>& out) {
    btBroadphasePairArray& pairs = broadphase.getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        btBroadphasePair& pair = pairs[i];
        auto* o0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
        auto* o1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
        if (!is_trigger_object(o0) && !is_trigger_object(o1)) continue;
        if (!pair.m_algorithm) {
            const bool first = is_trigger_object(o0);
            pair.m_algorithm =
                TriggerPair::make(trigger_dispatcher, first ? o0 : o1, first ? o1 : o0);
        }
        auto& tp = static_cast<TriggerPair&>(*pair.m_algorithm);
        if (tp.tested && !may_have_moved(tp.trigger, steps) && !may_have_moved(tp.other, steps)) {
            ++counts.trigger_pairs_kept;
            out.insert(out.end(), tp.found.begin(), tp.found.end());
            continue;
        }
        ++counts.trigger_pairs_tested;
        tp.tested = true;
        tp.found.clear();
        // Bounds that do not meet (a pair the broadphase has yet to drop)
        // cannot touch.
        if (!TestAabbAgainstAabb2(pair.m_pProxy0->m_aabbMin, pair.m_pProxy0->m_aabbMax,
                                  pair.m_pProxy1->m_aabbMin, pair.m_pProxy1->m_aabbMax))
            continue;
        const btCollisionObject* a = tp.trigger;
        const btCollisionObject* o = tp.other;
        if (trigger_test == TriggerTest::PairDispatch && test_trigger_exactly(tp)) {
            out.insert(out.end(), tp.found.begin(), tp.found.end());
            continue;
        }
        btCollisionObjectWrapper wa(nullptr, a->getCollisionShape(), a, a->getWorldTransform(), -1,
                                    -1);
        btCollisionObjectWrapper wb(nullptr, o->getCollisionShape(), o, o->getWorldTransform(), -1,
                                    -1);
        if (!tp.algorithm)
            tp.algorithm = trigger_dispatcher.findAlgorithm(&wa, &wb, &tp.manifold,
                                                            BT_CONTACT_POINT_ALGORITHMS);
        if (!tp.algorithm) continue;
        // Only this step's points count: what the last test left goes first.
        manifolds.resize(0);
        tp.algorithm->getAllContactManifolds(manifolds);
        for (int m = 0; m < manifolds.size(); ++m) manifolds[m]->clearManifold();
        tp.manifold.clearManifold();
        btManifoldResult result(&wa, &wb);
        result.setPersistentManifold(&tp.manifold);
        tp.algorithm->processCollision(&wa, &wb, world.getDispatchInfo(), &result);
        manifolds.resize(0);
        tp.algorithm->getAllContactManifolds(manifolds);
        if (manifolds.findLinearSearch(&tp.manifold) == manifolds.size())
            manifolds.push_back(&tp.manifold);
        const ColliderRecord& t = *collider_object_of(a);
        for (int m = 0; m < manifolds.size(); ++m) {
            const btPersistentManifold* mf = manifolds[m];
            const bool other_is_1 = mf->getBody0() == a;
            for (int k = 0; k < mf->getNumContacts(); ++k) {
                const btManifoldPoint& p = mf->getContactPoint(k);
                if (p.getDistance() > 0) continue;
                const ColliderRecord* c = resolve_index(o, other_is_1 ? p.m_index1 : p.m_index0);
                if (pairs_with(layers, t, c))
                    tp.found.push_back(make_pair_sorted(t.user_id, c->user_id));
            }
        }
        out.insert(out.end(), tp.found.begin(), tp.found.end());
    }
}

// Which colliders may pair with a trigger in Bullet's contact test, and the
// record of those found.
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
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        // Closest-point tests also report near misses.
        if (cp.getDistance() > 0) return 0;
        const ColliderRecord* c =
            resolve(w0->getCollisionObject() == trigger.object.get() ? w1 : w0);
        if (pairs_with(impl.layers, trigger, c))
            out.push_back(make_pair_sorted(trigger.user_id, c->user_id));
        return 0;
    }
};

void PhysicsWorld::Impl::contact_test_triggers(std::vector<Pair>& out) {
    dispatcher.testing_triggers = true;
    for (auto& c : colliders) {
        if (!c->in_world || !c->trigger) continue;
        TriggerProbe probe(*this, *c, out);
        world.contactTest(c->object.get(), probe);
    }
    dispatcher.testing_triggers = false;
}

void PhysicsWorld::Impl::find_touching(std::vector<Pair>& out) {
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        const BodyRecord* b0 = body_of(o0);
        const BodyRecord* b1 = body_of(o1);
        if (!(b0 && b0->compound_in_use) && !(b1 && b1->compound_in_use)) {
            // One collider on each side, whichever point touches (flush
            // at zero distance touches too).
            int k = 0;
            while (k < points && m->getContactPoint(k).getDistance() > 0) ++k;
            if (k == points) continue;
            const ColliderRecord* a = resolve_index(o0, -1);
            const ColliderRecord* b = resolve_index(o1, -1);
            if (a && b && a != b) out.push_back(make_pair_sorted(a->user_id, b->user_id));
            continue;
        }
        for (int k = 0; k < points; ++k) {
            const btManifoldPoint& p = m->getContactPoint(k);
            if (p.getDistance() > 0) continue;
            const ColliderRecord* a = resolve_index(o0, p.m_index0);
            const ColliderRecord* b = resolve_index(o1, p.m_index1);
            if (a && b && a != b) out.push_back(make_pair_sorted(a->user_id, b->user_id));
        }
    }
}

void PhysicsWorld::Impl::collect_events(std::vector<ContactEvent>& events) {
    events.clear();
    refresh_after_step();
    auto sorted_unique = [](std::vector<Pair>& pairs) {
        std::sort(pairs.begin(), pairs.end());
        pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
    };
    using Kind = ContactEvent::Kind;
    auto emit = [&](Kind kind, const std::vector<Pair>& pairs) {
        for (const Pair& p : pairs) events.push_back({kind, p.first, p.second});
    };
    // a - b, a & b, b - a of two sorted lists, each as one kind of event.
    auto emit_difference = [&](Kind kind, const std::vector<Pair>& a, const std::vector<Pair>& b) {
        diff_pairs.clear();
        std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(diff_pairs));
        emit(kind, diff_pairs);
    };

    // Found in the same order as the last step, the pairs are the same: a
    // world at rest is not sorted again.
    std::vector<Pair>& now = now_pairs;
    now.clear();
    if (trigger_test == TriggerTest::ContactTest)
        contact_test_triggers(now);
    else
        test_trigger_pairs(now);
    if (now == trigger_pairs_found) {
        emit(Kind::TriggerStay, trigger_pairs);
    } else {
        trigger_pairs_found = now;
        sorted_unique(now);
        emit_difference(Kind::TriggerBegin, now, trigger_pairs);
        diff_pairs.clear();
        std::set_intersection(now.begin(), now.end(), trigger_pairs.begin(), trigger_pairs.end(),
                              std::back_inserter(diff_pairs));
        emit(Kind::TriggerStay, diff_pairs);
        emit_difference(Kind::TriggerEnd, trigger_pairs, now);
        trigger_pairs.swap(now);
    }

    std::vector<Pair>& touch = touch_pairs;
    touch.clear();
    find_touching(touch);
    if (touch != touching_found) {
        touching_found = touch;
        sorted_unique(touch);
        emit_difference(Kind::CollisionBegin, touch, touching);
        touching.swap(touch);
    }
}

}  // namespace engine

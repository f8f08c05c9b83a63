// The baseline the physics benchmarks measure against: a plain Bullet world
// set up the way our engine sets up its own (single-threaded, deterministic
// pairs, the same gravity, static objects asleep and their bounds left alone
// unless moved), with nothing of ours in it; and the contact events a plain
// Bullet program builds from the step's manifolds.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <utility>
#include <vector>

#include "spread.h"

struct RawBulletWorld {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

    RawBulletWorld() {
        world.setGravity(btVector3(0, -9.81f, 0));
        world.getDispatchInfo().m_deterministicOverlappingPairs = true;
        world.setForceUpdateAllAabbs(false);
    }

    // A static object as the engine keeps one: asleep, bounds set once.
    void add_static(btCollisionObject& o, int group = btBroadphaseProxy::StaticFilter,
                    int mask = btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter) {
        o.setCollisionFlags(o.getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
        o.forceActivationState(ISLAND_SLEEPING);
        world.addCollisionObject(&o, group, mask);
    }
};

// Trigger begins, stays and ends and collision begins as a plain Bullet
// program finds them: pairs with a point below zero distance in the step's
// manifolds, a trigger being an object without contact response, diffed
// against the last step. (It lags a step behind and keeps points of pairs
// that went to sleep, which is why the engine does not do it this way.)
struct RawContactEvents {
    using Pair = std::pair<const btCollisionObject*, const btCollisionObject*>;
    std::vector<Pair> triggers, touching, now_triggers, now_touching, scratch;
    std::uint64_t events = 0;

    void collect(btCollisionDispatcher& d) {
        now_triggers.clear();
        now_touching.clear();
        for (int i = 0; i < d.getNumManifolds(); ++i) {
            const btPersistentManifold* m = d.getManifoldByIndexInternal(i);
            bool touches = false;
            for (int k = 0; k < m->getNumContacts() && !touches; ++k)
                touches = m->getContactPoint(k).getDistance() < 0;
            if (!touches) continue;
            Pair p{m->getBody0(), m->getBody1()};
            if (p.second < p.first) std::swap(p.first, p.second);
            const bool trigger = !p.first->hasContactResponse() || !p.second->hasContactResponse();
            (trigger ? now_triggers : now_touching).push_back(p);
        }
        events += diff(now_triggers, triggers, true);
        events += diff(now_touching, touching, false);
    }

  private:
    std::uint64_t diff(std::vector<Pair>& now, std::vector<Pair>& last, bool with_stays_and_ends) {
        std::sort(now.begin(), now.end());
        now.erase(std::unique(now.begin(), now.end()), now.end());
        std::uint64_t n = 0;
        scratch.clear();
        std::set_difference(now.begin(), now.end(), last.begin(), last.end(),
                            std::back_inserter(scratch));
        n += scratch.size();
        if (with_stays_and_ends) {
            scratch.clear();
            std::set_intersection(now.begin(), now.end(), last.begin(), last.end(),
                                  std::back_inserter(scratch));
            n += scratch.size();
            scratch.clear();
            std::set_difference(last.begin(), last.end(), now.begin(), now.end(),
                                std::back_inserter(scratch));
            n += scratch.size();
        }
        last.swap(now);
        return n;
    }
};

// The baseline the physics benchmarks measure against: a plain Bullet world
// set up the way our engine sets up its own (single-threaded, deterministic
// pairs, the same gravity), with nothing of ours in it.
#pragma once

#include <btBulletDynamicsCommon.h>

struct RawBulletWorld {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

    RawBulletWorld() {
        world.setGravity(btVector3(0, -9.81f, 0));
        world.getDispatchInfo().m_deterministicOverlappingPairs = true;
    }
};

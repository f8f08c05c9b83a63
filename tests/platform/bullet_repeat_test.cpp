// Bullet on its own repeats bit for bit across machines: 200 boxes dropped in
// a heap onto the ground and stepped 600 times as the engine steps (one
// 0.02 s step a call, no substeps) end in the pinned state. The same hash is
// expected from every architecture the game ships on; a Bullet compiled with
// fused multiply-adds (Debian's arm64 library) ends elsewhere, and so would a
// change to how the engine drives Bullet.
#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Fnv {
    std::uint64_t h = 1469598103934665603ull;
    void add(btScalar v) {
        unsigned char b[sizeof v];
        std::memcpy(b, &v, sizeof v);
        for (unsigned char c : b) h = (h ^ c) * 1099511628211ull;
    }
};

std::string drop_boxes(int boxes, int steps) {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
    world.setGravity(btVector3(0, -9.81f, 0));
    world.getDispatchInfo().m_deterministicOverlappingPairs = true;

    btStaticPlaneShape ground_shape(btVector3(0, 1, 0), 0);
    btRigidBody ground(0, nullptr, &ground_shape);
    world.addRigidBody(&ground);

    btBoxShape box(btVector3(0.5f, 0.5f, 0.5f));
    btVector3 inertia;
    box.calculateLocalInertia(1, inertia);
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    for (int i = 0; i < boxes; ++i) {
        // Ten by ten layers, each a little turned and shifted against the one
        // below, so the heap topples and every rounding shows in the end.
        const int layer = i / 100, row = i / 10 % 10, col = i % 10;
        btTransform t;
        t.setIdentity();
        t.setOrigin(btVector3(col * 1.05f + layer * 0.3f, 0.6f + layer * 1.2f + row * 0.01f,
                              row * 1.05f - layer * 0.2f));
        t.setRotation(btQuaternion(btVector3(0, 1, 0), 0.1f * layer + 0.013f * i));
        btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &box, inertia);
        info.m_startWorldTransform = t;
        bodies.push_back(std::make_unique<btRigidBody>(info));
        world.addRigidBody(bodies.back().get());
    }
    for (int s = 0; s < steps; ++s) world.stepSimulation(0.02f, 0);

    Fnv f;
    for (const auto& b : bodies) {
        const btTransform& t = b->getWorldTransform();
        for (int k = 0; k < 3; ++k) f.add(t.getOrigin()[k]);
        const btQuaternion q = t.getRotation();
        f.add(q.x());
        f.add(q.y());
        f.add(q.z());
        f.add(q.w());
    }
    for (const auto& b : bodies) world.removeRigidBody(b.get());
    world.removeRigidBody(&ground);
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(f.h));
    return hex;
}

TEST(BulletRepeat, TwoHundredBoxesDroppedEndInThePinnedState) {
    EXPECT_EQ(drop_boxes(200, 600), "8dde8008c5b989e0");
}

}  // namespace

// The physics world and its bodies: the fixed step, body creation and
// settings, poses, velocities and forces. Shapes and colliders, contacts and
// queries have files of their own (physics_colliders.cpp,
// physics_contacts.cpp, physics_queries.cpp).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/physics/physics_world_impl.h"

namespace engine {

using namespace physics_detail;

// ---------------------------------------------------------------- layers

void LayerMatrix::set(int a, int b, bool collide) {
    // Pairs outside the layer range are ignored, which also keeps the shifts below within the
    // row's bits.
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return;
    if (collide) {
        // Both rows are written so that the matrix stays symmetric: set(2, 5, true) sets bit 5 of
        // row 2 and bit 2 of row 5, and collides gives the same answer either way round.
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
    // An unknown layer gets an empty mask, so it collides with nothing, in line with collides.
    if (layer < 0 || layer >= kLayerCount) return 0;
    return rows_[layer];
}

namespace {

// Bullet damping that gives the same per-step factor 1 / (1 + drag * dt):
// Bullet scales velocity by (1 - damping)^dt.
btScalar damping_for(float drag, float dt) {
    // Written as negated comparisons so that NaN also ends as no damping; a zero dt must not reach
    // the division.
    if (!(drag > 0.0f) || !(dt > 0.0f)) return 0;
    // Drag 2 and dt 0.5 give the factor 0.5, so damping is 1 - 0.5^2 = 0.75; Bullet then scales by
    // (1 - 0.75)^0.5 = 0.5, the factor wanted. The result depends on dt, so step recomputes it
    // when dt changes.
    double factor = 1.0 / (1.0 + double(drag) * dt);
    return btScalar(1.0 - std::pow(factor, 1.0 / dt));
}

}  // namespace

// ---------------------------------------------------------------- internals

PhysicsWorld::Impl::Impl(const LayerMatrix& m, Vec3 g, TriggerTest t)
    : layers(m), gravity(to_bt(g)), trigger_test(t) {
    // Ids start at 1: 0 is "none".
    body_by_id.resize(next_id, nullptr);
    collider_by_id.resize(next_id, nullptr);
    world.setGravity(gravity);
    // Bullet then handles pairs in a sorted order rather than that of its hash table, which
    // repeatable results need.
    world.getDispatchInfo().m_deterministicOverlappingPairs = true;
    // Static objects are put to sleep (so resting bodies on them are not
    // re-tested) and get their bounds refreshed when they are moved.
    world.setForceUpdateAllAabbs(false);
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
}

PhysicsWorld::Impl::~Impl() {
    // Bullet's world holds plain pointers to these objects, so they leave it before their records
    // are freed. Pending bodies are not in it and need no removal.
    for (auto& c : colliders)
        if (c->in_world) world.removeCollisionObject(c->object.get());
    for (auto& b : bodies)
        if (b->rb->isInWorld()) world.remove_body(*b);
}

// ---------------------------------------------------------------- Bullet's world and pairs

std::vector<btBroadphaseProxy*>& PhysicsWorld::Impl::PairCache::partners_of(
    const btBroadphaseProxy* p) {
    const std::size_t uid = std::size_t(p->m_uniqueId);
    if (uid >= partners_.size()) partners_.resize(uid + 1);
    return partners_[uid];
}

void PhysicsWorld::Impl::PairCache::unlink(btBroadphaseProxy* p, btBroadphaseProxy* q) {
    // A pair is recorded under both its proxies, so it is dropped from both lists; an entry
    // already gone is passed over.
    for (auto [a, b] : {std::pair{p, q}, std::pair{q, p}}) {
        std::vector<btBroadphaseProxy*>& list = partners_of(a);
        auto it = std::find(list.begin(), list.end(), b);
        if (it == list.end()) continue;
        *it = list.back();
        // The last entry fills the gap, so removal shifts nothing but doesn't keep the list's
        // order.
        list.pop_back();
    }
}

btBroadphasePair* PhysicsWorld::Impl::PairCache::addOverlappingPair(btBroadphaseProxy* p0,
                                                                    btBroadphaseProxy* p1) {
    const int before = getNumOverlappingPairs();
    btBroadphasePair* pair = btHashedOverlappingPairCache::addOverlappingPair(p0, p1);
    if (getNumOverlappingPairs() > before) {
        partners_of(p0).push_back(p1);
        partners_of(p1).push_back(p0);
    }
    return pair;
}

void* PhysicsWorld::Impl::PairCache::removeOverlappingPair(btBroadphaseProxy* p0,
                                                           btBroadphaseProxy* p1, btDispatcher* d) {
    const int before = getNumOverlappingPairs();
    void* info = btHashedOverlappingPairCache::removeOverlappingPair(p0, p1, d);
    if (getNumOverlappingPairs() < before) unlink(p0, p1);
    return info;
}

void PhysicsWorld::Impl::PairCache::cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* d) {
    // Visits only this proxy's partners instead of the whole cache. Cleaning frees a pair's
    // algorithm but leaves the pair in place, so the list being walked does not change.
    for (btBroadphaseProxy* q : partners_of(proxy))
        if (btBroadphasePair* pair = findPair(proxy, q)) cleanOverlappingPair(*pair, d);
}

void PhysicsWorld::Impl::PairCache::removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy,
                                                                          btDispatcher* d) {
    std::vector<btBroadphaseProxy*>& list = partners_of(proxy);
    // Calls Bullet's removal directly and unlinks itself, so the list shrinks on each pass even if
    // the cache no longer holds the pair. `list` stays valid meanwhile, as each partner's own list
    // was made when the pair was linked.
    while (!list.empty()) {
        btBroadphaseProxy* q = list.back();
        btHashedOverlappingPairCache::removeOverlappingPair(proxy, q, d);
        unlink(proxy, q);
    }
    std::vector<btBroadphaseProxy*>().swap(list);  // proxy ids are not reused
}

void PhysicsWorld::Impl::DynamicsWorld::add_body(BodyRecord& b) {
    // Bullet appends a body to this array only if it is not static, so growth shows that it went
    // in, and at which index. Remembering the index spares remove_body a linear search.
    const int before = m_nonStaticRigidBodies.size();
    addRigidBody(b.rb.get(), int(b.group), int(b.mask));
    b.moving_index = m_nonStaticRigidBodies.size() > before ? before : -1;
}

void PhysicsWorld::Impl::DynamicsWorld::remove_body(BodyRecord& b) {
    const int i = b.moving_index, last = m_nonStaticRigidBodies.size() - 1;
    // The kept index is only a hint: it is used if it is in range and the array holds this very
    // body there.
    if (i < 0 || i > last || m_nonStaticRigidBodies[i] != b.rb.get()) {
        removeRigidBody(b.rb.get());  // not where we kept it: Bullet searches
        b.moving_index = -1;
        return;
    }
    // As Bullet's own removal does once it has found the body: the last one
    // takes its place.
    m_nonStaticRigidBodies.swap(i, last);
    m_nonStaticRigidBodies.pop_back();
    // The body that filled the gap must learn its new index: removing index 1 of 5 brings the one
    // from 4 to 1. If the removed body was the last, `i` now equals the size and nothing moved.
    if (i < m_nonStaticRigidBodies.size()) body_of(m_nonStaticRigidBodies[i])->moving_index = i;
    b.moving_index = -1;
    // The base class's removal, because the array of moving bodies has already been dealt with
    // above.
    btCollisionWorld::removeCollisionObject(b.rb.get());
}

// The step moves objects that stayed put into the broadphase's tree of
// resting ones, one by one: after a bulk load that tree is rebuilt balanced.
void PhysicsWorld::Impl::balance_resting_tree() {
    btDbvt& resting = broadphase.m_sets[1];
    // Waits for at least 1024 leaves and twice the count at the last rebuild: after one at 3000
    // the next comes at 6000. The cost of rebuilding thus stays small for each object added.
    if (std::size_t(resting.m_leaves) < std::max<std::size_t>(1024, 2 * resting_balanced)) return;
    resting.optimizeTopDown(8);
    resting_balanced = std::size_t(resting.m_leaves);
}

void PhysicsWorld::Impl::added_to_broadphase(bool resting) {
    // Half of the objects present must be new before the moving tree is rebuilt, and at least
    // 1024: with 10000 present that takes 5000 additions.
    const std::size_t present = std::size_t(world.getNumCollisionObjects());
    if (++added_since_balance >= std::max<std::size_t>(1024, present / 2)) {
        // Small leaf groups: Bullet joins each group bottom-up in cubic time.
        broadphase.m_sets[0].optimizeTopDown(8);
        added_since_balance = 0;
    }
    // Static objects move into the tree of resting ones at the second step
    // after they came, one insertion each into a tree that deepens with every
    // one; many of them at once (a level's worth) move in groups instead,
    // with the tree rebuilt balanced as it doubles.
    if (resting && ++resting_since_move >= 512) {
        // Each call advances the broadphase by one stage, and an object that stayed put moves to
        // the resting tree after two, hence two calls.
        broadphase.calculateOverlappingPairs(&dispatcher);
        broadphase.calculateOverlappingPairs(&dispatcher);
        resting_since_move = 0;
        balance_resting_tree();
    }
}

std::uint32_t PhysicsWorld::Impl::take_id() {
    // Bodies and colliders index tables that grow together. Ids count upwards and erase_body
    // leaves its entry null, so an old id does not lead to a newer body.
    const std::uint32_t id = next_id++;
    body_by_id.resize(next_id, nullptr);
    collider_by_id.resize(next_id, nullptr);
    return id;
}

bool PhysicsWorld::Impl::carries_trigger(const BodyRecord& b) const {
    return std::any_of(b.colliders.begin(), b.colliders.end(),
                       [](const ColliderRecord* c) { return c->enabled && c->trigger; });
}

// Rebuilds the body's shape, mass, flags and filter from its settings, out
// of the world; it goes back in before the next step or query (see
// flush_pending): Bullet reads these only when a body is added.
void PhysicsWorld::Impl::rebuild(BodyRecord& b) {
    btRigidBody& rb = *b.rb;
    if (rb.isInWorld()) {
        world.remove_body(b);
        ++counts.bodies_removed;
    }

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
    rb.setDamping(damping_for(b.linear_drag, damping_dt), damping_for(b.angular_drag, damping_dt));
    if (b.kinematic) {
        rb.setLinearVelocity(btVector3(0, 0, 0));
        rb.setAngularVelocity(btVector3(0, 0, 0));
        // A target set for the coming step stays (a collider rebuilt in the
        // same update as a move must not hold the body back).
        if (b.target_for_step != steps + 1) b.motion->setWorldTransform(rb.getWorldTransform());
    }
    // Kinematic bodies must stay awake for their motion to be read, and
    // bodies carrying triggers so that their triggers follow them.
    if (b.kinematic || carries_trigger(b))
        rb.forceActivationState(DISABLE_DEACTIVATION);
    else if (rb.getActivationState() == DISABLE_DEACTIVATION)
        rb.forceActivationState(ACTIVE_TAG);
    rb.activate(true);
    if (!b.pending) {
        b.pending = true;
        pending.push_back(&b);
    }
}

// Called at the start of step and before queries, so both see every rebuilt body with its current
// shape and filter.
void PhysicsWorld::Impl::flush_pending() {
    for (BodyRecord* b : pending) {
        b->pending = false;
        world.add_body(*b);
        ++counts.bodies_inserted;
        added_to_broadphase(false);
    }
    pending.clear();
}

void PhysicsWorld::Impl::erase_body(BodyRecord& b) {
    // A body left in the queue would be added to the world after it was freed.
    if (b.pending) pending.erase(std::find(pending.begin(), pending.end(), &b));
    body_by_id[b.id] = nullptr;
    const std::uint32_t slot = b.slot;
    // The last record takes the freed slot, so bodies keep no stable order. The assignment can
    // free `b`, which is why its id and slot are read before it and `b` must not be used after.
    // The caller has already taken the body out of Bullet's world.
    bodies[slot] = std::move(bodies.back());
    bodies[slot]->slot = slot;
    bodies.pop_back();
}

// ---------------------------------------------------------------- world

PhysicsWorld::PhysicsWorld(const LayerMatrix& layers, Vec3 gravity, TriggerTest trigger_test)
    : layers_(layers), impl_(std::make_unique<Impl>(layers, gravity, trigger_test)) {}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::step(float dt) {
    // A zero, negative, NaN or infinite dt leaves the world as it was. Events are cleared so that
    // those of the last step are not reported again.
    if (!(dt > 0.0f) || !std::isfinite(dt)) {
        std::fprintf(stderr, "warning: physics step of %g s skipped\n", double(dt));
        events_.clear();
        return;
    }
    Impl& w = *impl_;
    // Damping was worked out for the old dt, so each body needs a new value to keep its drag.
    // Storing damping_dt lets rebuild and set_drag use the same one.
    if (dt != w.damping_dt) {
        w.damping_dt = dt;
        for (auto& b : w.bodies)
            b->rb->setDamping(damping_for(b->linear_drag, dt), damping_for(b->angular_drag, dt));
    }
    w.flush_pending();
    // One step of exactly dt: substeps would apply gravity and kinematic
    // motion once per call and break repeatability.
    w.dispatcher.in_step = true;
    w.world.stepSimulation(dt, 0);
    w.dispatcher.in_step = false;
    w.balance_resting_tree();
    // Counted before collect_events, whose trigger tests compare the step a collider was moved for
    // with the step just done.
    ++w.steps;
    w.collect_events(events_);
}

// ---------------------------------------------------------------- bodies

BodyId PhysicsWorld::create_body(const BodyDesc& d) {
    Impl& w = *impl_;
    auto b = std::make_unique<BodyRecord>();
    b->id = w.take_id();
    // The floor matters because Bullet takes mass 0 to mean an immovable body; a mass that is not
    // finite becomes 1.
    b->mass = std::isfinite(d.mass) ? std::max(d.mass, 1e-6f) : 1.0f;
    b->linear_drag = std::isfinite(d.linear_drag) ? std::max(d.linear_drag, 0.0f) : 0.0f;
    b->angular_drag = std::isfinite(d.angular_drag) ? std::max(d.angular_drag, 0.0f) : 0.0f;
    b->use_gravity = d.use_gravity;
    b->kinematic = d.kinematic;
    b->freeze_position = d.freeze_position;
    b->freeze_rotation = d.freeze_rotation;
    btTransform t = to_bt(finite(d.position) ? d.position : Vec3(0), d.rotation);
    b->motion = std::make_unique<btDefaultMotionState>(t);
    // An empty compound stands in as the shape, since no collider exists yet and Bullet needs one
    // to add a body.
    b->compound = std::make_unique<btCompoundShape>(false, 0);
    btRigidBody::btRigidBodyConstructionInfo info(b->mass, b->motion.get(), b->compound.get());
    b->rb = std::make_unique<btRigidBody>(info);
    // The index and pointer lead from Bullet's object back to the record. The record is held by
    // unique_ptr, so its address stays good when the `bodies` vector grows or erase_body reorders
    // it.
    b->rb->setUserIndex(kObjectBody);
    b->rb->setUserPointer(b.get());
    BodyId id{b->id};
    BodyRecord& ref = *b;
    ref.slot = std::uint32_t(w.bodies.size());
    w.body_by_id[id.value] = &ref;
    w.bodies.push_back(std::move(b));
    // Only queues the body: it joins Bullet's world at the next flush, though its pose can be read
    // and changed at once.
    w.rebuild(ref);
    return id;
}

void PhysicsWorld::destroy_body(BodyId id) {
    Impl& w = *impl_;
    BodyRecord* b = w.body(id);
    if (!b) return;
    if (b->rb->isInWorld()) {
        w.world.remove_body(*b);
        ++w.counts.bodies_removed;
    }
    // Walks a copy, because erasing a collider may change the body's own list. The body itself
    // goes last, as its colliders still refer to it.
    for (ColliderRecord* c : std::vector<ColliderRecord*>(b->colliders)) {
        w.remove_own_object(*c);
        w.erase_collider(*c);
    }
    b->colliders.clear();
    w.erase_body(*b);
}

const PhysicsWorld::Counts& PhysicsWorld::counts() const {
    return impl_->counts;
}

bool PhysicsWorld::has_body(BodyId id) const {
    return impl_->body(id) != nullptr;
}

Vec3 PhysicsWorld::position(BodyId id) const {
    // This is the pose Bullet last settled on: a target from set_kinematic_target does not show
    // until the next step. An unknown id gives the origin.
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
    // The motion state is overwritten below, so a kinematic target waiting for the coming step is
    // given up.
    b->target_for_step = 0;
    b->rb->setWorldTransform(t);
    // Bullet measures a kinematic body's velocity from this transform to the new one, so setting
    // both makes the jump count as no motion. The motion state must match too, or the next step
    // would take a kinematic body back.
    b->rb->setInterpolationWorldTransform(t);
    b->motion->setWorldTransform(t);
    b->rb->activate(true);
    // Bounds are not refreshed for every object each step (see setForceUpdateAllAabbs), so they
    // are updated here. A pending body has none in the broadphase yet.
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
        // A body that is not kinematic has no target to move towards and is placed there at once.
        set_pose(id, position, rotation);
        return;
    }
    // Bullet reads the motion state at the start of the next step and derives
    // the body's velocity from the move.
    b->motion->setWorldTransform(to_bt(position, rotation));
    // Marks the target as meant for the coming step so that rebuild leaves it alone. Set at step
    // count 41 it holds 42; after that step rebuild compares with 43, so the mark lapses by
    // itself.
    b->target_for_step = impl_->steps + 1;
}

Vec3 PhysicsWorld::velocity(BodyId id) const {
    const BodyRecord* b = impl_->body(id);
    return b ? to_vec(b->rb->getLinearVelocity()) : Vec3(0);
}

void PhysicsWorld::set_velocity(BodyId id, Vec3 v) {
    BodyRecord* b = impl_->body(id);
    // A kinematic body's velocity comes from its moves, so setting one is ignored.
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
    // Zero and negative masses are raised to the same floor as in create_body. The rebuild is
    // needed because the inertia depends on the mass.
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
    // Damping can change while the body is in the world, so no rebuild is needed.
    b->rb->setDamping(damping_for(b->linear_drag, impl_->damping_dt),
                      damping_for(b->angular_drag, impl_->damping_dt));
}

void PhysicsWorld::set_use_gravity(BodyId id, bool on) {
    BodyRecord* b = impl_->body(id);
    // An unchanged setting returns early, which saves taking the body out of the world and putting
    // it back.
    if (!b || b->use_gravity == on) return;
    b->use_gravity = on;
    impl_->rebuild(*b);
}

void PhysicsWorld::set_kinematic(BodyId id, bool on) {
    BodyRecord* b = impl_->body(id);
    if (!b || b->kinematic == on) return;
    b->kinematic = on;
    impl_->rebuild(*b);
    // A kinematic body's velocity is only what Bullet read off its moves; it
    // has none of its own, so let go it starts at rest.
    if (!on) {
        b->rb->setLinearVelocity(btVector3(0, 0, 0));
        b->rb->setAngularVelocity(btVector3(0, 0, 0));
    }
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
    // rebuild disables deactivation for kinematic bodies, so they don't report sleep.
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
    // Forces act over the next step, impulses change the velocity at once. For mass 2, a value of
    // 10 and dt 0.1, leaving drag aside, the speed changes by 0.5 as Force, 1 as Acceleration, 5
    // as Impulse and 10 as VelocityChange.
    switch (mode) {
        case ForceMode::Force:
            rb.applyCentralForce(to_bt(f));
            break;
        case ForceMode::Acceleration:
            // Multiplying by the mass cancels Bullet's division by it, so bodies of any mass gain
            // the same speed.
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
    // Turned by the rotation at the time of the call. For an unknown id rotation gives the
    // identity, and add_force then ignores the call.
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
            // `rel` is an offset in world axes, and Bullet adds the torque rel x f: a force (0,
            // 10, 0) at offset (1, 0, 0) gives (0, 0, 10). At the centre of mass this equals
            // add_force.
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

}  // namespace engine

// Questions asked of the world: ray casts, sphere overlaps, and the closest
// point of a body's colliders that an explosion pushes on.
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "platform/physics/physics_overlap.h"
#include "platform/physics/physics_world_impl.h"

namespace engine {

using namespace physics_detail;

// ---------------------------------------------------------------- explosions

// Closest point of a collider to `p`, in world space (p itself when inside).
Vec3 PhysicsWorld::Impl::closest_point(const ColliderRecord& c, Vec3 p) const {
    // Working in the collider's own frame lets the shapes be treated as centred and axis-aligned.
    // The last line maps the result back to world space.
    btTransform t = world_pose(c);
    btVector3 local = t.invXform(to_bt(p));
    btVector3 q = local;
    switch (c.kind) {
        case ColliderDesc::Kind::Box:
            // Clamping each axis leaves an inside point unchanged and moves an outside one to the
            // surface: half extents (1, 1, 1) turn (3, 0.5, 0) into (1, 0.5, 0).
            q = btVector3(std::clamp(float(local.x()), -c.half_extents.x, c.half_extents.x),
                          std::clamp(float(local.y()), -c.half_extents.y, c.half_extents.y),
                          std::clamp(float(local.z()), -c.half_extents.z, c.half_extents.z));
            break;
        case ColliderDesc::Kind::Sphere:
        case ColliderDesc::Kind::Capsule: {
            // The nearest point on the core segment along local y; a half_segment of 0 reduces it
            // to the centre. With half_segment 1 and radius 0.5, (2, 1, 0) gives axis (0, 1, 0), d
            // (2, 0, 0) and q (0.5, 1, 0).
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

// Finds the point of the body's enabled colliders nearest to the centre, scales the strength by
// its distance and pushes there through add_force_at_position, so a push off the centre of mass
// also turns the body.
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
        // The found flag accepts the first collider at whatever distance; on a tie the earlier
        // collider keeps its place.
        if (!found || d < best_d) {
            found = true;
            best = p;
            best_d = d;
        }
    }
    if (!found) return;
    float magnitude = strength;
    // Linear falloff: strength 100 and radius 10 at distance 4 give 60, and 0 at the rim. A radius
    // of zero or less skips both cutoff and falloff, so the full strength applies at any distance.
    if (radius > 0) {
        if (best_d > radius) return;
        magnitude = strength * (1.0f - best_d / radius);
    }
    // Lowering the centre tilts only the direction; the falloff above used the real one. With a
    // modifier of 2 and the nearest point 3 to the side, the push goes 3 sideways for every 2 up.
    Vec3 apparent = centre - upwards_modifier * kUp;
    Vec3 dir = best - apparent;
    float len = glm::length(dir);
    // With no modifier and the centre inside a collider, best equals the centre and there is no
    // direction to normalize, so the push goes straight up.
    dir = len > 1e-6f ? dir / len : kUp;
    add_force_at_position(id, dir * magnitude, best, mode);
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
        // A coarse test per object: a body's group joins the layers of all its solid colliders, so
        // one matching layer lets the whole body through. addSingleResult then checks the collider
        // actually hit.
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!hit_triggers && !o->hasContactResponse()) return false;
        return (std::uint32_t(proxy->m_collisionFilterGroup) & mask) != 0;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normal_in_world) override {
        // Bullet reports a compound's child index in m_triangleIndex; -1 stands for a shape
        // without parts.
        int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        const ColliderRecord* c = PhysicsWorld::Impl::resolve_index(r.m_collisionObject, index);
        // Leaving the closest fraction unchanged lets the ray go on to colliders behind the
        // rejected one.
        if (!c || !(c->group() & mask)) return m_closestHitFraction;
        hit = c;
        return ClosestRayResultCallback::addSingleResult(r, normal_in_world);
    }
};

// Appends the user id of each accepted contact to the caller's vector, which must outlive the
// probe. One collider can give several contact points, so ids may repeat.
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
        // Bullet can also report points that are still apart; a distance of 0 is touching and
        // counts.
        if (cp.getDistance() > 0) return 0;
        // Bullet may hand over the pair in either order.
        const btCollisionObjectWrapper* other = w0->getCollisionObject() == probe ? w1 : w0;
        const ColliderRecord* c = PhysicsWorld::Impl::resolve(other);
        if (c && (c->group() & mask)) out.push_back(c->user_id);
        return 0;
    }
};

// The objects whose bounds meet the probe's, tested one by one: spheres,
// capsules, boxes and compounds of them by the exact overlap tests
// (physics_overlap.h), anything else by Bullet's closest-point test of the pair.
struct OverlapCandidates : btBroadphaseAabbCallback {
    btCollisionWorld& world;
    btCollisionObject& probe_object;
    OverlapProbe& probe;
    std::vector<int> parts;
    OverlapCandidates(btCollisionWorld& w, btCollisionObject& o, OverlapProbe& p)
        : world(w), probe_object(o), probe(p) {}
    bool process(const btBroadphaseProxy* proxy) override {
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        // contactPairTest does not consult needsCollision itself, so the filter has to run here.
        if (o == &probe_object || !probe.needsCollision(o->getBroadphaseHandle())) return true;
        if (!overlapping_parts(probe_object, *o, parts)) {
            world.contactPairTest(&probe_object, o, probe);
            return true;
        }
        for (int index : parts) {
            const ColliderRecord* c = PhysicsWorld::Impl::resolve_index(o, index);
            if (c && (c->group() & probe.mask)) probe.out.push_back(c->user_id);
        }
        return true;
    }
};

}  // namespace

std::optional<RayHit> PhysicsWorld::ray_cast(Vec3 origin, Vec3 direction, float max_distance,
                                             std::uint32_t layer_mask, bool hit_triggers) const {
    float len = glm::length(direction);
    // Written as a negated comparison so that a NaN distance is refused too. An infinite one
    // passes and is cut to kLongestRay below.
    if (!finite(origin) || !std::isfinite(len) || len < 1e-12f || !(max_distance > 0))
        return std::nullopt;
    float distance = std::min(max_distance, kLongestRay);
    btVector3 from = to_bt(origin), to = to_bt(origin + direction / len * distance);
    RayProbe probe(from, to, layer_mask, hit_triggers);
    // Bodies that were just created or rebuilt stay out of Bullet's world until flushed; without
    // this the ray would miss them.
    impl_->flush_pending();
    impl_->world.rayTest(from, to, probe);
    if (!probe.hasHit() || !probe.hit) return std::nullopt;
    RayHit hit;
    hit.user_id = probe.hit->user_id;
    hit.point = to_vec(probe.m_hitPointWorld);
    hit.normal = to_vec(probe.m_hitNormalWorld.normalized());
    // The fraction is of the shortened ray: a max_distance of 50000 is cut to 10000, so a fraction
    // of 0.25 means 2500.
    hit.distance = float(probe.m_closestHitFraction) * distance;
    return hit;
}

std::vector<std::uint64_t> PhysicsWorld::overlap_sphere(Vec3 centre, float radius,
                                                        std::uint32_t layer_mask,
                                                        bool hit_triggers) const {
    std::vector<std::uint64_t> ids;
    if (!finite(centre) || !std::isfinite(radius) || radius < 0) return ids;
    // A radius of 0 is accepted and becomes a tiny sphere, in effect a point query.
    btSphereShape shape(std::max(radius, 1e-4f));
    // The probe never joins the world; its bounds are only used to search the broadphase, so there
    // is nothing to remove afterwards.
    btCollisionObject probe_object;
    probe_object.setCollisionShape(&shape);
    probe_object.setWorldTransform(btTransform(btQuaternion::getIdentity(), to_bt(centre)));
    OverlapProbe probe(&probe_object, layer_mask, hit_triggers, ids);
    impl_->flush_pending();
    btVector3 lo, hi;
    shape.getAabb(probe_object.getWorldTransform(), lo, hi);
    OverlapCandidates candidates(impl_->world, probe_object, probe);
    impl_->broadphase.aabbTest(lo, hi, candidates);
    // unique drops only neighbouring duplicates, hence the sort first: 7, 3, 7 becomes 3, 7. It
    // also makes the result independent of the order in which the broadphase visits objects.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

}  // namespace engine

/*
 * Decides whether a trigger's shape overlaps another object's shape at their current poses. Each
 * sphere, capsule or box becomes a solid: a point, segment or box core grown by a radius, so two
 * solids touch when their cores are no further apart than the two radii together. Two boxes are
 * instead compared with sharp corners, by separating axes. The work runs from the object pair to
 * its solids, then through a cheap bounding test to the exact one, and the indices of the
 * overlapping children come back. A shape with no such form makes the answer false, and the caller
 * then turns to Bullet's algorithm.
 */
#include "platform/physics/physics_overlap.h"

#include <algorithm>
#include <cmath>

namespace engine::physics_detail {

namespace {

btScalar clamp01(btScalar t) {
    return t < 0 ? 0 : (t > 1 ? 1 : t);
}

// The radius of a ball about the solid's centre holding all of it.
btScalar bound_of(const Solid& s) {
    switch (s.core) {
        case Solid::Core::Point:
            return s.radius;
        case Solid::Core::Segment:
            return s.half.y() + s.radius;
        case Solid::Core::Box:
            // The sharp extents already include the margin, so the radius is not added again.
            return s.sharp_half.length();
    }
    return 0;
}

void segment_ends(const Solid& s, btVector3& p, btVector3& q) {
    // Column 1 of the basis is the solid's own y axis in world space, so this holds only for
    // capsules standing along y, which solid_of makes sure of.
    const btVector3 axis = s.pose.getBasis().getColumn(1) * s.half.y();
    p = s.pose.getOrigin() - axis;
    q = s.pose.getOrigin() + axis;
}

// Squared distance from point `p` to the core box of `box`.
btScalar point_box2(const btVector3& p, const Solid& box) {
    // In the box's own frame its faces line up with the axes, and a rigid pose leaves distances
    // unchanged.
    const btVector3 local = box.pose.invXform(p);
    btScalar d2 = 0;
    for (int i = 0; i < 3; ++i) {
        // An axis on which the point lies between the faces adds nothing, so a point inside gives
        // 0. With half extents (1, 1, 1), local (3, 0, 2) gives 4 + 0 + 1 = 5.
        const btScalar over = std::abs(local[i]) - box.half[i];
        if (over > 0) d2 += over * over;
    }
    return d2;
}

btScalar point_segment2(const btVector3& p, const btVector3& a, const btVector3& b) {
    const btVector3 ab = b - a;
    const btScalar len2 = ab.length2();
    // A segment of no length would divide by zero; it is measured as the point a.
    const btScalar t = len2 > 0 ? clamp01((p - a).dot(ab) / len2) : 0;
    return (a + ab * t - p).length2();
}

// Squared distance between segments p1q1 and p2q2 (closest points of two
// segments, clamped to both).
btScalar segment_segment2(const btVector3& p1, const btVector3& q1, const btVector3& p2,
                          const btVector3& q2) {
    const btVector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const btScalar a = d1.length2(), e = d2.length2(), f = d2.dot(r);
    btScalar s = 0, t = 0;
    // The lengths divide below, so a segment of almost no length is treated as a point: both here,
    // then either one alone.
    if (a <= SIMD_EPSILON && e <= SIMD_EPSILON) return r.length2();
    if (a <= SIMD_EPSILON) {
        t = clamp01(f / e);
    } else {
        const btScalar c = d1.dot(r);
        if (e <= SIMD_EPSILON) {
            s = clamp01(-c / a);
        } else {
            const btScalar b = d1.dot(d2);
            const btScalar denom = a * e - b * b;
            // Parallel segments have a zero denominator and no single closest pair, so the search
            // starts from the first one's start.
            s = denom > 0 ? clamp01((b * f - c * e) / denom) : 0;
            // The best t for this s. If it falls off the second segment, it is clamped to that end
            // and s is solved again for the end, since the old s was best for a point no longer in
            // use.
            t = (b * s + f) / e;
            if (t < 0) {
                t = 0;
                s = clamp01(-c / a);
            } else if (t > 1) {
                t = 1;
                s = clamp01((b - c) / a);
            }
        }
    }
    return (p1 + d1 * s - (p2 + d2 * t)).length2();
}

// Squared distance from segment pq to the core box of `box`. Along the
// segment the squared distance is a convex sum of one quadratic per axis,
// each changing form where the segment crosses that axis's two faces: the
// least value lies at the least point of one of the pieces between those
// crossings.
btScalar segment_box2(const btVector3& p, const btVector3& q, const Solid& box) {
    const btVector3 a = box.pose.invXform(p);
    const btVector3 d = box.pose.invXform(q) - a;
    const btVector3& h = box.half;
    // Room for both ends of the segment and two crossings on each of three axes.
    btScalar cuts[8];
    int n = 0;
    cuts[n++] = 0;
    for (int i = 0; i < 3; ++i) {
        // A segment parallel to these faces never crosses them, and the division below would be by
        // zero.
        if (d[i] == 0) continue;
        for (btScalar face : {-h[i], h[i]}) {
            const btScalar t = (face - a[i]) / d[i];
            if (t > 0 && t < 1) cuts[n++] = t;
        }
    }
    cuts[n++] = 1;
    for (int i = 1; i < n; ++i)  // at most eight: insertion
        for (int k = i; k > 0 && cuts[k] < cuts[k - 1]; --k) std::swap(cuts[k], cuts[k - 1]);
    auto at = [&](btScalar t) {
        btScalar d2 = 0;
        for (int i = 0; i < 3; ++i) {
            const btScalar over = std::abs(a[i] + d[i] * t) - h[i];
            if (over > 0) d2 += over * over;
        }
        return d2;
    };
    btScalar best = std::min(at(0), at(1));
    for (int k = 0; k + 1 < n; ++k) {
        const btScalar t0 = cuts[k], t1 = cuts[k + 1];
        // Equal cuts, as where the segment passes through an edge of the box, leave an empty
        // piece.
        if (!(t1 > t0)) continue;
        // No face is crossed inside a piece, so its midpoint tells which side of every face the
        // whole piece is on.
        const btScalar mid = btScalar(0.5) * (t0 + t1);
        // The piece's quadratic A t^2 + B t + C: axes outside a face add a term.
        btScalar qa = 0, qb = 0;
        for (int i = 0; i < 3; ++i) {
            const btScalar x = a[i] + d[i] * mid;
            if (x > h[i]) {
                qa += d[i] * d[i];
                qb += 2 * d[i] * (a[i] - h[i]);
            } else if (x < -h[i]) {
                qa += d[i] * d[i];
                qb += 2 * d[i] * (a[i] + h[i]);
            }
        }
        // The vertex is clamped to its piece because the quadratic holds only there. With qa at 0
        // the distance is constant along the piece, and a neighbouring piece or a segment end
        // already covers it. For half extent 1 and x running from -3 to 3, the first piece has qa
        // 36 and qb -24, so its least point is t = 1/3, on the face, at distance 0.
        if (qa > 0) best = std::min(best, at(std::clamp(-qb / (2 * qa), t0, t1)));
    }
    return best;
}

// Sharp boxes by their separating axes: the three faces of each and the nine
// crossings of their edges.
bool boxes_overlap(const Solid& a, const Solid& b) {
    const btMatrix3x3& ba = a.pose.getBasis();
    const btMatrix3x3& bb = b.pose.getBasis();
    const btVector3& ea = a.sharp_half;
    const btVector3& eb = b.sharp_half;
    btScalar r[3][3], ar[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // Axis j of b as seen along axis i of a; every test below works in these terms, so
            // neither box is transformed.
            r[i][j] = ba.getColumn(i).dot(bb.getColumn(j));
            // Near-parallel edges cross in an axis of almost no length.
            ar[i][j] = std::abs(r[i][j]) + btScalar(1e-6);
        }
    const btVector3 dw = b.pose.getOrigin() - a.pose.getOrigin();
    const btScalar t[3] = {dw.dot(ba.getColumn(0)), dw.dot(ba.getColumn(1)),
                           dw.dot(ba.getColumn(2))};
    for (int i = 0; i < 3; ++i) {
        const btScalar rb = eb[0] * ar[i][0] + eb[1] * ar[i][1] + eb[2] * ar[i][2];
        // Strictly greater, so boxes that just touch count as overlapping. A single axis with a
        // gap is enough to prove them apart.
        if (std::abs(t[i]) > ea[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        const btScalar ra = ea[0] * ar[0][j] + ea[1] * ar[1][j] + ea[2] * ar[2][j];
        if (std::abs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]) > ra + eb[j]) return false;
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            // The axis is a's edge i crossed with b's edge j. It is perpendicular to both edges,
            // so only the other two extents of each box reach along it.
            const btScalar ra = ea[i1] * ar[i2][j] + ea[i2] * ar[i1][j];
            const btScalar rb = eb[j1] * ar[i][j2] + eb[j2] * ar[i][j1];
            if (std::abs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) > ra + rb) return false;
        }
    }
    return true;
}

// Squared distance between the cores of two solids, neither both boxes.
btScalar core_distance2(const Solid& a, const Solid& b) {
    using C = Solid::Core;
    // The switch below expects the cores in the order point, segment, box, so it needs only one
    // case for each mixed pair. Distance is symmetric, and the swap happens at most once.
    if (a.core > b.core) return core_distance2(b, a);
    btVector3 p, q, u, v;
    switch (a.core) {
        case C::Point:
            if (b.core == C::Point) return (a.pose.getOrigin() - b.pose.getOrigin()).length2();
            if (b.core == C::Box) return point_box2(a.pose.getOrigin(), b);
            segment_ends(b, p, q);
            return point_segment2(a.pose.getOrigin(), p, q);
        case C::Segment:
            segment_ends(a, p, q);
            if (b.core == C::Box) return segment_box2(p, q, b);
            segment_ends(b, u, v);
            return segment_segment2(p, q, u, v);
        case C::Box:
            break;
    }
    return 0;  // two boxes are tested sharp, never here
}

}  // namespace

// False means the shape has no solid form here. Fields that a core does not use keep whatever
// `out` held before, so read them only according to `core`.
bool solid_of(const btCollisionShape& shape, const btTransform& pose, Solid& out) {
    out.pose = pose;
    switch (shape.getShapeType()) {
        case SPHERE_SHAPE_PROXYTYPE: {
            const auto& s = static_cast<const btSphereShape&>(shape);
            out.core = Solid::Core::Point;
            out.radius = s.getRadius();
            return true;
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& s = static_cast<const btCapsuleShape&>(shape);
            // segment_ends takes the capsule's axis to be local y; capsules along x or z are left
            // to the caller's other test.
            if (s.getUpAxis() != 1) return false;
            out.core = Solid::Core::Segment;
            out.half = btVector3(0, s.getHalfHeight(), 0);
            out.radius = s.getRadius();
            return true;
        }
        case BOX_SHAPE_PROXYTYPE: {
            const auto& s = static_cast<const btBoxShape&>(shape);
            out.core = Solid::Core::Box;
            // Against spheres and capsules the box is its core grown by the margin, which rounds
            // its edges and corners while the faces stay in place: 0.46 with a margin of 0.04
            // still reaches 0.5.
            out.half = s.getHalfExtentsWithoutMargin();
            out.radius = s.getMargin();
            out.sharp_half = s.getHalfExtentsWithMargin();
            return true;
        }
        default:
            return false;
    }
}

bool solids_overlap(const Solid& a, const Solid& b) {
    // Bounding balls reject distant pairs before the costlier exact test.
    const btScalar reach = bound_of(a) + bound_of(b);
    if ((a.pose.getOrigin() - b.pose.getOrigin()).length2() > reach * reach) return false;
    if (a.core == Solid::Core::Box && b.core == Solid::Core::Box) return boxes_overlap(a, b);
    const btScalar r = a.radius + b.radius;
    // Comparing squares avoids a root, and equality counts as touching: two balls of radius 0.5
    // with centres 1 apart overlap.
    return core_distance2(a, b) <= r * r;
}

// The result tells whether the test could be made, not whether anything overlaps: true with empty
// `parts` means no contact. A trigger that is itself a compound gives false.
bool overlapping_parts(const btCollisionObject& trigger, const btCollisionObject& other,
                       std::vector<int>& parts) {
    parts.clear();
    Solid t;
    if (!solid_of(*trigger.getCollisionShape(), trigger.getWorldTransform(), t)) return false;
    const btCollisionShape& shape = *other.getCollisionShape();
    const btTransform& pose = other.getWorldTransform();
    Solid s;
    if (shape.getShapeType() != COMPOUND_SHAPE_PROXYTYPE) {
        if (!solid_of(shape, pose, s)) return false;
        // -1 stands for the whole shape, as there is no child to name.
        if (solids_overlap(t, s)) parts.push_back(-1);
        return true;
    }
    const auto& compound = static_cast<const btCompoundShape&>(shape);
    const int n = compound.getNumChildShapes();
    for (int i = 0; i < n; ++i) {
        if (!solid_of(*compound.getChildShape(i), pose * compound.getChildTransform(i), s)) {
            // One child without a solid form gives up the whole compound, and the indices found so
            // far are dropped so that no partial answer is left behind.
            parts.clear();
            return false;
        }
        if (solids_overlap(t, s)) parts.push_back(i);
    }
    return true;
}

}  // namespace engine::physics_detail

// Exact overlap tests of the convex shapes colliders are made of (spheres,
// capsules, boxes, and bodies' compounds of them), for the trigger pairs: the
// same answers Bullet's contact algorithms give for these shapes, without
// their general closest-point machinery. A box meets a sphere or a capsule
// with its edges rounded by its collision margin, as Bullet's sphere-box and
// convex-convex tests see it, and another box with its sharp edges, as
// Bullet's box-box test does. Private to the PhysicsWorld sources.
#pragma once

#include <btBulletCollisionCommon.h>

#include <vector>

namespace engine::physics_detail {

// One convex shape in the world: a core (a point, a segment along its own y
// axis or a box) swept by a radius.
struct Solid {
    enum class Core : unsigned char { Point, Segment, Box };
    Core core = Core::Point;
    btTransform pose = btTransform::getIdentity();
    btVector3 half{0, 0, 0};  // box: the core's half extents; segment: y holds its half length
    btScalar radius = 0;
    btVector3 sharp_half{0, 0, 0};  // a box's full half extents, for box against box
};

// The solid of a sphere, capsule or box shape at `pose`; false for any other shape.
bool solid_of(const btCollisionShape& shape, const btTransform& pose, Solid& out);

// Whether two solids overlap, touching included.
bool solids_overlap(const Solid& a, const Solid& b);

// Which parts of `other` overlap the solid `trigger` (touching counts):
// -1 for a shape that is one solid, the child index for a compound's
// children. False when either side holds a shape these tests do not cover
// (triangle meshes, height fields), which Bullet's own algorithm then tests.
bool overlapping_parts(const btCollisionObject& trigger, const btCollisionObject& other,
                       std::vector<int>& parts);

}  // namespace engine::physics_detail

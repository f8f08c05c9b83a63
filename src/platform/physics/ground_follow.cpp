/*
 * Sets an object `height` above the ground at each step, by casting a ray straight down through it
 * and changing only its y.
 */
#include "platform/physics/ground_follow.h"

#include "platform/physics/physics_components.h"
#include "platform/scene.h"
#include "platform/scene_object.h"

namespace engine {

void GroundFollow::describe(Fields<GroundFollow>& f) {
    f.field("height", &GroundFollow::height)
        .field("probe", &GroundFollow::probe)
        .field("ground", &GroundFollow::ground);
}

void GroundFollow::on_step(float) {
    Vec3 at = object().position();
    const float reach = probe > 0 ? probe : 0.0f;
    // Starting reach above the object also finds ground that lies higher than it: with probe 200
    // and y = 10 the ray runs from 210 down to -190.
    auto hit = scene().system<PhysicsSystem>().ray_cast(at + Vec3(0, reach, 0), Vec3(0, -1, 0),
                                                        2 * reach, ground,
                                                        /*hit_triggers=*/false);
    if (!hit) return;  // off the map: keep the height it has
    const float y = hit->point.y + height;
    if (y != at.y) object().set_position(Vec3(at.x, y, at.z));
}

void register_ground_follow(ComponentRegistry& r) {
    r.add<GroundFollow>();
}

}  // namespace engine

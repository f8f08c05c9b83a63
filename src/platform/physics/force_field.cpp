#include "platform/physics/force_field.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "platform/physics/physics_components.h"
#include "platform/scene.h"
#include "platform/scene_object.h"

namespace engine {

void ForceField::describe(Fields<ForceField>& f) {
    f.field("radius", &ForceField::radius)
        .field("pull", &ForceField::pull)
        .field("swirl", &ForceField::swirl)
        .field("lift", &ForceField::lift)
        .field("top", &ForceField::top)
        .field("layers", &ForceField::layers);
}

void ForceField::on_step(float) {
    if (radius <= 0) return;
    PhysicsSystem* physics = scene().find_system<PhysicsSystem>();
    if (!physics) return;
    const Vec3 centre = object().position();
    // The sphere reaches up the funnel as far as it reaches out.
    const float reach = std::max(radius, top);
    std::unordered_set<RigidBody*> seen;
    for (Collider* c :
         physics->overlap_sphere(centre + Vec3(0, top * 0.5f, 0), reach, layers, false)) {
        RigidBody* body = c->attached_body();
        if (!body || body->is_kinematic || !seen.insert(body).second) continue;
        // Never the body that carries the field (the tornado itself).
        if (body->object().get_component_in_children<ForceField>() == this) continue;
        const Vec3 p = body->object().position();
        Vec3 out(p.x - centre.x, 0, p.z - centre.z);
        const float d = std::sqrt(out.x * out.x + out.z * out.z);
        if (d > radius) continue;
        const float height = p.y - centre.y;
        Vec3 accel(0);
        if (d > 1e-3f) {
            out /= d;
            const float rim = d / radius;  // the pull grows towards the rim
            accel -= out * (pull * (0.4f + 0.6f * rim));
            // Round the axis: up x out gives the clockwise tangent seen from above
            // in our left-handed frame.
            const Vec3 tangent(out.z, 0, -out.x);
            accel += tangent * swirl * (1.0f - 0.5f * rim);
        }
        if (height < top) accel.y += lift * (1.0f - std::max(0.0f, height) / top) + 9.81f * 0.6f;
        body->add_force(accel, ForceMode::Acceleration);
        body->wake_up();
    }
}

void register_force_field(ComponentRegistry& r) {
    r.add<ForceField>();
}

}  // namespace engine

#include "effects/forcecolin.h"

#include "platform/physics/physics_components.h"
#include "platform/scene.h"
#include "platform/scene_object.h"

void FORCEcolin::describe(engine::Fields<FORCEcolin>& f) {
    f.field("radius", &FORCEcolin::radius)
        .field("power", &FORCEcolin::power)
        .field("times", &FORCEcolin::times);
}

void FORCEcolin::on_step(float dt) {
    times += dt;
    if (!(times > 0.015f)) return;
    const engine::Vec3 centre = object().position();
    auto& physics = scene().system<engine::PhysicsSystem>();
    // Every collider of every layer, triggers too. The body must sit on the
    // collider's own object: a collider on a child of a body is passed over,
    // and a body with two colliders in reach is pushed twice.
    for (engine::Collider* c : physics.overlap_sphere(centre, radius, engine::LayerMask{~0u}, true))
        if (auto* body = c->object().get_component<engine::RigidBody>())
            body->add_explosion_force(power, centre, radius, -1.0f, engine::ForceMode::Force);
    times = 0;
}

TORNADO_REGISTER_COMPONENT(FORCEcolin);

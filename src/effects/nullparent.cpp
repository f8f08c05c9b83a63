#include "effects/nullparent.h"

#include "effects/get_heavy.h"
#include "platform/physics/physics_components.h"
#include "platform/scene_object.h"

void Nullparent::on_start() {
    Perantnull();
}

engine::Routine Nullparent::Perantnull() {
    co_await engine::wait_seconds(3.0);
    if (auto* body = object().get_component<engine::RigidBody>()) {
        body->set_use_gravity(true);
        body->set_kinematic(false);
        body->set_mass(1.0f);
    }
    // Its set-up runs before its first step and so records the mass of 1.
    if (auto* heavy = object().get_component<GetHeavy>()) heavy->set_enabled(true);
    object().detach();
}

TORNADO_REGISTER_COMPONENT(Nullparent);

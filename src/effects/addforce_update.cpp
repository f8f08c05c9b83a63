#include "effects/addforce_update.h"

#include "platform/physics/physics_components.h"
#include "platform/random.h"
#include "platform/scene_object.h"

void AddforceUpdate::describe(engine::Fields<AddforceUpdate>& f) {
    f.field("powermin", &AddforceUpdate::powermin)
        .field("powermax", &AddforceUpdate::powermax)
        .field("power", &AddforceUpdate::power)
        .field("Right", &AddforceUpdate::Right)
        .field("Left", &AddforceUpdate::Left)
        .field("speed", &AddforceUpdate::speed);
}

void AddforceUpdate::on_start() {
    power = random().range_float(powermin, powermax);
    Right = random().range_float(-Right, Right);
    Left = random().range_float(-Left, Left);
}

// A power of 8 or less pushes nothing, so the default range of 5 to 5 leaves
// the body alone. A negative Right recovers by 0.0115 a step but a positive
// one decays by only 0.0015; Left moves by 0.0015 either way, and a Left just
// below zero rises and falls back within the same step, keeping its value.
void AddforceUpdate::on_step(float dt) {
    if (!(power > 8)) return;
    if (Right < 0) Right += 0.0115f;
    if (Left < 0) Left += 0.0015f;
    power -= 0.2f;
    if (Right > 0) Right -= 0.0015f;
    if (Left > 0) Left -= 0.0015f;
    if (auto* body = object().get_component<engine::RigidBody>())
        body->add_force(engine::Vec3(Left, power, Right) * speed * dt, engine::ForceMode::Force);
}

TORNADO_REGISTER_COMPONENT(AddforceUpdate);

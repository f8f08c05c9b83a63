#include "effects/get_heavy.h"

#include "inhabitants/move_vehicle.h"
#include "platform/physics/physics_components.h"
#include "platform/scene_object.h"

void GetHeavy::describe(engine::Fields<GetHeavy>& f) {
    f.field("newmass", &GetHeavy::newmass)
        .field("Orginalmass", &GetHeavy::Orginalmass)
        .field("times", &GetHeavy::times)
        .tests_tag("EXPLODE")
        .tests_tag("SkyRescue")
        .tests_tag("Boundry2");
}

// Started late (Nullparent switches it on after setting the mass to 1), it
// records the mass of that moment.
void GetHeavy::on_start() {
    times = 0;
    auto* body = object().get_component<engine::RigidBody>();
    newmass = Orginalmass = body ? body->get_mass() : 0.0f;
    onoff2 = true;
}

void GetHeavy::on_trigger_begin(engine::SceneObject& other) {
    if (onoff2 && other.has_tag("SkyRescue")) {
        if (auto* vehicle = object().get_component<MoveVehicle>()) vehicle->set_enabled(true);
        onoff2 = false;
    }
}

// Counted per contact: two destruction volumes at once weigh twice as fast.
void GetHeavy::on_trigger_stay(engine::SceneObject& other) {
    if (!other.has_tag("EXPLODE")) return;
    times += step_length();
    if (times > 0.5f) {
        newmass += 0.02f;
        if (auto* body = object().get_component<engine::RigidBody>()) body->set_mass(newmass);
        times = 0;
    }
}

// The restore volume only resets the count: the body keeps its present mass
// until the next half second in the destruction volume sets it to the
// starting mass plus 0.02.
void GetHeavy::on_trigger_end(engine::SceneObject& other) {
    if (other.has_tag("Boundry2")) newmass = Orginalmass;
}

TORNADO_REGISTER_COMPONENT(GetHeavy);

/*
 * Runs the collapse as one timed routine from on_start, while contact with the sea separately
 * schedules the stack's removal. Each path has its own flag, so neither runs twice.
 */
#include "structures/smoke_stack.h"

#include "platform/physics/physics_components.h"
#include "platform/scene_object.h"

void SmokeStack::describe(engine::Fields<SmokeStack>& f) {
    f.field("emit", &SmokeStack::emit)
        .field("rope", &SmokeStack::rope)
        .field("rope2", &SmokeStack::rope2)
        .field("sparks", &SmokeStack::sparks)
        .field("sparks2", &SmokeStack::sparks2)
        .field("Reebar", &SmokeStack::Reebar)
        .tests_tag("SeaSurface");
}

void SmokeStack::on_start() {
    if (onoff2) {
        EnableFall();
        onoff2 = false;
    }
}

engine::Routine SmokeStack::EnableFall() {
    set_active(sparks, true);
    set_active(Reebar, true);
    co_await engine::wait_seconds(0.5);
    drop(rope);
    drop(rope2);
    // This wait follows the first, so the smoke stops and the cables go about 2.5 seconds after
    // the start, giving them 2 seconds to fall.
    co_await engine::wait_seconds(2.0);
    Detachparticals();
    remove(rope);
    remove(rope2);
    set_active(sparks2, true);
}

// The smoke already in the air drifts on and fades by itself; the emitter's
// object goes once its last particle has died.
void SmokeStack::Detachparticals() {
    engine::ParticleEmitter* smoke = emit.get();
    // Without an emitter only the smoke step is skipped; EnableFall still clears the cables and
    // shows the second sparks.
    if (!smoke) return;
    smoke->object().detach();
    smoke->set_max_emission(0);
    smoke->set_remove_when_finished(true);
}

void SmokeStack::drop(const engine::ObjectHandle& piece) {
    if (engine::SceneObject* o = piece.get())
        if (auto* body = o->get_component<engine::RigidBody>()) {
            body->set_use_gravity(true);
            body->set_kinematic(false);
        }
}

void SmokeStack::on_trigger_begin(engine::SceneObject& other) {
    if (onoff && other.has_tag("SeaSurface")) {
        // Cleared at the first contact, so the 35 seconds run from then and later contacts
        // schedule nothing more.
        onoff = false;
        remove(object().handle(), 35.0);
    }
}

TORNADO_REGISTER_COMPONENT(SmokeStack);

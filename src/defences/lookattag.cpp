#include "defences/lookattag.h"

#include "platform/scene_object.h"

void lookattag::describe(engine::Fields<lookattag>& f) {
    f.field("turretpan", &lookattag::turretpan).tests_tag("Player");
}

// Each frame closes the share dt x 0.4 of the remaining angle, so a gap
// shrinks roughly as e^(-0.4 t) whatever the frame rate.
void lookattag::on_frame(float dt) {
    engine::SceneObject* target = mytarget1.get();
    engine::SceneObject* pan = turretpan.get();
    if (!target || !pan) return;
    pan->turn_towards(pan->look_rotation_to(target->position()), dt * 0.4f,
                      engine::Blend::Spherical);
}

void lookattag::on_trigger_begin(engine::SceneObject& other) {
    if (other.has_tag("Player")) mytarget1 = other.handle();
}

void lookattag::on_trigger_stay(engine::SceneObject& other) {
    if (other.has_tag("Player")) mytarget1 = other.handle();
}

// Unlike the gun, the pan keeps its target when something else leaves.
void lookattag::on_trigger_end(engine::SceneObject& other) {
    if (mytarget1.get() == &other) mytarget1.reset();
}

TORNADO_REGISTER_COMPONENT(lookattag);

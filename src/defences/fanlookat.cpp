#include "defences/fanlookat.h"

#include "platform/scene_object.h"

void fanlookat::describe(engine::Fields<fanlookat>& f) {
    f.field("myTarget", &fanlookat::myTarget)
        .field("myTargetrans", &fanlookat::myTargetrans)
        .looks_up("Collider4(Far)")
        .tests_tag("SkySpecialforces");
}

// Looked up once: a tracker that finds no "Collider4(Far)" never turns.
void fanlookat::on_start() {
    myTarget = find("Collider4(Far)");
    myTargetrans = myTarget;
}

// Yaw only, closing the share dt x 0.3 of the gap each step (about 26
// percent of it a second).
void fanlookat::on_step(float dt) {
    if (!lookat) return;
    engine::SceneObject* target = myTargetrans.get();
    if (!target) return;
    engine::SceneObject& self = object();
    self.turn_towards(self.yaw_rotation_to(target->position()), dt * 0.3f, engine::Blend::Linear);
}

void fanlookat::on_trigger_begin(engine::SceneObject& other) {
    if (other.has_tag("SkySpecialforces")) lookat = true;
}

void fanlookat::on_trigger_end(engine::SceneObject& other) {
    if (other.has_tag("SkySpecialforces")) lookat = false;
}

TORNADO_REGISTER_COMPONENT(fanlookat);

#include "defences/sam_rocket.h"

#include "platform/scene_object.h"

void SAMrocket::describe(engine::Fields<SAMrocket>& f) {
    f.field("emit", &SAMrocket::emit)
        .field("explosion", &SAMrocket::explosion)
        .field("LookAt", &SAMrocket::LookAt)
        .field("myTarget", &SAMrocket::myTarget)
        .field("myRange", &SAMrocket::myRange)
        .field("mySpeed", &SAMrocket::mySpeed)
        .looks_up("FireWorktarget")
        .tests_tag("Scud");
}

// The rocket moves along the heading it took last frame, then re-aims, so a
// target that is moved or replaced is followed at once. After exploding it
// flies on, unarmed, for the 0.1 s until it is removed.
void SAMrocket::on_frame(float dt) {
    mySpeed -= dt;
    LookAt = find("FireWorktarget");
    myTarget = LookAt;
    object().move_own(engine::kForward * (dt * mySpeed));
    myDist += dt * mySpeed;
    // A rocket whose speed runs out short of its range would stop, fly
    // backwards and stay in the level until its target went: it explodes
    // where it stalls instead.
    if (onoff && (myDist >= myRange || mySpeed <= 0)) Explode();
    if (engine::SceneObject* target = myTarget.get())
        object().look_at(target->position());
    else if (onoff)
        Explode();
}

void SAMrocket::on_trigger_begin(engine::SceneObject& other) {
    if (onoff && other.has_tag("Scud")) Explode();
}

void SAMrocket::on_collision_begin(engine::SceneObject& other) {
    if (onoff && other.has_tag("Scud")) Explode();
}

void SAMrocket::Explode() {
    Detachparticals();
    instantiate_one_of(explosion, object().position(), engine::identity_rotation());
    onoff = false;
    remove(object().handle(), 0.1);
}

// The trail stays where it is, makes no new particles and removes itself
// once the last of them has died.
void SAMrocket::Detachparticals() {
    engine::ParticleEmitter* trail = emit.get();
    if (!trail) return;
    trail->object().detach();
    trail->set_max_emission(0);
    trail->set_remove_when_finished(true);
}

TORNADO_REGISTER_COMPONENT(SAMrocket);

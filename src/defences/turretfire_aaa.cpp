#include "defences/turretfire_aaa.h"

#include "platform/physics/physics_components.h"
#include "platform/scene_object.h"

namespace {

void launch(engine::SceneObject* copy, engine::Vec3 velocity) {
    if (!copy) return;
    if (auto* body = copy->get_component<engine::RigidBody>()) body->set_velocity(velocity);
}

}  // namespace

void TurretfireAAA::describe(engine::Fields<TurretfireAAA>& f) {
    f.field("projectile", &TurretfireAAA::projectile)
        .field("projectileSpeed", &TurretfireAAA::projectileSpeed)
        .field("emptyshellspeed", &TurretfireAAA::emptyshellspeed)
        .field("coolDown", &TurretfireAAA::coolDown)
        .field("timer", &TurretfireAAA::timer)
        .field("particleTemplate", &TurretfireAAA::particleTemplate)
        .field("emptyshell", &TurretfireAAA::emptyshell)
        .field("shellcasepos", &TurretfireAAA::shellcasepos)
        .field("mytarget", &TurretfireAAA::mytarget)
        .tests_tag("Enemy");
}

// At most one shot a frame: a cool-down shorter than a frame fires every frame.
// The timer runs on while the gun is idle, so a new target is shot at once.
void TurretfireAAA::on_frame(float dt) {
    timer += dt;
    if (mytarget && coolDown < timer) Fire();
}

// Each part needs its template (and the casing its port); a missing one is
// left out and the rest of the shot goes ahead.
void TurretfireAAA::Fire() {
    engine::SceneObject& gun = object();
    if (engine::SceneObject* effect = instantiate(particleTemplate, gun.position(), gun.rotation()))
        remove(effect->handle(), 5.0);
    if (engine::SceneObject* port = shellcasepos.get())
        launch(instantiate(emptyshell, port->position(), port->rotation()),
               gun.right() * emptyshellspeed);
    launch(instantiate(projectile, gun.position(), gun.rotation()),
           gun.forward() * projectileSpeed);
    timer = 0;
}

// With several enemies in range the target is whichever reported last.
void TurretfireAAA::on_trigger_begin(engine::SceneObject& other) {
    if (other.has_tag("Enemy")) mytarget = other.handle();
}

void TurretfireAAA::on_trigger_stay(engine::SceneObject& other) {
    if (other.has_tag("Enemy")) mytarget = other.handle();
}

// Any enemy leaving clears the target, even one that was not it; another
// still in range is taken again at its next persisting contact.
void TurretfireAAA::on_trigger_end(engine::SceneObject& other) {
    if (other.has_tag("Enemy")) mytarget.reset();
}

TORNADO_REGISTER_COMPONENT(TurretfireAAA);

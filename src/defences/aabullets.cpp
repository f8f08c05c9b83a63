/*
 * Removal is scheduled once at the start and a collision leaves it alone, so repeated hits bring
 * repeated explosions.
 */
#include "defences/aabullets.h"

#include "platform/scene_object.h"

void AAbullets::describe(engine::Fields<AAbullets>& f) {
    f.field("Explosion", &AAbullets::Explosion);
}

void AAbullets::on_start() {
    remove(object().handle(), 2.0);
}

void AAbullets::on_collision_begin(engine::SceneObject&) {
    instantiate(Explosion, object().position(), object().rotation());
}

TORNADO_REGISTER_COMPONENT(AAbullets);

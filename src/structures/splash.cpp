/*
 * The first trigger contact tagged "SeaSurface" spawns a `Water1` effect here, then removes the
 * object.
 */
#include "structures/splash.h"

#include "platform/scene_object.h"

void Splash::describe(engine::Fields<Splash>& f) {
    f.field("Water1", &Splash::Water1).tests_tag("SeaSurface");
}

void Splash::on_trigger_begin(engine::SceneObject& other) {
    if (!onoff || !other.has_tag("SeaSurface")) return;
    // The splash stands upright whatever the falling thing's turn.
    instantiate_one_of(Water1, object().position(), engine::identity_rotation());
    // Further sea contacts before the object is gone add no second splash.
    onoff = false;
    remove(object().handle());
}

TORNADO_REGISTER_COMPONENT(Splash);

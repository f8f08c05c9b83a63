#include "structures/splash.h"

#include "platform/random.h"
#include "platform/scene_object.h"

void Splash::describe(engine::Fields<Splash>& f) {
    f.field("Water1", &Splash::Water1)
        .tests_tag("SeaSurface");
}

void Splash::on_trigger_begin(engine::SceneObject& other) {
    if (!onoff || !other.has_tag("SeaSurface")) return;
    if (!Water1.empty()) {
        int pick = random().range_int(0, static_cast<int>(Water1.size()));
        // The splash stands upright whatever the falling thing's turn.
        instantiate(Water1[static_cast<std::size_t>(pick)], object().position(),
                    engine::identity_rotation());
    }
    onoff = false;
    remove(object().handle());
}

TORNADO_REGISTER_COMPONENT(Splash);

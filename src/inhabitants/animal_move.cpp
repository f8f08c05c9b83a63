#include "inhabitants/animal_move.h"

#include "platform/scene_object.h"

void ANIMALmove::describe(engine::Fields<ANIMALmove>& f) {
    f.field("Tornado", &ANIMALmove::Tornado)
        .field("Tornadopos", &ANIMALmove::Tornadopos)
        .field("MoveAnimal", &ANIMALmove::MoveAnimal)
        .looks_up("Tornado");
}

void ANIMALmove::on_start() {
    Tornado = find("Tornado");
    Tornadopos = Tornado;
}

void ANIMALmove::on_frame(float dt) {
    engine::SceneObject& o = object();
    // It steps first and turns after, so it walks a little off the line to the tornado.
    o.move_own(engine::kForward * (dt * MoveAnimal));
    if (engine::SceneObject* target = Tornadopos.get())
        o.turn_towards(o.look_rotation_to(target->position()), dt * 0.5f);
}

TORNADO_REGISTER_COMPONENT(ANIMALmove);

#include "structures/destroy_game_obj.h"

#include "platform/scene_object.h"

void DestroyGameOBJ::describe(engine::Fields<DestroyGameOBJ>& f) {
    f.matches_name("Ocean");
}

// Matched by name, not by tag: the sea's trigger volume carries the sea's tag.
void DestroyGameOBJ::on_collision_begin(engine::SceneObject& other) {
    if (other.name() == "Ocean") remove(object().handle());
}

TORNADO_REGISTER_COMPONENT(DestroyGameOBJ);

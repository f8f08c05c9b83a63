#include "structures/sinkobjects.h"

#include "platform/physics/physics_components.h"
#include "platform/scene_object.h"

void Sinkobjects::on_create() {
    Quit();
}

engine::Routine Sinkobjects::Quit() {
    co_await engine::wait_seconds(24.0);
    // As a trigger the collider holds nothing up, so the piece falls through.
    if (auto* collider = object().get_component<engine::Collider>()) collider->set_trigger(true);
    remove(object().handle(), 2.0);
}

TORNADO_REGISTER_COMPONENT(Sinkobjects);

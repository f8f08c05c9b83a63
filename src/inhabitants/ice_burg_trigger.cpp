/*
 * Switches BrakeWater on at the first "Ship" contact and then drops its latch, so later contacts
 * do nothing.
 */
#include "inhabitants/ice_burg_trigger.h"

#include "platform/scene_object.h"

void IceBurgTrigger::describe(engine::Fields<IceBurgTrigger>& f) {
    f.field("BrakeWater", &IceBurgTrigger::BrakeWater).tests_tag("Ship");
}

void IceBurgTrigger::on_trigger_begin(engine::SceneObject& other) {
    if (onoff && other.has_tag("Ship")) {
        set_active(BrakeWater, true);
        onoff = false;
    }
}

TORNADO_REGISTER_COMPONENT(IceBurgTrigger);

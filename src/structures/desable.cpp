/*
 * Runs one routine from on_start: a single wait of settime seconds, then its own object goes
 * inactive.
 */
#include "structures/desable.h"

#include "platform/scene_object.h"

void desable::describe(engine::Fields<desable>& f) {
    f.field("settime", &desable::settime);
}

void desable::on_start() {
    Timer();
}

engine::Routine desable::Timer() {
    co_await engine::wait_seconds(settime);
    object().set_active(false);
}

TORNADO_REGISTER_COMPONENT(desable);

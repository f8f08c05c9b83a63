#include "structures/power_on.h"

#include "platform/random.h"
#include "platform/scene_object.h"

void PowerON::describe(engine::Fields<PowerON>& f) {
    f.field("LightsON", &PowerON::LightsON)
        .field("BLINK", &PowerON::BLINK)
        .field("blicktime", &PowerON::blicktime)
        .field("WindowExp", &PowerON::WindowExp)
        .field("LightON", &PowerON::LightON)
        .field("LightOFF", &PowerON::LightOFF)
        .tests_tag("IronCannon");
}

void PowerON::on_start() {
    set_active(LightOFF, false);
    if (BLINK) Blink();
}

// Off for two intervals, on for one, off for one, on for 0.07 s, then off
// for good.
engine::Routine PowerON::Blink() {
    blicktime = random().range_float(0.05f, 0.4f);
    show_lit(false);
    co_await engine::wait_seconds(blicktime);
    co_await engine::wait_seconds(blicktime);
    show_lit(true);
    co_await engine::wait_seconds(blicktime);
    show_lit(false);
    co_await engine::wait_seconds(blicktime);
    show_lit(true);
    co_await engine::wait_seconds(0.07);
    show_lit(false);
}

// No latch: `LightsON` is never cleared, but the object is gone after the hit.
void PowerON::on_trigger_begin(engine::SceneObject& other) {
    if (!LightsON || !other.has_tag("IronCannon")) return;
    instantiate_one_of(WindowExp, object().position(), object().rotation());
    remove(object().handle());
}

void PowerON::show_lit(bool lit) {
    set_active(LightON, lit);
    set_active(LightOFF, !lit);
}

TORNADO_REGISTER_COMPONENT(PowerON);

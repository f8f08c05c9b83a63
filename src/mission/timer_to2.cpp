#include "mission/timer_to2.h"

#include "mission/countdown.h"
#include "platform/scene_object.h"

void TimerTo2::describe(engine::Fields<TimerTo2>& f) {
    f.field("OnOff", &TimerTo2::OnOff)
        .field("Countdown", &TimerTo2::Countdown)
        .looks_up(std::string(::Countdown::kObject), engine::Need::EveryLevel)
        .tests_tag("EXPLODE");
}

void TimerTo2::on_start() {
    OnOff = true;
    engine::SceneObject* o = find(::Countdown::kObject);
    Countdown = o ? o->handle() : engine::ObjectHandle{};
}

void TimerTo2::on_trigger_begin(engine::SceneObject& other) {
    if (!OnOff || !other.has_tag("EXPLODE")) return;
    engine::SceneObject* o = Countdown.get();
    ::Countdown* clock = o ? o->get_component<::Countdown>() : nullptr;
    if (!clock) return;  // no mission controller: the volume does nothing
    // The latch is never re-armed: a volume cuts the clock once.
    clock->timeLeft = 2;
    OnOff = false;
}

TORNADO_REGISTER_COMPONENT(TimerTo2);

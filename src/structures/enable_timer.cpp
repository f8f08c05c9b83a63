/*
 * Puts five objects into their opening state on creation, then runs one routine that changes them
 * in turn. The waits follow one another, so each timer counts from the previous switch and not
 * from creation.
 */
#include "structures/enable_timer.h"

#include "platform/scene_object.h"

void EnableTimer::describe(engine::Fields<EnableTimer>& f) {
    f.field("enablesomething1", &EnableTimer::enablesomething1)
        .field("enablesomething2", &EnableTimer::enablesomething2)
        .field("enablesomething3", &EnableTimer::enablesomething3)
        .field("enablesomething4", &EnableTimer::enablesomething4)
        .field("Disableomething", &EnableTimer::Disableomething)
        .field("timerEN1", &EnableTimer::timerEN1)
        .field("timerEN2", &EnableTimer::timerEN2)
        .field("timerEN3", &EnableTimer::timerEN3)
        .field("timerEN4", &EnableTimer::timerEN4);
}

void EnableTimer::on_create() {
    set_active(enablesomething1, false);
    set_active(enablesomething2, false);
    set_active(enablesomething3, false);
    set_active(enablesomething4, false);
    set_active(Disableomething, true);
    Timer();
}

// The last object goes off after three waits of the fourth length.
engine::Routine EnableTimer::Timer() {
    // With timers of 1, 2, 3 and 4 seconds the objects come on at about 1, 3, 6 and 10 seconds,
    // and Disableomething goes off at about 18, since 10 + 4 + 4 = 18.
    co_await engine::wait_seconds(timerEN1);
    set_active(enablesomething1, true);
    co_await engine::wait_seconds(timerEN2);
    set_active(enablesomething2, true);
    co_await engine::wait_seconds(timerEN3);
    set_active(enablesomething3, true);
    co_await engine::wait_seconds(timerEN4);
    set_active(enablesomething4, true);
    co_await engine::wait_seconds(timerEN4);
    co_await engine::wait_seconds(timerEN4);
    set_active(Disableomething, false);
}

TORNADO_REGISTER_COMPONENT(EnableTimer);

#include "player/robo_control.h"

void RoboControl::describe(engine::Fields<RoboControl>& f) {
    describe_steering(f);
}

void RoboControl::on_start() {
    set_up_steering();
}

// A walker backs up at about half the jet's rate.
void RoboControl::on_step(float dt) {
    steer(830, dt);
}

TORNADO_REGISTER_COMPONENT(RoboControl);

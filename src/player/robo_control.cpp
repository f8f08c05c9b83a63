#include "player/robo_control.h"

#include "player/side_target_steering.h"

void RoboControl::describe(engine::Fields<RoboControl>& f) { player::describe_side_target_steering(f); }

void RoboControl::on_start() { player::side_target_setup(*this); }

// A walker backs up at half the jet's rate.
void RoboControl::on_step(float dt) { player::side_target_step(*this, 830, dt); }

TORNADO_REGISTER_COMPONENT(RoboControl);

// Road traffic, aircraft and the intro camera rig: a vehicle drives along its
// own right axis at a speed drawn once, swerves when it runs into another
// vehicle, stops on a "Ground" trigger and is cleared 30.8 s after it starts;
// an aircraft is cleared after 50 s; the camera rig moves at a jittering speed.
#pragma once

#include <string_view>

#include "platform/component.h"
#include "platform/registry.h"

class MoveVehicle : public engine::Component {
  public:
    static constexpr std::string_view kType = "MoveVehicle";
    bool Vehicle = false;    // road vehicle: drives, turns, stops, cleared after 30.8 s
    bool IntroCam = false;   // camera rig: a speed drawn anew each step
    bool Plane = false;      // aircraft: cleared 50 s after it starts
    float turnspeed = 0.5f;  // degrees per physics step; runs down during a turn
    float Speedlow = 3;
    float SpeedHigh = 3;
    bool turn = false;  // a turn is in progress
    bool Drive = true;
    float CarSpeed = 0;  // drawn before the first step
    float RANDOMS = 0;   // turn style 1, 2 or 3, drawn before the first step
    static void describe(engine::Fields<MoveVehicle>& f);

    void on_start() override;
    void on_step(float dt) override;
    void on_trigger_begin(engine::SceneObject& other) override;
    void on_collision_begin(engine::SceneObject& other) override;

  private:
    engine::Routine SinkObjects();
    void turn_step();
    void move_right(float distance);

    bool onoff3 = true;  // the creep after driving has stopped
};

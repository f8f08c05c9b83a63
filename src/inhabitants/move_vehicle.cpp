#include "inhabitants/move_vehicle.h"

#include "platform/physics/physics_components.h"
#include "platform/random.h"
#include "platform/scene_object.h"

namespace {

// A swerve turns by the current rate each physics step while the rate runs
// down; the styles differ in direction, run-down and the rate they leave for
// the next turn. In single precision a style-1 turn from 0.5 lasts 101 steps
// (about 25 degrees), style 2 lasts 501 steps the first time and 601 from
// then on (a U-turn), style 3 lasts 167 steps (about 42 degrees the other way).
struct TurnStyle {
    float sign;
    float decrement;
    float reset;
};

const TurnStyle* turn_style(float style) {
    static const TurnStyle kStyles[] = {{+1, 0.005f, 0.5f}, {+1, 0.001f, 0.6f}, {-1, 0.003f, 0.5f}};
    if (style == 1) return &kStyles[0];
    if (style == 2) return &kStyles[1];
    if (style == 3) return &kStyles[2];
    return nullptr;
}

}  // namespace

void MoveVehicle::describe(engine::Fields<MoveVehicle>& f) {
    f.field("Vehicle", &MoveVehicle::Vehicle)
        .field("IntroCam", &MoveVehicle::IntroCam)
        .field("Plane", &MoveVehicle::Plane)
        .field("turnspeed", &MoveVehicle::turnspeed)
        .field("Speedlow", &MoveVehicle::Speedlow)
        .field("SpeedHigh", &MoveVehicle::SpeedHigh)
        .field("turn", &MoveVehicle::turn)
        .field("Drive", &MoveVehicle::Drive)
        .field("CarSpeed", &MoveVehicle::CarSpeed)
        .field("RANDOMS", &MoveVehicle::RANDOMS)
        .tests_tag("Ground")
        .tests_tag("vehicle");
}

// Runs when the component is first switched on, so a vehicle woken late by a
// rescue volume draws its speed then and lives 30.8 s from then.
void MoveVehicle::on_start() {
    CarSpeed = random().range_float(Speedlow, SpeedHigh);
    RANDOMS = static_cast<float>(random().range_int(1, 4));
    onoff3 = true;
    turn = false;
    if (Plane) remove(object().handle(), 50.0);
    if (Vehicle) SinkObjects();
}

void MoveVehicle::on_step(float dt) {
    if (IntroCam) move_right(dt * random().range_float(Speedlow, SpeedHigh));
    if (!Vehicle) return;
    if (turn) turn_step();
    if (Drive) {
        move_right(dt * CarSpeed);
        return;
    }
    // Once stopped, a vehicle with a positive speed makes one last step; one
    // at or below zero creeps on, a little faster each step, until positive.
    if (onoff3) {
        CarSpeed += 0.005f;
        move_right(dt * CarSpeed);
        if (CarSpeed > 0) onoff3 = false;
    }
}

void MoveVehicle::turn_step() {
    const TurnStyle* style = turn_style(RANDOMS);
    if (!style) return;
    object().turn_own(engine::kUp, style->sign * turnspeed);
    turnspeed -= style->decrement;
    if (turnspeed <= 0) {
        turnspeed = style->reset;
        turn = false;
    }
}

void MoveVehicle::move_right(float distance) {
    object().move_own(engine::kRight * distance);
}

void MoveVehicle::on_trigger_begin(engine::SceneObject& other) {
    // Driving is never switched back on.
    if (Vehicle && other.has_tag("Ground")) Drive = false;
}

void MoveVehicle::on_collision_begin(engine::SceneObject& other) {
    // A turn in progress goes on; the next one starts from the rate this one leaves.
    if (Vehicle && other.has_tag("vehicle")) turn = true;
}

// The collider goes off for the last 0.8 s, so nothing meets a vehicle that
// is about to vanish; one without a collider is removed all the same.
engine::Routine MoveVehicle::SinkObjects() {
    co_await engine::wait_seconds(30.0);
    if (auto* collider = object().get_component<engine::Collider>()) collider->set_enabled(false);
    co_await engine::wait_seconds(0.8);
    remove(object().handle());
}

TORNADO_REGISTER_COMPONENT(MoveVehicle);

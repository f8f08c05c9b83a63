/*
 * Runs a lifeboat's three forms from one component, with a flag choosing what each callback does.
 * OnWater starts the height-lock routine and lets on_step push and turn the boat. The other two
 * forms act only on trigger contacts.
 */
#include "inhabitants/lifeboat.h"

#include "platform/scene_object.h"

void lifeboat::describe(engine::Fields<lifeboat>& f) {
    f.field("lifeboataway", &lifeboat::lifeboataway)
        .field("Boat", &lifeboat::Boat)
        .field("Speed2", &lifeboat::Speed2)
        .field("TurnS", &lifeboat::TurnS)
        .field("lifeboatdeploy", &lifeboat::lifeboatdeploy)
        .field("OnWater", &lifeboat::OnWater)
        .field("LBoriginal", &lifeboat::LBoriginal)
        .field("Neg", &lifeboat::Neg)
        .field("Pos", &lifeboat::Pos)
        .tests_tag("LifeBoat")
        .tests_tag("SeaSurface");
}

void lifeboat::on_start() {
    if (OnWater) LightFilck();
}

void lifeboat::on_step(float dt) {
    if (!OnWater) return;
    // With both set, any rate is 0 after one step.
    if (Neg) {
        // The decay is per step, not scaled by dt: from 1 it takes about 200 steps. A rate already
        // below 0 becomes 0 at once.
        TurnS -= 0.005f;
        if (TurnS < 0) TurnS = 0;
    }
    if (Pos) {
        TurnS += 0.005f;
        if (TurnS > 0) TurnS = 0;
    }
    if (engine::RigidBody* body = Boat.get())
        body->add_relative_force({Speed2, 0, 0}, engine::ForceMode::Force);
    object().turn_own(-engine::kUp, TurnS * dt);
}

void lifeboat::on_trigger_begin(engine::SceneObject& other) {
    if (LBoriginal && other.has_tag("LifeBoat")) remove(object().handle());
    if (lifeboatdeploy && other.has_tag("SeaSurface") && onoff) {
        // The latch drops first because the removal waits 0.05 s, and another sea contact in that
        // time would release a second boat.
        onoff = false;
        instantiate_one_of(lifeboataway, object().position(), object().rotation());
        remove(object().handle(), 0.05);
    }
}

engine::Routine lifeboat::LightFilck() {
    co_await engine::wait_seconds(10.0);
    // Its own body, not Boat's: it neither rises nor sinks from now on.
    if (auto* body = object().get_component<engine::RigidBody>())
        body->set_freeze({false, true, false}, {false, false, false});
}

TORNADO_REGISTER_COMPONENT(lifeboat);

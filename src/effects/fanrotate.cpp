/*
 * Each step turns and shifts an object along its own axes, according to mode flags that are tested
 * one by one, so several can act in the same step. The modes share their numbers: turnspeed serves
 * the hull, funnel, tank and turbine modes and SinkSpeed1 the drifting ones. The rotor modes use
 * turnspeedplus instead, which trigger contacts raise and on_step runs down and applies. Speeds
 * are multiplied by dt, but their increments are fixed amounts per step or contact, so a different
 * step length changes how fast they build up.
 */
#include "effects/fanrotate.h"

#include "platform/random.h"
#include "platform/scene_object.h"

namespace {

// A positive rate about kBack turns the opposite way to the same rate about forward.
const engine::Vec3 kBack = -engine::kForward;
const engine::Vec3 kDown = -engine::kUp;

}  // namespace

void Fanrotate::describe(engine::Fields<Fanrotate>& f) {
    f.field("tank", &Fanrotate::tank)
        .field("tank2", &Fanrotate::tank2)
        .field("TornadoDEL", &Fanrotate::TornadoDEL)
        .field("Dele25", &Fanrotate::Dele25)
        .field("Dele35", &Fanrotate::Dele35)
        .field("Force1", &Fanrotate::Force1)
        .field("Force2", &Fanrotate::Force2)
        .field("EF4", &Fanrotate::EF4)
        .field("Slow", &Fanrotate::Slow)
        .field("Slow2", &Fanrotate::Slow2)
        .field("TitanicBack", &Fanrotate::TitanicBack)
        .field("turbine", &Fanrotate::turbine)
        .field("Windturbine", &Fanrotate::Windturbine)
        .field("Building", &Fanrotate::Building)
        .field("SinkSpeed1", &Fanrotate::SinkSpeed1)
        .field("turnspeed", &Fanrotate::turnspeed)
        .field("turnspeedplus", &Fanrotate::turnspeedplus)
        .field("BuildingTurn", &Fanrotate::BuildingTurn)
        .operation("TurnCamL", &Fanrotate::TurnCamL)
        .operation("TurnCamR", &Fanrotate::TurnCamR)
        .tests_tag("SkyArmy")
        .tests_tag("SkySpecialforces");
}

void Fanrotate::on_start() {
    // Dele25 and Dele35 count only together with TornadoDEL; with neither set, a retiring funnel
    // drifts on without a scheduled removal.
    if (!TornadoDEL) return;
    // A retiring funnel stops pushing things at once and goes after a while;
    // with both times set the shorter one wins. The longer is 38 s, not 35.
    set_active(Force1, false);
    set_active(Force2, false);
    if (Dele25) remove(object().handle(), 25.0);
    if (Dele35) remove(object().handle(), 38.0);
}

void Fanrotate::on_step(float dt) {
    engine::SceneObject& o = object();
    if (TitanicBack) {
        turnspeed += 0.024f;
        o.move_own(engine::kUp * (SinkSpeed1 * dt));
        o.turn_own(kBack, turnspeed * dt);
    }
    if (TornadoDEL) {
        SinkSpeed1 += 0.002f;
        // Turning before moving makes the drift follow the new heading, so a spinning funnel
        // travels in a curve.
        o.turn_own(engine::kUp, turnspeed * dt);
        o.move_own(kBack * (SinkSpeed1 * dt));
    }
    if (tank) o.turn_own(engine::kUp, turnspeed * dt);
    if (tank2) o.turn_own(kBack, turnspeed * dt);
    if (turbine) {
        turnspeed += 0.000001f;
        o.turn_own(kBack, turnspeed * dt);
    }
    if (Building) {
        // The rate is drawn every step, but about a zero axis it turns nothing.
        o.turn_own(randomDirection, random().range_float(0, BuildingTurn) * dt);
    }
    if (Windturbine) {
        if (Slow) turnspeedplus -= 0.1f;
        // The run-down stops once below zero and keeps the small remainder,
        // so the rotor creeps backwards until the wind comes again.
        if (turnspeedplus < 0) Slow = false;
        o.turn_own(kBack, turnspeedplus * dt);
    }
    if (EF4) {
        if (Slow2) turnspeedplus -= 0.2f;
        if (turnspeedplus < 0) Slow2 = false;
        o.turn_own(kBack, turnspeedplus * dt);
    }
}

void Fanrotate::on_trigger_stay(engine::SceneObject& other) {
    // The caps come before this contact's increase, so the rate may stand a
    // little above them until the next contact step.
    if (Windturbine) {
        // The changeover takes effect within this call: a rotor at 60 goes on into the EF4 block
        // below and leaves at 60.4. Nothing here sets Windturbine again, so from then on only
        // SkyArmy contacts drive or release the rotor.
        if (other.has_tag("SkyArmy")) {
            EF4 = true;
            Windturbine = false;
        }
        if (turnspeedplus > 90) turnspeedplus = 90;
        // Drops the remainder of a finished run-down: a rotor left at -0.05 starts again from 0
        // and reaches 0.2 with this contact.
        if (!Slow && turnspeedplus < 0) turnspeedplus = 0;
        if (other.has_tag("SkySpecialforces")) turnspeedplus += 0.2f;
    }
    if (EF4) {
        if (turnspeedplus > 190) turnspeedplus = 190;
        if (!Slow2 && turnspeedplus < 0) turnspeedplus = 0;
        if (other.has_tag("SkyArmy")) turnspeedplus += 0.4f;
    }
}

void Fanrotate::on_trigger_end(engine::SceneObject& other) {
    // A returning contact does not clear Slow; only falling below zero does. Until then one
    // contact a step gains 0.2 while on_step takes 0.1.
    if (Windturbine && other.has_tag("SkySpecialforces")) Slow = true;
    if (EF4 && other.has_tag("SkyArmy")) Slow2 = true;
}

void Fanrotate::TurnCamL() {
    if (tank) turnspeed = -0.9f;
}

void Fanrotate::TurnCamR() {
    if (tank) turnspeed = 0.9f;
}

void Fanrotate2::describe(engine::Fields<Fanrotate2>& f) {
    f.field("tank", &Fanrotate2::tank)
        .field("TitanicBack", &Fanrotate2::TitanicBack)
        .field("turbine", &Fanrotate2::turbine)
        .field("Building", &Fanrotate2::Building)
        .field("turnspeed", &Fanrotate2::turnspeed)
        .field("BuildingTurn", &Fanrotate2::BuildingTurn)
        .field("SinkSpeed1", &Fanrotate2::SinkSpeed1)
        .operation("TurnCamL", &Fanrotate2::TurnCamL)
        .operation("TurnCamR", &Fanrotate2::TurnCamR);
}

void Fanrotate2::on_step(float dt) {
    engine::SceneObject& o = object();
    if (TitanicBack) {
        turnspeed += 0.01f;
        o.move_own(engine::kUp * (SinkSpeed1 * dt));
        o.turn_own(kBack, turnspeed * dt);
    }
    if (tank)
        o.turn_own(engine::kForward, turnspeed * dt);  // forward here, where Fanrotate uses up
    if (turbine) {
        turnspeed += 0.003f;
        // Down and right share this speed, so the path is diagonal. From the default 0.0001 it
        // reaches 0.0281 after 100 steps.
        SinkSpeed1 += 0.00028f;
        o.move_own(kDown * (SinkSpeed1 * dt));
        o.move_own(engine::kRight * (SinkSpeed1 * dt));
        o.turn_own(kBack, turnspeed * dt);
    }
    if (Building) o.turn_own(randomDirection, random().range_float(0, BuildingTurn) * dt);
}

void Fanrotate2::TurnCamL() {
    if (tank) turnspeed = -0.5f;
}

void Fanrotate2::TurnCamR() {
    if (tank) turnspeed = 0.5f;
}

TORNADO_REGISTER_COMPONENT(Fanrotate);
TORNADO_REGISTER_COMPONENT(Fanrotate2);

#include "inhabitants/footmove.h"

#include "platform/random.h"
#include "platform/scene_object.h"

void Footmove::describe(engine::Fields<Footmove>& f) {
    f.field("FootGopoint", &Footmove::FootGopoint)
        .field("Ground", &Footmove::Ground)
        .field("waitspeed", &Footmove::waitspeed)
        .field("wigglerate", &Footmove::wigglerate)
        .field("wiggleMagnitude", &Footmove::wiggleMagnitude)
        .field("FootSpeed", &Footmove::FootSpeed)
        .field("COW", &Footmove::COW)
        .field("Robot", &Footmove::Robot)
        .field("TEST", &Footmove::TEST)
        .looks_up("ParticalsGroundmarksF2")
        .looks_up_when(&Footmove::COW, "FarmLAND")
        .tests_tag("SkySpecialforces")
        .tests_tag("Ground");  // the tag FarmLAND must carry
}

void Footmove::on_start() {
    FootGopoint = find("ParticalsGroundmarksF2");
    if (COW) Ground = find("FarmLAND");
    TEST = false;
    rann = random().range_float(0.0004f, 0.0007f);
}

void Footmove::on_step(float dt) {
    engine::SceneObject& o = object();
    // Touched, the speed falls to just below -0.8; calm, it climbs back to
    // just above 0 while the cow stands.
    if (TEST) {
        myTarget2 = FootGopoint;
        if (FootSpeed >= -0.8f) FootSpeed -= rann;
    } else {
        myTarget2.reset();
        if (FootSpeed <= 0) {
            FootSpeed += rann;
            FootSpeed += rann2;
        }
    }
    if (Robot && Movefoot) {
        if (onoff) {
            Changeformat();
            onoff = false;
        }
        myTarget = FootGopoint;
        if (engine::SceneObject* target = myTarget.get()) {
            o.move_own(engine::kRight * (wigglerate * dt * wiggleMagnitude));
            o.move_own(engine::kForward * (dt * FootSpeed));
            o.turn_towards(o.look_rotation_to(target->position()), dt * 8);
        }
    }
    // With a negative speed the cow faces the ground marks and backs away.
    if (engine::SceneObject* target = myTarget2.get()) {
        o.move_own(engine::kForward * (dt * FootSpeed));
        o.turn_towards(o.look_rotation_to(target->position()), dt * 0.5f);
    }
}

void Footmove::on_trigger_begin(engine::SceneObject& other) {
    if (COW && other.has_tag("SkySpecialforces") && ground_is_farmland()) TEST = true;
}

void Footmove::on_trigger_end(engine::SceneObject& other) {
    if (!COW) return;
    // Only the tornado's own volume leaving calms the cow. Debris flying
    // through it, or the tornado's smaller destruction volume passing on
    // while the big one still covers the cow, leaves it fleeing.
    if (other.has_tag("SkySpecialforces")) calm();
}

void Footmove::calm() {
    TEST = false;
    if (onoff) CowEnergy();
}

engine::Routine Footmove::Changeformat() {
    co_await engine::wait_seconds(waitspeed);
    Movefoot = false;
    co_await engine::wait_seconds(waitspeed);
    co_await engine::wait_seconds(waitspeed);
    Movefoot = true;
    onoff = true;
}

engine::Routine Footmove::CowEnergy() {
    onoff = false;
    co_await engine::wait_seconds(10.0);
    COW = false;
    onoff = true;
    myTarget2.reset();
    // A cow touched again within these 10 s is fleeing now; with COW cleared
    // no contact end would ever calm it, so it stops fleeing here.
    TEST = false;
}

bool Footmove::ground_is_farmland() const {
    const engine::SceneObject* g = Ground.get();
    return g && g->has_tag("Ground");
}

TORNADO_REGISTER_COMPONENT(Footmove);

#include "inhabitants/moveforward.h"

#include "platform/physics/physics_components.h"
#include "platform/random.h"
#include "platform/scene_object.h"
#include "platform/ui/ui.h"

void moveforward::describe(engine::Fields<moveforward>& f) {
    f.field("Killchem", &moveforward::Killchem)
        .field("walkingman", &moveforward::walkingman)
        .field("runningman", &moveforward::runningman)
        .field("dieingman", &moveforward::dieingman)
        .field("Burn", &moveforward::Burn)
        .field("Explode1", &moveforward::Explode1)
        .field("Explode2iron", &moveforward::Explode2iron)
        .field("Explode3acid", &moveforward::Explode3acid)
        .field("CemExplode", &moveforward::CemExplode)
        .field("emit2", &moveforward::emit2)
        .field("timerss", &moveforward::timerss)
        .field("timerss2", &moveforward::timerss2)
        .tests_tag("Ground")
        .tests_tag("Nukedamage")
        .tests_tag("Totaldestroy")
        .tests_tag("AAplane")
        .tests_tag("IronCannon")
        .tests_tag("Acid");
}

void moveforward::on_start() {
    off2 = off3 = off4 = off5 = off6 = true;
    Killchem = true;
    timerss = 20;
    timerss2 = 20;
    if (auto* anim = object().get_component_in_children<engine::Animator>())
        animator_ = anim->object().handle();
    // A new person hangs still and touches nothing until Timer lets it go.
    if (auto* body = object().get_component<engine::RigidBody>()) {
        body->set_kinematic(true);
        body->set_use_gravity(false);
    }
    set_collider(false);
    Timer();
}

void moveforward::on_step(float dt) {
    engine::SceneObject& o = object();
    timerss -= dt;
    timerss2 -= dt;
    if (timerss2 < 0) {
        turn_about();
        timerss2 = 10;
    }
    // The modes add up; running is the slowest of the three.
    if (runningman) {
        o.move_own(engine::kRight * (dt * random().range_float(0.2f, 0.5f)));
        play("RunningMan");
    }
    if (dieingman) {
        o.move_own(engine::kRight * (dt * 6));
        play("DieMan");
        if (Killchem) {
            Killchem = false;
            Painfilldeath();
        }
    }
    if (walkingman) {
        o.move_own(engine::kRight * (dt * random().range_float(1.1f, 1.2f)));
        play("WalkingMan");
    }
}

void moveforward::on_collision_begin(engine::SceneObject&) {
    // Whatever it bumps into; never in the first 20 s, then at most once a second.
    if (timerss < 0) {
        turn_about();
        timerss = 1;
    }
}

void moveforward::on_trigger_begin(engine::SceneObject& other) {
    const engine::Quat none = engine::identity_rotation();
    if (off4 && other.has_tag("Ground")) {
        off4 = false;
        Timer3();
    }
    // Nuclear damage marks the person for good: it can no longer be totally
    // destroyed, though aircraft, cannon and acid still finish it.
    if (off2 && other.has_tag("Nukedamage")) {
        off2 = false;
        if (auto* trail = object().get_component_in_children<engine::TrailRenderer>())
            trail->set_enabled(true);
        Timer2();
    }
    // An empty effect list leaves the person and its latch as they are.
    if (off2 && other.has_tag("Totaldestroy") && effect(Burn, none)) {
        off2 = false;
        remove(object().handle());
    }
    if (off3 && other.has_tag("AAplane") && effect(Explode1, none)) {
        off3 = false;
        remove(object().handle());
    }
    if (off5 && other.has_tag("IronCannon") && effect(Explode2iron, none)) {
        off5 = false;
        remove(object().handle());
    }
    // Only the acid keeps the person's turn.
    if (off6 && other.has_tag("Acid") && effect(Explode3acid, object().rotation())) {
        off6 = false;
        remove(object().handle());
    }
}

engine::Routine moveforward::Timer() {
    co_await engine::wait_seconds(3.0);
    if (auto* body = object().get_component<engine::RigidBody>()) {
        body->set_kinematic(false);
        body->set_use_gravity(true);
    }
    set_collider(true);
}

engine::Routine moveforward::Timer2() {
    co_await engine::wait_seconds(8.5);
    set_collider(false);
    co_await engine::wait_seconds(1.5);
    // The trail is let go before the removal is asked for: a removal takes the
    // whole tree under the person as it stands at that moment, and it only
    // takes effect after this call, so the order changes nothing else.
    if (engine::TrailRenderer* trail = emit2.get()) {
        trail->object().detach();
        trail->set_emitting(false);
        trail->autodestruct = true;  // gone once the ribbon has faded
    }
    remove(object().handle());
}

engine::Routine moveforward::Timer3() {
    co_await engine::wait_seconds(2.0);
    set_collider(false);
    co_await engine::wait_seconds(2.0);
    remove(object().handle());
}

engine::Routine moveforward::Painfilldeath() {
    co_await engine::wait_seconds(5.0);
    effect(CemExplode, engine::identity_rotation());
    co_await engine::wait_seconds(1.0);
    effect(CemExplode, engine::identity_rotation());  // chosen anew, where it has slid to
    remove(object().handle());
}

void moveforward::turn_about() {
    object().turn_own(engine::kUp, 180);
}

void moveforward::play(const char* state) {
    // Asked every step; a looping state already playing runs on.
    if (engine::SceneObject* o = animator_.get())
        if (auto* anim = o->get_component<engine::Animator>()) anim->play(state);
}

bool moveforward::effect(const engine::TemplateList& list, engine::Quat rotation) {
    return instantiate_one_of(list, object().position(), rotation) != nullptr;
}

void moveforward::set_collider(bool on) {
    if (auto* box = object().get_component<engine::BoxCollider>()) box->set_enabled(on);
}

TORNADO_REGISTER_COMPONENT(moveforward);

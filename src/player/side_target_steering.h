// The steering the player's other units share (the jet's UserControl2, the
// walker's RoboControl): the same four touch controls as the tornado, but the
// unit swings its rotation towards a point on its left or right instead of
// yawing at a rate, its body's speed is capped and it slides forward at a
// constant pace. The two classes hold the same fields under the same names;
// these templates work on either, so the rules are written once.
#pragma once

#include <optional>
#include <string_view>

#include "platform/component.h"
#include "platform/engine.h"
#include "platform/physics/physics_components.h"
#include "platform/registry.h"
#include "platform/render/render_components.h"
#include "platform/scene.h"
#include "platform/scene_object.h"
#include "platform/ui/ui.h"

namespace player {

// Declares the steering fields in their order, and the four control tags.
template <class U>
void describe_side_target_steering(engine::Fields<U>& f) {
    f.field("GameUnit", &U::GameUnit)
        .field("myTargetR", &U::myTargetR)
        .field("myTargetL", &U::myTargetL)
        .field("resetturnR", &U::resetturnR)
        .field("resetturnL", &U::resetturnL)
        .field("Alwaysmove", &U::Alwaysmove)
        .field("Cruise", &U::Cruise)
        .field("Speed", &U::Speed)
        .field("MaxSpeed", &U::MaxSpeed)
        .field("Acceleration", &U::Acceleration)
        .field("Deceleration", &U::Deceleration)
        .field("turnSpeed", &U::turnSpeed)
        .field("turnSpeedslow", &U::turnSpeedslow)
        .field("Maskedlayers", &U::Maskedlayers)
        .field("left", &U::left)
        .field("right", &U::right)
        .tests_tag("FORWARD")
        .tests_tag("BACK")
        .tests_tag("LEFT")
        .tests_tag("RIGHT");
}

// Before the first frame. Acceleration and Deceleration are the scene's own:
// unlike the tornado's, nothing replaces them here.
template <class U>
void side_target_setup(U& u) {
    u.turnSpeed = 0;
    u.resetturnR = false;
    u.resetturnL = false;
    u.GameUnit = engine::ComponentRef<engine::RigidBody>(u.object().handle());
    u.left = false;
    u.right = false;
}

// Turns the unit part of the way (`fraction`) to face `target`, world up kept
// up; no target, no turn.
inline void turn_to_face(engine::SceneObject& unit, const engine::ObjectHandle& target, float fraction) {
    if (engine::SceneObject* t = target.get()) unit.turn_towards(unit.look_rotation_to(t->position()), fraction);
}

template <class U>
bool hit_tagged(const U& u, std::string_view tag) {
    return u.hit && u.hit->object && u.hit->object->has_tag(tag);
}

// One physics step. `back_rate` is what "BACK" adds per second while Speed is
// under 3050 (1630 for the jet, 830 for the walker).
template <class U>
void side_target_step(U& u, float back_rate, float dt) {
    engine::SceneObject& unit = u.object();
    const engine::InputState& in = u.engine().input();
    if (in.pointer_held) {
        u.hit.reset();
        engine::Scene& scene = u.scene();
        if (engine::Camera* cam = engine::main_camera(scene)) {
            u.ray = cam->screen_ray(in.pointer, scene.template system<engine::UiSystem>().screen);
            u.hit = scene.template system<engine::PhysicsSystem>().ray_cast(u.ray.origin, u.ray.direction,
                                                                             engine::kInfinity, u.Maskedlayers);
        }
        if (hit_tagged(u, "FORWARD")) u.Speed -= u.Acceleration * dt;
        if (hit_tagged(u, "BACK") && u.Speed < 3050) u.Speed += back_rate * dt;
    } else {
        // Released, the drive fades at the full rate both ways (the tornado's
        // forward drive fades at half).
        const float d = u.Deceleration * dt;
        if (u.Speed > d)
            u.Speed -= d;
        else if (u.Speed < -d)
            u.Speed += d;
        else
            u.Speed = 0;
    }
    if (u.Speed < -10000) u.Speed = -10000;

    // "LEFT" is tested before "RIGHT" here, the other way round from the
    // tornado. A press of one side arms the reset of the other side's rate.
    if (in.pointer_held && u.hit) {
        if (hit_tagged(u, "LEFT")) {
            u.turnSpeed += 0.0004f;
            u.left = true;
            u.right = false;
            turn_to_face(unit, u.myTargetL, u.turnSpeed * dt);
            u.resetturnR = true;
        } else if (hit_tagged(u, "RIGHT")) {
            u.left = false;
            u.right = true;
            u.turnSpeed += 0.0004f;
            turn_to_face(unit, u.myTargetR, u.turnSpeed * dt);
            u.resetturnL = true;
        }
    }

    // The cap acts on the velocity the body has now, before this step's push.
    engine::RigidBody* body = u.GameUnit.get();
    if (body) {
        const engine::Vec3 v = body->velocity();
        const float speed = glm::length(v);
        if (speed > u.MaxSpeed) body->set_velocity(v / speed * u.MaxSpeed);
    }

    u.turnSpeed -= 0.00005f;
    if (u.turnSpeed <= 0)
        u.turnSpeed = 0;
    else if (u.turnSpeed >= 0.07f)
        u.turnSpeed = 0.07f;

    // Held or not, the unit keeps swinging slowly towards the side it was last
    // steered to; the first such turn after a change of side ends with the
    // rate reset.
    if (u.right) {
        turn_to_face(unit, u.myTargetR, u.turnSpeed * dt + u.turnSpeedslow);
        if (u.resetturnR) {
            u.turnSpeed = 0;
            u.resetturnR = false;
        }
    }
    if (u.left) {
        turn_to_face(unit, u.myTargetL, u.turnSpeed * dt + u.turnSpeedslow);
        if (u.resetturnL) {
            u.turnSpeed = 0;
            u.resetturnL = false;
        }
    }

    if (body) body->add_relative_force({0, 0, u.Cruise - u.Speed * dt});
    unit.move_own(engine::kForward * (u.Alwaysmove * dt));
}

}  // namespace player

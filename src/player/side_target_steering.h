// The steering the player's other units share (the jet's UserControl2, the
// walker's RoboControl): the same four touch controls as the tornado, but the
// unit swings its rotation towards a point on its left or right instead of
// yawing at a rate, its body's speed is capped and it slides forward at a
// steady pace. Both classes derive from this one, so they carry the same
// fields in the same order and the rules are written once.
#pragma once

#include <optional>
#include <string_view>

#include "platform/component.h"
#include "platform/engine.h"
#include "platform/handle.h"
#include "platform/physics/physics_components.h"
#include "platform/refs.h"
#include "platform/registry.h"
#include "platform/render/render_components.h"
#include "platform/scene.h"
#include "platform/scene_object.h"
#include "platform/ui/ui.h"

namespace player {

class SideTargetSteering : public engine::Component {
  public:
    engine::ComponentRef<engine::RigidBody> GameUnit;  // the body on this object, taken at set-up
    engine::ObjectHandle myTargetR, myTargetL;    // points to the right and left it turns to face
    bool resetturnR = false, resetturnL = false;  // reset the rate at the next turn to that side
    float Alwaysmove = 0;                         // forward slide, units per second
    float Cruise = 1;
    float Speed = 0;  // negative drives forwards
    float MaxSpeed = 10;
    float Acceleration = 10;
    float Deceleration = 10;
    float turnSpeed = 0.1f;         // blend rate, 0 to 0.07
    float turnSpeedslow = 0.0006f;  // constant part of the continuing turn's blend
    engine::LayerMask Maskedlayers;
    engine::Camera::Ray ray{};
    std::optional<engine::RaycastHit> hit;
    bool left = false;
    bool right = false;

  protected:
    // Declares the steering fields of the unit type U, in their order, and the
    // four control tags.
    template <class U>
    static void describe_steering(engine::Fields<U>& f) {
        f.field("GameUnit", as<U>(&SideTargetSteering::GameUnit))
            .field("myTargetR", as<U>(&SideTargetSteering::myTargetR))
            .field("myTargetL", as<U>(&SideTargetSteering::myTargetL))
            .field("resetturnR", as<U>(&SideTargetSteering::resetturnR))
            .field("resetturnL", as<U>(&SideTargetSteering::resetturnL))
            .field("Alwaysmove", as<U>(&SideTargetSteering::Alwaysmove))
            .field("Cruise", as<U>(&SideTargetSteering::Cruise))
            .field("Speed", as<U>(&SideTargetSteering::Speed))
            .field("MaxSpeed", as<U>(&SideTargetSteering::MaxSpeed))
            .field("Acceleration", as<U>(&SideTargetSteering::Acceleration))
            .field("Deceleration", as<U>(&SideTargetSteering::Deceleration))
            .field("turnSpeed", as<U>(&SideTargetSteering::turnSpeed))
            .field("turnSpeedslow", as<U>(&SideTargetSteering::turnSpeedslow))
            .field("Maskedlayers", as<U>(&SideTargetSteering::Maskedlayers))
            .field("left", as<U>(&SideTargetSteering::left))
            .field("right", as<U>(&SideTargetSteering::right))
            .tests_tag("FORWARD")
            .tests_tag("BACK")
            .tests_tag("LEFT")
            .tests_tag("RIGHT");
    }

    // Before the first frame. Acceleration and Deceleration are the scene's
    // own: unlike the tornado's, nothing replaces them here.
    void set_up_steering() {
        turnSpeed = 0;
        resetturnR = false;
        resetturnL = false;
        GameUnit = engine::ComponentRef<engine::RigidBody>(object().handle());
        left = false;
        right = false;
    }

    // One physics step. `back_rate` is what "BACK" adds per second while Speed
    // is under 3050 (1630 for the jet, 830 for the walker).
    void steer(float back_rate, float dt) {
        const engine::InputState& in = engine().input();
        if (in.pointer_held) {
            hit.reset();
            if (engine::Camera* cam = engine::main_camera(scene())) {
                ray = cam->screen_ray(in.pointer, scene().system<engine::UiSystem>().screen);
                hit = scene().system<engine::PhysicsSystem>().ray_cast(
                    ray.origin, ray.direction, engine::kInfinity, Maskedlayers);
            }
            if (hit_tagged("FORWARD")) Speed -= Acceleration * dt;
            if (hit_tagged("BACK") && Speed < 3050) Speed += back_rate * dt;
        } else {
            // Released, the drive fades at the full rate both ways (the
            // tornado's forward drive fades at half).
            const float d = Deceleration * dt;
            if (Speed > d)
                Speed -= d;
            else if (Speed < -d)
                Speed += d;
            else
                Speed = 0;
        }
        if (Speed < -10000) Speed = -10000;

        // "LEFT" is tested before "RIGHT" here, the other way round from the
        // tornado. A press of one side arms the reset of the other side's rate.
        if (in.pointer_held && hit) {
            if (hit_tagged("LEFT")) {
                turnSpeed += 0.0004f;
                left = true;
                right = false;
                turn_to_face(myTargetL, turnSpeed * dt);
                resetturnR = true;
            } else if (hit_tagged("RIGHT")) {
                left = false;
                right = true;
                turnSpeed += 0.0004f;
                turn_to_face(myTargetR, turnSpeed * dt);
                resetturnL = true;
            }
        }

        // The cap acts on the velocity the body has now, before this step's push.
        engine::RigidBody* body = GameUnit.get();
        if (body) {
            const engine::Vec3 v = body->velocity();
            const float speed = glm::length(v);
            if (speed > MaxSpeed) body->set_velocity(v / speed * MaxSpeed);
        }

        turnSpeed -= 0.00005f;
        if (turnSpeed <= 0)
            turnSpeed = 0;
        else if (turnSpeed >= 0.07f)
            turnSpeed = 0.07f;

        // Held or not, the unit keeps swinging slowly towards the side it was
        // last steered to; the first such turn after a change of side ends
        // with the rate reset.
        if (right) {
            turn_to_face(myTargetR, turnSpeed * dt + turnSpeedslow);
            if (resetturnR) {
                turnSpeed = 0;
                resetturnR = false;
            }
        }
        if (left) {
            turn_to_face(myTargetL, turnSpeed * dt + turnSpeedslow);
            if (resetturnL) {
                turnSpeed = 0;
                resetturnL = false;
            }
        }

        if (body) body->add_relative_force({0, 0, Cruise - Speed * dt});
        object().move_own(engine::kForward * (Alwaysmove * dt));
    }

  private:
    // A member of this class as a member of the unit type U, for U's describe.
    template <class U, class M>
    static M U::*as(M SideTargetSteering::*member) {
        return static_cast<M U::*>(member);
    }
    bool hit_tagged(std::string_view tag) const {
        return hit && hit->object && hit->object->has_tag(tag);
    }
    // Turns the unit part of the way (`fraction`) to face `target`, world up
    // kept up; no target, no turn.
    void turn_to_face(const engine::ObjectHandle& target, float fraction) {
        engine::SceneObject& unit = object();
        if (engine::SceneObject* t = target.get())
            unit.turn_towards(unit.look_rotation_to(t->position()), fraction);
    }
};

}  // namespace player

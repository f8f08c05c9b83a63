// Steers the player's other units, the jet among them, with the four touch
// controls: the unit swings towards a point on its left or right, its speed is
// capped and it slides forward at a steady pace. Before the first frame it
// also counts the play in one counter shared by every such scene and may show
// a bonus object set.
#pragma once

#include <optional>
#include <string_view>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/physics/physics_components.h"
#include "platform/refs.h"
#include "platform/registry.h"
#include "platform/render/render_components.h"

class UserControl2 : public engine::Component {
public:
    static constexpr std::string_view kType = "UserControl2";

    // Steering.
    engine::ComponentRef<engine::RigidBody> GameUnit;  // the body on this object, taken at set-up
    engine::ObjectHandle myTargetR, myTargetL;         // points to the right and left it turns to face
    bool resetturnR = false, resetturnL = false;       // reset the rate at the next turn to that side
    float Alwaysmove = 0;                              // forward slide, units per second
    float Cruise = 1;
    float Speed = 0;  // negative drives forwards
    float MaxSpeed = 10;
    float Acceleration = 10;
    float Deceleration = 10;
    float turnSpeed = 0.1f;        // blend rate, 0 to 0.07
    float turnSpeedslow = 0.0006f;  // constant part of the continuing turn's blend
    engine::LayerMask Maskedlayers;
    engine::Camera::Ray ray{};
    std::optional<engine::RaycastHit> hit;
    bool left = false;
    bool right = false;

    // The shared play counter and the bonus object sets (set by the scene).
    engine::ObjectHandle STUFFholder1, STUFFholder2, STUFFholder3, STUFFholder4, STUFFholder5;
    bool L1 = false;
    float Loyaltycount = 0;

    static void describe(engine::Fields<UserControl2>& f);

    void on_start() override;
    void on_step(float dt) override;
};

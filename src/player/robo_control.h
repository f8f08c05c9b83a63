// Steers the walker robot with the four touch controls, as the jet is
// steered, but backing up more slowly and without a play counter.
#pragma once

#include <optional>
#include <string_view>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/physics/physics_components.h"
#include "platform/refs.h"
#include "platform/registry.h"
#include "platform/render/render_components.h"

class RoboControl : public engine::Component {
public:
    static constexpr std::string_view kType = "RoboControl";

    engine::ComponentRef<engine::RigidBody> GameUnit;  // the body on this object, taken at set-up
    engine::ObjectHandle myTargetR, myTargetL;         // points to the right and left it turns to face
    bool resetturnR = false, resetturnL = false;       // reset the rate at the next turn to that side
    float Alwaysmove = 0;                              // forward slide, units per second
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

    static void describe(engine::Fields<RoboControl>& f);

    void on_start() override;
    void on_step(float dt) override;
};

// Steers the player's tornado: a held touch on one of the four on-screen
// control objects pushes it forwards or back or turns it. Before the first
// frame it also counts this play of the level and picks the bonus object set
// that this replay shows.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/component.h"
#include "platform/physics/physics_components.h"
#include "platform/refs.h"
#include "platform/registry.h"
#include "platform/render/render_components.h"

class UserControl : public engine::Component {
  public:
    static constexpr std::string_view kType = "UserControl";

    // Steering.
    engine::ComponentRef<engine::RigidBody> GameUnit;  // the body on this object, taken at set-up
    float Alwaysmove = 0;
    float Cruise = 1;
    float Speed = 0;  // negative drives forwards, positive backwards
    float Acceleration = 10;
    float Deceleration = 10;
    float turnSpeed = 0.1f;   // right turn, degrees per second
    float turnSpeed2 = 0.1f;  // left turn, degrees per second (0 or below)
    float turnTotals = 0;
    engine::LayerMask Maskedlayers;
    engine::Camera::Ray ray{};              // the pointer ray of the last held step
    std::optional<engine::RaycastHit> hit;  // what that ray hit, if anything
    bool left = false;
    bool right = false;

    // Level play counter and bonus object sets.
    engine::ObjectHandle STUFFholder1, STUFFholder2, STUFFholder3, STUFFholder4, STUFFholder5;
    bool L1 = false, L2 = false, L3 = false, L4 = false, L5 = false, L6 = false;
    bool L7 = false, L8 = false, L9 = false, L10 = false, L11 = false, L12 = false;
    float Loyaltycount1 = 0, Loyaltycount2 = 0, Loyaltycount3 = 0, Loyaltycount4 = 0;
    float Loyaltycount5 = 0, Loyaltycount6 = 0, Loyaltycount7 = 0, Loyaltycount8 = 0;
    float Loyaltycount9 = 0, Loyaltycount10 = 0, Loyaltycount11 = 0, Loyaltycount12 = 0;

    static void describe(engine::Fields<UserControl>& f);

    // "STUFFHOLER1 (n)": the bonus set n (1 … 5) that a replay may show.
    static constexpr int kBonusSets = 5;
    static std::string bonus_set_name(int n);
    // Whether an object of this name is a bonus set (or so named).
    static bool is_bonus_set(std::string_view name);

    void on_start() override;
    void on_step(float dt) override;

  private:
    std::array<engine::ObjectHandle*, kBonusSets> sets();  // the five bonus sets, in order
    std::array<float*, 12> counters();                     // the play counters, level 1 first
    void choose_bonus_set();
    bool hit_tagged(std::string_view tag) const;  // the last ray met an existing object with it
};

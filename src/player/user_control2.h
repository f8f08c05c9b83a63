// Steers the player's other units, the jet among them, with the four touch
// controls: the unit swings towards a point on its left or right, its speed is
// capped and it slides forward at a steady pace. Before the first frame it
// also counts the play in one counter shared by every such scene and may show
// a bonus object set.
#pragma once

#include <string_view>

#include "platform/handle.h"
#include "platform/registry.h"
#include "player/side_target_steering.h"

class UserControl2 : public player::SideTargetSteering {
  public:
    static constexpr std::string_view kType = "UserControl2";
    // The steering fields come first, from SideTargetSteering; then the shared
    // play counter and the bonus object sets (set by the scene).
    engine::ObjectHandle STUFFholder1, STUFFholder2, STUFFholder3, STUFFholder4, STUFFholder5;
    bool L1 = false;
    float Loyaltycount = 0;

    static void describe(engine::Fields<UserControl2>& f);

    void on_start() override;
    void on_step(float dt) override;
};

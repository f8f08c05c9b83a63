// Steers the walker robot with the four touch controls, as the jet is
// steered, but backing up more slowly and without a play counter.
#pragma once

#include <string_view>

#include "platform/registry.h"
#include "player/side_target_steering.h"

class RoboControl : public player::SideTargetSteering {
  public:
    static constexpr std::string_view kType = "RoboControl";
    static void describe(engine::Fields<RoboControl>& f);

    void on_start() override;
    void on_step(float dt) override;
};

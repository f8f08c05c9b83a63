// Rides on a lightning strike: the moment it comes into being the whole scene
// is lit up for a frame or two.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/component.h"
#include "platform/registry.h"

class LightningFlash : public engine::Component {
  public:
    static constexpr std::string_view kType = "LightningFlash";
    std::int32_t Frames = 2;  // frames the scene stays lit
    float Strength = 1;       // 0..1
    static void describe(engine::Fields<LightningFlash>& f);

    void on_start() override;
};

// A repeating blast: every bit over 0.015 s it pushes each body whose collider
// is within its radius outwards and upwards, its own body included.
#pragma once

#include <string_view>

#include "platform/component.h"
#include "platform/registry.h"

class FORCEcolin : public engine::Component {
  public:
    static constexpr std::string_view kType = "FORCEcolin";
    float radius = 2;  // reach of the push
    float power = 2;   // strength
    float times = 0;   // seconds gathered since the last push
    static void describe(engine::Fields<FORCEcolin>& f);

    void on_step(float dt) override;
};

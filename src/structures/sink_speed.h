// Sinks a wreck ever faster along its own down axis.
#pragma once

#include <string_view>

#include "platform/component.h"
#include "platform/registry.h"

class SinkSpeed : public engine::Component {
  public:
    static constexpr std::string_view kType = "SinkSpeed";
    float SinkSpeed1 = 0.0001f;  // current sinking speed
    static void describe(engine::Fields<SinkSpeed>& f);

    void on_step(float dt) override;
};

// Switches its own object off a set time after its first frame; it stays in
// the scene, inactive.
#pragma once

#include <string_view>

#include "platform/component.h"
#include "platform/registry.h"

class desable : public engine::Component {
  public:
    static constexpr std::string_view kType = "desable";
    float settime = 0;  // seconds until the object switches itself off
    static void describe(engine::Fields<desable>& f);

    void on_start() override;

  private:
    engine::Routine Timer();
};

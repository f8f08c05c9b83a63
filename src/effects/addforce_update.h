// A short upward kick with a random sideways drift for a loose body: it acts
// while its upward power is above 8 and the power runs down by 0.2 a step.
#pragma once

#include <string_view>

#include "platform/component.h"
#include "platform/registry.h"

class AddforceUpdate : public engine::Component {
  public:
    static constexpr std::string_view kType = "AddforceUpdate";
    float powermin = 5;  // range of the starting upward power
    float powermax = 5;
    float power = 0;  // drawn before the first step; world y
    float Right = 5;  // replaced by a draw in -Right..Right; world z
    float Left = 5;   // replaced by a draw in -Left..Left; world x
    float speed = 0;  // scale of the whole force
    static void describe(engine::Fields<AddforceUpdate>& f);

    void on_start() override;
    void on_step(float dt) override;
};

// A clock-cut volume: when the tornado's destruction volume first enters it,
// the mission clock is set to 2 s, once.
#pragma once

#include <string_view>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/registry.h"

class TimerTo2 : public engine::Component {
  public:
    static constexpr std::string_view kType = "TimerTo2";
    bool OnOff = false;              // armed at set-up, cleared by the cut
    engine::ObjectHandle Countdown;  // the object carrying the mission controller
    static void describe(engine::Fields<TimerTo2>& f);

    void on_start() override;
    void on_trigger_begin(engine::SceneObject& other) override;
};

// A level's weather: before its first frame it draws one of seven fixed
// scripts and runs it on the level's rain emitter, setting its emission rate
// step by step until the rain stops for good.
#pragma once

#include <span>
#include <string_view>

#include "platform/component.h"
#include "platform/refs.h"
#include "platform/registry.h"
#include "platform/render/render_components.h"

class weather : public engine::Component {
  public:
    static constexpr std::string_view kType = "weather";
    engine::ComponentRef<engine::ParticleEmitter> Particals1;  // the rain
    float NumberChoice = 0;                                    // the preset drawn, 1 to 9
    static void describe(engine::Fields<weather>& f);

    void on_start() override;

    // One step of a preset: the rain's rate, then a wait in game seconds.
    struct Step {
        float rate, wait;
    };

  private:
    engine::Routine GOODweather1();
    engine::Routine GOODweather2();
    engine::Routine GOODweather3();
    engine::Routine NORain4();
    engine::Routine NORain5();
    engine::Routine LateStorm6();
    engine::Routine EarlyStorm7();
    // Plays `steps`, then switches the rain off.
    engine::Routine play_preset(std::span<const Step> steps);
    void set_rate(float rate);
};

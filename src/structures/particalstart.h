// Throws light debris (plastic and paper) into the air when a house's windows
// burst: the "PlasticPaper" object carries this and its two debris emitters.
#pragma once

#include <span>
#include <string_view>

#include "platform/component.h"
#include "platform/refs.h"
#include "platform/registry.h"
#include "platform/render/render_components.h"

class particalstart : public engine::Component {
  public:
    static constexpr std::string_view kType = "particalstart";
    engine::ComponentRef<engine::ParticleEmitter> Particals1;
    engine::ComponentRef<engine::ParticleEmitter> Particals2;
    float NumberChoice = 0;  // the set drawn last, 1 to 6
    static void describe(engine::Fields<particalstart>& f);

    void on_start() override;

    // Cuts off the running set and draws a new one; the set runs on by itself.
    void BeginParticals();

    // One step of a set: both emitters' rates, then a wait.
    struct SetStep {
        float rate1, rate2, wait;
    };

  private:
    engine::Routine ParticalSET1();
    engine::Routine ParticalSET2();
    engine::Routine ParticalSET3();
    engine::Routine ParticalSET4();
    engine::Routine ParticalSET5();
    // Plays `steps`; with `end_silent` both rates drop to 0 after the last wait.
    engine::Routine play_set(std::span<const SetStep> steps, bool end_silent);
    void set_rates(float rate1, float rate2);
};

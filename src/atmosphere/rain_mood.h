// What the rain does to a level besides falling: as its emitter's rate rises
// the light and the sky darken and the sound of rain swells, easing after
// each change of the weather so a shower builds and clears.
#pragma once

#include <string>
#include <string_view>

#include "platform/component.h"
#include "platform/refs.h"
#include "platform/registry.h"
#include "platform/render/render_components.h"

class RainMood : public engine::Component {
  public:
    static constexpr std::string_view kType = "RainMood";
    engine::ComponentRef<engine::ParticleEmitter> Rain;
    float FullRate = 60;    // particles per second at which the storm is at its heaviest
    float Darkest = 0.8f;   // how dark the heaviest storm makes it, 0..1
    engine::ClipRef Sound;  // the rain's loop, heard all around
    float Volume = 0.8f;    // its volume at the heaviest
    float Ease = 2.5f;      // seconds the mood takes to follow a change of rate (to two thirds)
    static void describe(engine::Fields<RainMood>& f);

    void on_start() override;
    void on_frame(float dt) override;
    void on_disable() override;

    // How heavy the rain feels now, 0..1, eased.
    float heaviness() const { return level_; }

  private:
    void apply();
    float level_ = 0;
    std::string key_;  // of the rain's loop
};

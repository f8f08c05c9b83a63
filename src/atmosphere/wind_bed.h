// The tornado's roar: a loop of wind played where the tornado is, under every
// other sound, louder and higher with each stage it grows to (EF2 to EF5, the
// stage objects "F2" to "F5" switched on under "Tornado"). It pans and fades
// with the tornado's distance from the listener on the main camera.
#pragma once

#include <string>
#include <string_view>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/refs.h"
#include "platform/registry.h"

class WindBed : public engine::Component {
  public:
    static constexpr std::string_view kType = "WindBed";
    engine::ClipRef Sound;  // the wind's loop
    float EF2 = 0.45f;      // volume at each stage
    float EF3 = 0.6f;
    float EF4 = 0.8f;
    float EF5 = 1.0f;
    float PitchStep = 0.07f;  // higher by this much at each stage above EF2
    float Reach = 60;         // metres from the tornado within which it plays at full volume
    float Ease = 1.5f;        // seconds it takes to grow into a new stage (to two thirds)
    static void describe(engine::Fields<WindBed>& f);

    void on_start() override;
    void on_frame(float dt) override;
    void on_disable() override;

    // The stage heard now: 2 to 5, 0 without a tornado.
    int stage() const { return stage_; }
    float volume() const { return volume_; }

  private:
    engine::ObjectHandle tornado_;  // "Tornado"
    std::string key_;
    int stage_ = 0;
    float volume_ = 0, pitch_ = 1;
};

// Weighs a body down while it stays in the tornado's destruction volume
// ("EXPLODE"): 0.02 more mass for every 0.5 s of contact. A "SkyRescue" volume
// starts the object's vehicle once; leaving a "Boundry2" volume gives the body
// back the mass it started with.
#pragma once

#include <string_view>

#include "platform/component.h"
#include "platform/registry.h"

class GetHeavy : public engine::Component {
  public:
    static constexpr std::string_view kType = "GetHeavy";
    float newmass = 0;      // the mass to apply next
    float Orginalmass = 0;  // the body's mass when the component started
    float times = 0;        // seconds of "EXPLODE" contact gathered
    static void describe(engine::Fields<GetHeavy>& f);

    void on_start() override;
    void on_trigger_begin(engine::SceneObject& other) override;
    void on_trigger_stay(engine::SceneObject& other) override;
    void on_trigger_end(engine::SceneObject& other) override;

  private:
    bool onoff2 = true;  // the one vehicle start
};

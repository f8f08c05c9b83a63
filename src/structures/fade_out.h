// Fades a floating thing out once it meets the sea; it stays, invisible.
#pragma once

#include <string_view>

#include "platform/component.h"
#include "platform/registry.h"

class FadeOut : public engine::Component {
  public:
    static constexpr std::string_view kType = "FadeOut";
    float FadeTime = 22;  // seconds
    static void describe(engine::Fields<FadeOut>& f);

    void on_trigger_begin(engine::SceneObject& other) override;

  private:
    engine::Routine FadeTo(float aValue, float aTime);

    bool onoff = true;
};

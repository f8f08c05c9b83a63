// Keeps an object's lit and unlit versions: the lights may flicker and die as
// it comes into being, and an "IronCannon" hit breaks it.
#pragma once

#include <string_view>

#include "platform/component.h"
#include "platform/refs.h"
#include "platform/registry.h"

class PowerON : public engine::Component {
  public:
    static constexpr std::string_view kType = "PowerON";
    bool LightsON = false;  // an "IronCannon" hit breaks it
    bool BLINK = false;     // flicker as it comes into being
    float blicktime = 0;    // flicker interval, drawn anew by the flicker
    engine::TemplateList WindowExp;
    engine::ObjectHandle LightON;
    engine::ObjectHandle LightOFF;
    static void describe(engine::Fields<PowerON>& f);

    void on_start() override;
    void on_trigger_begin(engine::SceneObject& other) override;

  private:
    engine::Routine Blink();
    void show_lit(bool lit);
};

// Throws up a splash where a falling thing meets the sea, and takes the thing away.
#pragma once

#include <string_view>

#include "platform/component.h"
#include "platform/refs.h"
#include "platform/registry.h"

class Splash : public engine::Component {
  public:
    static constexpr std::string_view kType = "Splash";
    engine::TemplateList Water1;  // splash effects
    static void describe(engine::Fields<Splash>& f);

    void on_trigger_begin(engine::SceneObject& other) override;

  private:
    bool onoff = true;
};

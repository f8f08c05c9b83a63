// The unit's health, armour and fuel bars on the HUD: their widths follow the
// lengths Heathbar stores, read a second after set-up and then five times a
// second.
#pragma once

#include <string_view>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/registry.h"

class HealthPLUI : public engine::Component {
  public:
    static constexpr std::string_view kType = "HealthPLUI";
    engine::ObjectHandle loadbarH, loadbarA, loadbarF;  // bars with a screen rectangle each
    float timer = 0;
    static void describe(engine::Fields<HealthPLUI>& f);

    static constexpr float kBarHeight = 23;

    void on_start() override;
    void on_frame(float dt) override;
};

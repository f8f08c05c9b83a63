// The extras switch: flips the on/off setting kept under "PLUSSS" in the
// preference store and shows its green light while the setting is on.
#pragma once

#include <string_view>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/registry.h"

class PlusOnOff : public engine::Component {
  public:
    static constexpr std::string_view kType = "PlusOnOff";
    bool OnOff1 = false;              // the setting as the switch knows it
    engine::ObjectHandle Greenlight;  // shown while the setting is on
    static void describe(engine::Fields<PlusOnOff>& f);

    void on_start() override;
    void OnOff();  // the switch's button
};

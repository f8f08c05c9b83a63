#include "hud/plus_on_off.h"

#include <string>

#include "platform/prefs.h"

namespace {
constexpr const char* kKey = "PLUSSS";
}

void PlusOnOff::describe(engine::Fields<PlusOnOff>& f) {
    f.field("OnOff1", &PlusOnOff::OnOff1)
        .field("Greenlight", &PlusOnOff::Greenlight)
        .operation("OnOff", &PlusOnOff::OnOff);
}

void PlusOnOff::on_start() {
    const std::string stored = prefs().get_string(kKey);
    // The switch starts from what is stored, so its first press always
    // changes the setting; a scene whose start value disagreed with the store
    // would otherwise store the state already shown. An empty store means on;
    // any other text leaves the switch as the scene has it.
    if (stored.empty()) {
        OnOff1 = true;
    } else if (stored == "pluson") {
        OnOff1 = true;
        set_active(Greenlight, true);
    } else if (stored == "plusoff") {
        OnOff1 = false;
        set_active(Greenlight, false);
    }
}

void PlusOnOff::OnOff() {
    OnOff1 = !OnOff1;
    set_active(Greenlight, OnOff1);
    prefs().set_string(kKey, OnOff1 ? "pluson" : "plusoff");
}

TORNADO_REGISTER_COMPONENT(PlusOnOff);

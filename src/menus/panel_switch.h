// Menu glue for a button: shows and hides panels of the menu, then optionally
// reloads a scene. The reset-progress flow is built from it: "reset" shows the
// confirmation, "yes" shows the wiping panel, "done" reloads the menu so the
// level buttons are recomputed from the emptied store.
#pragma once

#include <string>
#include <string_view>

#include "platform/component.h"
#include "platform/refs.h"
#include "platform/registry.h"

class PanelSwitch : public engine::Component {
  public:
    static constexpr std::string_view kType = "PanelSwitch";

    engine::ObjectList Show;  // switched on when pressed
    engine::ObjectList Hide;  // switched off when pressed, after Show
    std::string Scene;        // loaded after switching; empty: stay

    static void describe(engine::Fields<PanelSwitch>& f);

    void Press();
};

// Application actions a scene can bind its buttons to: a menu's "Quit"
// button calls AppActions.Quit on the object that carries this component.
#pragma once

#include "platform/component.h"
#include "platform/registry.h"

namespace engine {

class AppActions : public Component {
  public:
    static constexpr std::string_view kType = "AppActions";
    static void describe(Fields<AppActions>& f);

    // Ends the application after the current frame.
    void Quit();
};

void register_app_actions(ComponentRegistry& r);

}  // namespace engine

/*
 * Publishes Quit by name and forwards it to the engine; register_app_actions adds the type to the
 * registry it is given.
 */
#include "platform/app_actions.h"

#include "platform/engine.h"

namespace engine {

void AppActions::describe(Fields<AppActions>& f) {
    f.operation("Quit", &AppActions::Quit);
}

void AppActions::Quit() {
    engine().quit();
}

void register_app_actions(ComponentRegistry& r) {
    r.add<AppActions>();
}

}  // namespace engine

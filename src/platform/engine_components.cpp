// The engine's own component types, registered beside the game's.
#include "platform/app_actions.h"
#include "platform/registry.h"
#include "platform/ui/ui.h"

namespace engine {

// Declared here by hand rather than through a header, so a parameter list changed at the
// definition shows up at link time, not here.
void register_render_components(ComponentRegistry& r);
void register_physics_components(ComponentRegistry& r);
void register_force_field(ComponentRegistry& r);
void register_ground_follow(ComponentRegistry& r);
void register_screen_anchor(ComponentRegistry& r);

// A component type added to the engine later needs its register call in this list.
void register_engine_components(ComponentRegistry& r) {
    register_ui_components(r);
    register_render_components(r);
    register_physics_components(r);
    register_force_field(r);
    register_ground_follow(r);
    register_screen_anchor(r);
    register_app_actions(r);
}

}  // namespace engine

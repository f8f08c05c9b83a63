// Every component type of the game, subsystem by subsystem.
#include "platform/registry.h"

// These are declared by hand, without headers: a name or parameter that differs from the
// definition shows up only when the program is linked.
void register_mission_components(engine::ComponentRegistry& r);
void register_player_components(engine::ComponentRegistry& r);
void register_effects_components(engine::ComponentRegistry& r);
void register_structures_components(engine::ComponentRegistry& r);
void register_inhabitants_components(engine::ComponentRegistry& r);
void register_defences_components(engine::ComponentRegistry& r);
void register_atmosphere_components(engine::ComponentRegistry& r);
void register_hud_components(engine::ComponentRegistry& r);
void register_menus_components(engine::ComponentRegistry& r);

namespace engine {

// All the calls fill the one registry passed by reference. register_hud_components adds nothing to
// it, because the HUD types are registered with TORNADO_REGISTER_COMPONENT in their own files.
void register_game_components(ComponentRegistry& r) {
    register_mission_components(r);
    register_player_components(r);
    register_effects_components(r);
    register_structures_components(r);
    register_inhabitants_components(r);
    register_defences_components(r);
    register_atmosphere_components(r);
    register_hud_components(r);
    register_menus_components(r);
}

}  // namespace engine

// The component types of the game's player subsystem.
#include "platform/registry.h"
#include "player/user_control.h"

void register_player_components(engine::ComponentRegistry& r) { r.add<UserControl>(); }

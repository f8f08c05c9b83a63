// The component types of the game's menus subsystem.
#include "platform/registry.h"

void register_menus_components(engine::ComponentRegistry& r) { (void)r; }

// The component types of the game's mission subsystem.
#include "platform/registry.h"

void register_mission_components(engine::ComponentRegistry& r) { (void)r; }

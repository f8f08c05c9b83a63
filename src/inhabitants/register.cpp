// The component types of the game's inhabitants subsystem.
#include "platform/registry.h"

void register_inhabitants_components(engine::ComponentRegistry& r) { (void)r; }

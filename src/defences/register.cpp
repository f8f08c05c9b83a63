// The component types of the game's defences subsystem.
#include "platform/registry.h"

void register_defences_components(engine::ComponentRegistry& r) { (void)r; }

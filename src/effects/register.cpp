// The component types of the game's effects subsystem.
#include "effects/fanrotate.h"
#include "platform/registry.h"

void register_effects_components(engine::ComponentRegistry& r) {
    r.add<Fanrotate>();
    r.add<Fanrotate2>();
}

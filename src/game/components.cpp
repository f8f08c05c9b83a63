/*
 * Builds a new registry on each call: engine types first, then self-registered ones.
 */
#include "game/components.h"

std::shared_ptr<const engine::ComponentRegistry> game_components() {
    auto r = std::make_shared<engine::ComponentRegistry>();
    engine::register_engine_components(*r);
    r->add_registered();
    return r;
}

// Rigid bodies, colliders and cameras (registered here).
#include "platform/registry.h"

namespace engine {

void register_physics_components(ComponentRegistry& r) { (void)r; }

}  // namespace engine

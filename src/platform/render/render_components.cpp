// Renderers, materials, particle emitters and trails (registered here).
#include "platform/registry.h"

namespace engine {

void register_render_components(ComponentRegistry& r) { (void)r; }

}  // namespace engine

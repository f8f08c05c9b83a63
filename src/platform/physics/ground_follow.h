// Keeps its object at a set height over the ground below it: a body whose
// height is frozen (the tornado) then rides over hills instead of sinking
// into them or floating over hollows.
#pragma once

#include <string_view>

#include "platform/component.h"
#include "platform/refs.h"
#include "platform/registry.h"

namespace engine {

class GroundFollow : public Component {
  public:
    static constexpr std::string_view kType = "GroundFollow";
    float height = 0.0f;        // metres above the ground
    float probe = 200.0f;       // how far above and below the object the ground is looked for
    LayerMask ground{1u << 6};  // the layers that count as ground ("Terrain")
    static void describe(Fields<GroundFollow>& f);

    void on_step(float dt) override;
};

void register_ground_follow(ComponentRegistry& r);

}  // namespace engine

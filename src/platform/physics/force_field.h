// A wind field around its object: loose rigid bodies inside `radius` are
// pulled towards the vertical axis through the object, driven round it and
// lifted up to `top` metres above it. The tornado carries one, so the
// debris of what it breaks swirls up its funnel.
#pragma once

#include <string_view>

#include "platform/component.h"
#include "platform/refs.h"
#include "platform/registry.h"

namespace engine {

class ForceField : public Component {
  public:
    static constexpr std::string_view kType = "ForceField";
    float radius = 20.0f;  // metres from the axis (and from the object) where the wind acts
    float pull =
        10.0f;  // towards the axis, metres per second squared at the rim (40 % on the axis)
    float swirl = 15.0f;    // round the axis (clockwise seen from above), m/s^2
    float lift = 12.0f;     // upwards while below `top`, m/s^2
    float top = 30.0f;      // height above the object where lifting stops
    LayerMask layers{~0u};  // which layers' bodies it moves
    static void describe(Fields<ForceField>& f);

    void on_step(float dt) override;
};

void register_force_field(ComponentRegistry& r);

}  // namespace engine

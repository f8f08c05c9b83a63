// An animal that walks steadily along its own forward axis while it keeps
// turning to face the tornado: towards it, or backing away with a negative speed.
#pragma once

#include <string_view>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/registry.h"

class ANIMALmove : public engine::Component {
  public:
    static constexpr std::string_view kType = "ANIMALmove";
    engine::ObjectHandle Tornado;     // the object named "Tornado", found before the first frame
    engine::ObjectHandle Tornadopos;  // its place, read each frame
    float MoveAnimal = 0;             // units per second along the own forward axis
    static void describe(engine::Fields<ANIMALmove>& f);

    void on_start() override;
    void on_frame(float dt) override;
};

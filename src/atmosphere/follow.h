// Keeps its object at a fixed offset from another as that one moves, without
// turning with it: the sheet of rain over the tornado, the place in the sky
// lightning strikes from.
#pragma once

#include <string_view>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/math.h"
#include "platform/registry.h"

class Follow : public engine::Component {
  public:
    static constexpr std::string_view kType = "Follow";
    engine::ObjectHandle Target;   // empty or gone: the object stays where it is
    engine::Vec3 Offset{0, 0, 0};  // world metres from the target
    static void describe(engine::Fields<Follow>& f);

    void on_start() override;
    void on_step(float dt) override;
    void on_frame(float dt) override;

  private:
    void keep_up();
};

// Keeps a camera's view of a growing storm: as each of its stage objects
// comes on, the camera backs away along its own line from its parent (the
// tornado), easing there, so the wider funnel and cloud keep about the same
// share of the screen and the ground ahead stays in sight. A stage counts
// from the first step it is seen on, and stays counted when its object
// retires. The view's fog and shadows reach as much further out.
#pragma once

#include <string_view>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/refs.h"
#include "platform/registry.h"

namespace engine {

class StageView : public Component {
  public:
    static constexpr std::string_view kType = "StageView";
    ObjectList Stages;             // the stage objects, in the order they come on
    Vec3 Reach{1.3f, 1.6f, 1.9f};  // the distance from the parent, as a multiple of the
                                   // starting one, once one, two and three stages are on
    float Ease = 1.5f;             // seconds to cover about two thirds of the way to a new distance
    static void describe(Fields<StageView>& f);

    void on_start() override;
    void on_step(float dt) override;

    int stage() const { return stage_; }

  private:
    float wanted_reach() const;
    void place(float reach);
    void see_stages();

    Vec3 base_{0};  // the local position at the start
    float reach_ = 1.0f;
    int stage_ = 0;
};

}  // namespace engine

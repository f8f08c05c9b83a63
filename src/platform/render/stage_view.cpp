/*
 * Each step updates the stage count, picks the reach for it and moves the object part of the way
 * there; the start jumps straight to it. Positions are rebuilt from the starting one, so moves do
 * not compound.
 */
#include "platform/render/stage_view.h"

#include <algorithm>
#include <cmath>

#include "platform/render/render_components.h"
#include "platform/scene_object.h"

namespace engine {

void StageView::describe(Fields<StageView>& f) {
    f.field("Stages", &StageView::Stages)
        .field("Reach", &StageView::Reach)
        .field("Ease", &StageView::Ease);
}

void StageView::see_stages() {
    for (std::size_t i = 0; i < Stages.size() && i < 3; ++i) {
        const SceneObject* s = Stages[i].get();
        // The count never falls, and a later stage seen first skips the earlier ones.
        if (s && s->active_in_scene()) stage_ = std::max(stage_, static_cast<int>(i) + 1);
    }
}

float StageView::wanted_reach() const {
    if (stage_ <= 0) return 1.0f;
    const float r = Reach[std::min(stage_, 3) - 1];
    return r > 0.1f && r < 20.0f ? r : 1.0f;
}

void StageView::place(float reach) {
    reach_ = reach;
    object().set_local_position(base_ * reach);
    // A base 10 long at reach 1.3 gives 3 extra.
    if (auto* cam = object().get_component<Camera>())
        cam->extra_reach = glm::length(base_) * (reach - 1.0f);
}

// A storm that starts grown is seen from where that stage is seen from.
void StageView::on_start() {
    base_ = object().local_position();
    see_stages();
    place(wanted_reach());
}

void StageView::on_step(float dt) {
    see_stages();
    const float wanted = wanted_reach();
    if (wanted == reach_) return;
    // Exponential decay gives the same easing whatever the step length.
    const float keep = Ease > 0 ? std::exp(-dt / Ease) : 0.0f;
    float next = wanted + (reach_ - wanted) * keep;
    // Snapping lets the equality test above end the moves.
    if (std::abs(next - wanted) < 1e-3f) next = wanted;
    place(next);
}

}  // namespace engine

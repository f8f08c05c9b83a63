#include "structures/fade_out.h"

#include <algorithm>

#include "platform/render/render_components.h"
#include "platform/scene_object.h"

void FadeOut::describe(engine::Fields<FadeOut>& f) {
    f.field("FadeTime", &FadeOut::FadeTime).tests_tag("SeaSurface");
}

void FadeOut::on_trigger_begin(engine::SceneObject& other) {
    if (!onoff || !other.has_tag("SeaSurface")) return;
    onoff = false;
    FadeTo(0.0f, FadeTime);
}

// The colour turns white from the first frame of the fade, whatever it was;
// the loop ends before reaching the target, so the last alpha is just above it.
engine::Routine FadeOut::FadeTo(float aValue, float aTime) {
    auto* renderer = object().get_component<engine::MeshRenderer>();
    if (!renderer) co_return;
    const float start = renderer->color().a;
    float t = 0;
    while (t < 1) {
        if (auto* r = object().get_component<engine::MeshRenderer>())
            r->set_color({1, 1, 1, start + (aValue - start) * std::clamp(t, 0.0f, 1.0f)});
        co_await engine::next_frame();
        t = aTime > 0 ? t + frame_length() / aTime : 1.0f;
    }
}

TORNADO_REGISTER_COMPONENT(FadeOut);

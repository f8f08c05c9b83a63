/*
 * Copies three bar lengths from the preference store into the widths of screen rectangles, on a
 * countdown so that the store is not read every frame.
 */
#include "player/health_plui.h"

#include <algorithm>

#include "platform/prefs.h"
#include "platform/scene_object.h"
#include "platform/ui/ui.h"

void HealthPLUI::describe(engine::Fields<HealthPLUI>& f) {
    f.field("loadbarH", &HealthPLUI::loadbarH)
        .field("loadbarA", &HealthPLUI::loadbarA)
        .field("loadbarF", &HealthPLUI::loadbarF)
        .field("timer", &HealthPLUI::timer);
}

void HealthPLUI::on_start() {
    timer = 1;
}

void HealthPLUI::on_frame(float dt) {
    timer -= dt;
    if (timer >= 0) return;
    const std::pair<const engine::ObjectHandle*, const char*> bars[] = {
        {&loadbarH, "playerhealth"}, {&loadbarA, "playerarmor"}, {&loadbarF, "playerfuel"}};
    for (const auto& [bar, key] : bars)
        if (engine::SceneObject* o = bar->get())
            if (auto* rect = o->get_component<engine::ScreenRect>())
                // Fuel runs on below 0; an empty bar is as short as it gets.
                rect->set_size(std::max(0.0f, prefs().get_float(key)), kBarHeight);
    // Set afresh, not added to, so a late frame's overshoot is dropped: with frames of 0.15 s the
    // timer goes 0.2, 0.05, -0.1 and the bars refresh every 0.3 s.
    timer = 0.2f;
}

TORNADO_REGISTER_COMPONENT(HealthPLUI);

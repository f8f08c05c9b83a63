#include "atmosphere/wind_bed.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/scene_object.h"

void WindBed::describe(engine::Fields<WindBed>& f) {
    f.field("Sound", &WindBed::Sound)
        .field("EF2", &WindBed::EF2)
        .field("EF3", &WindBed::EF3)
        .field("EF4", &WindBed::EF4)
        .field("EF5", &WindBed::EF5)
        .field("PitchStep", &WindBed::PitchStep)
        .field("Reach", &WindBed::Reach)
        .field("Ease", &WindBed::Ease)
        .looks_up("Tornado")
        .looks_up("F3")  // the stage objects, children of "Tornado"
        .looks_up("F4")
        .looks_up("F5");
}

void WindBed::on_start() {
    key_ = "wind " + std::to_string(object().sequence());
    if (engine::SceneObject* t = find("Tornado")) tornado_ = t->handle();
}

void WindBed::on_frame(float dt) {
    engine::SceneObject* t = tornado_.get();
    stage_ = 0;
    if (t && t->active_in_scene()) {
        // Stages only grow and the earlier ones stay on: the highest one on counts.
        stage_ = 2;
        const char* names[] = {"F3", "F4", "F5"};
        for (int i = 0; i < 3; ++i)
            if (engine::SceneObject* s = t->child(names[i]); s && s->active_self()) stage_ = 3 + i;
    }
    const float stage_volume[] = {0, 0, EF2, EF3, EF4, EF5};
    const float target = std::clamp(stage_volume[stage_], 0.0f, 1.0f);
    const float target_pitch =
        stage_ > 2 ? 1.0f + PitchStep * static_cast<float>(stage_ - 2) : 1.0f;
    const float k = Ease > 0 ? 1.0f - std::exp(-std::max(dt, 0.0f) / Ease) : 1.0f;
    // Growing into a stage eases; the roar is there at full strength from the start.
    if (volume_ == 0) volume_ = target, pitch_ = target_pitch;
    volume_ += (target - volume_) * k;
    pitch_ += (target_pitch - pitch_) * k;
    if (!Sound) return;
    engine::LoopSound loop;
    loop.clip = Sound.name;
    loop.volume = stage_ ? volume_ : 0.0f;
    loop.pitch = pitch_;
    loop.position = t ? t->position() : engine::Vec3(0);
    loop.reference_distance = Reach;
    loop.bed = true;  // gives way for a moment to a loud crash near the listener
    engine().audio().set_loop(key_, loop);
}

void WindBed::on_disable() {
    // Zero makes the next on_frame start at its target instead of easing from an old level.
    volume_ = 0;
    if (!key_.empty()) engine().audio().set_loop(key_, {});
}

TORNADO_REGISTER_COMPONENT(WindBed);

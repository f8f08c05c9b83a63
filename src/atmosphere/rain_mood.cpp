/*
 * Each frame turns the emitter's rate into a target of 0..1, eases level_ towards it, and passes
 * the result to SkyLight as darkness and to the audio as loop volume. on_start makes the key the
 * loop is set under, and without it apply() leaves the sound alone.
 */
#include "atmosphere/rain_mood.h"

#include <algorithm>
#include <cmath>

#include "atmosphere/sky_light.h"
#include "platform/engine.h"
#include "platform/scene_object.h"

void RainMood::describe(engine::Fields<RainMood>& f) {
    f.field("Rain", &RainMood::Rain)
        .field("FullRate", &RainMood::FullRate)
        .field("Darkest", &RainMood::Darkest)
        .field("Sound", &RainMood::Sound)
        .field("Volume", &RainMood::Volume)
        .field("Ease", &RainMood::Ease);
}

void RainMood::on_start() {
    key_ = "rain " + std::to_string(object().sequence());
    scene().system<atmosphere::SkyLight>();
}

void RainMood::on_frame(float dt) {
    float rate = 0;
    if (const engine::ParticleEmitter* e = Rain.get(); e && e->is_live() && e->emitting)
        rate = e->rate;
    // A square root, so a drizzle of one or two drops a second already tells.
    const float target = FullRate > 0 ? std::sqrt(std::clamp(rate / FullRate, 0.0f, 1.0f)) : 0.0f;
    // Exponential, so the pace does not depend on the frame rate: with Ease 2.5, a 1/60 s frame
    // closes about 0.66% of the gap.
    const float k = Ease > 0 ? 1.0f - std::exp(-std::max(dt, 0.0f) / Ease) : 1.0f;
    level_ += (target - level_) * k;
    // Easing alone would only approach silence, so the last trace is cut to 0.
    if (level_ < 1e-3f && target == 0) level_ = 0;
    apply();
}

void RainMood::on_disable() {
    level_ = 0;
    apply();
}

void RainMood::apply() {
    if (auto* sky = scene().find_system<atmosphere::SkyLight>())
        sky->set_rain(level_ * std::clamp(Darkest, 0.0f, 1.0f));
    if (!Sound || key_.empty()) return;
    engine::LoopSound loop;
    loop.clip = Sound.name;
    loop.around_listener = true;
    loop.volume = std::clamp(Volume, 0.0f, 1.0f) * level_;
    engine().audio().set_loop(key_, loop);
}

TORNADO_REGISTER_COMPONENT(RainMood);

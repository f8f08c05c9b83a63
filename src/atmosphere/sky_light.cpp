/*
 * Works out the scene's light, sky, fog and clouds for each frame. set_rain() and flash() only
 * store what is asked for; frame() applies the rain to base_, lays any flash over the result and
 * hands it to the scene. Starting from base_ each time keeps the effects from piling up.
 */
#include "atmosphere/sky_light.h"

#include <algorithm>
#include <cmath>

namespace atmosphere {

namespace {

// t is not clamped here; the callers keep it within 0..1.
engine::Color mix(engine::Color a, engine::Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

engine::Color scaled(engine::Color c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

float grey(engine::Color c) {
    return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
}

// The colour with its saturation taken down by `t` and its brightness kept.
engine::Color greyed(engine::Color c, float t) {
    // The weights add up to 1, so a colour that is already grey stays as it is.
    float g = grey(c);
    return mix(c, {g, g, g, c.a}, t);
}

}  // namespace

engine::Environment under_rain(const engine::Environment& base, float amount) {
    // A clamp lets NaN through, so a value that is not finite counts as no rain.
    const float a = std::isfinite(amount) ? std::clamp(amount, 0.0f, 1.0f) : 0.0f;
    engine::Environment e = base;
    const engine::Color storm{0.36f, 0.39f, 0.44f, 1.0f};  // the grey of heavy cloud
    e.sun_color = scaled(greyed(base.sun_color, a * 0.8f), 1.0f - 0.7f * a);
    e.ambient = scaled(greyed(base.ambient, a * 0.5f), 1.0f - 0.3f * a);
    e.sky_top = mix(base.sky_top, scaled(storm, 0.75f), a);
    e.sky_horizon = mix(base.sky_horizon, storm, a);
    e.fog_color = mix(base.fog_color, storm, a);
    e.fog_start = base.fog_start * (1.0f - 0.6f * a);
    // Keeps the end at least 1 beyond the start: fog from 0 to 1 in full rain would end at 0.55
    // and is held at 1.
    e.fog_end = std::max(e.fog_start + 1.0f, base.fog_end * (1.0f - 0.45f * a));
    // The cloud layer closes over the sun and greys; under a full cover the
    // whole ground is in shade already, so the drifting patches fade out.
    e.sun_size = base.sun_size * (1.0f - a);
    // Closes part of the remaining gap: a cover of 0.4 at half rain becomes 0.7.
    e.cloud_cover = base.cloud_cover + (1.0f - base.cloud_cover) * a;
    e.cloud_color = mix(base.cloud_color, {0.55f, 0.57f, 0.62f, 1.0f}, a);
    e.cloud_shadow = mix(base.cloud_shadow, {0.25f, 0.27f, 0.31f, 1.0f}, a);
    e.cloud_shade = base.cloud_shade * (1.0f - a);
    return e;
}

engine::Environment in_flash(const engine::Environment& e, float strength) {
    const float s = std::isfinite(strength) ? std::clamp(strength, 0.0f, 1.0f) : 0.0f;
    const engine::Color bolt{0.92f, 0.95f, 1.0f, 1.0f};
    engine::Environment out = e;
    out.ambient = mix(e.ambient, bolt, 0.8f * s);
    out.sun_color = mix(e.sun_color, bolt, 0.6f * s);
    out.sky_top = mix(e.sky_top, bolt, 0.5f * s);
    out.sky_horizon = mix(e.sky_horizon, bolt, 0.7f * s);
    out.fog_color = mix(e.fog_color, bolt, 0.6f * s);
    return out;
}

void SkyLight::set_rain(float amount) {
    rain_ = std::isfinite(amount) ? std::clamp(amount, 0.0f, 1.0f) : 0.0f;
}

void SkyLight::flash(float strength, int frames) {
    // Overlapping flashes take the greater strength and the longer count: 0.5 with 3 frames left,
    // joined by 0.8 for 2, gives 0.8 for 3. The strength of a flash that has ended is ignored.
    flash_ = std::max(flash_frames_ > 0 ? flash_ : 0.0f, strength);
    flash_frames_ = std::max(flash_frames_, frames);
}

void SkyLight::frame(float) {
    engine::Environment e = under_rain(base_, rain_);
    if (flash_frames_ > 0) {
        e = in_flash(e, flash_);
        --flash_frames_;
    }
    scene_.set_environment(e);
}

}  // namespace atmosphere

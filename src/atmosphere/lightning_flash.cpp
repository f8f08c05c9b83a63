/*
 * When its object starts, asks the scene's SkyLight for a single flash, holding Frames to 0..30;
 * the counting down happens there.
 */
#include "atmosphere/lightning_flash.h"

#include <algorithm>

#include "atmosphere/sky_light.h"
#include "platform/scene.h"

void LightningFlash::describe(engine::Fields<LightningFlash>& f) {
    f.field("Frames", &LightningFlash::Frames).field("Strength", &LightningFlash::Strength);
}

void LightningFlash::on_start() {
    scene().system<atmosphere::SkyLight>().flash(Strength, std::clamp(Frames, 0, 30));
}

TORNADO_REGISTER_COMPONENT(LightningFlash);

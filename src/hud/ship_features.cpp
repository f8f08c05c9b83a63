/*
 * Runs the HUD's panels and buttons through button operations and timed routines. on_start finds
 * the objects by name, hides the help icon and starts Headsupdown. A waiting routine is not
 * cancelled by a button; instead MinimizeGenral clears off, which Headsupdown reads when it wakes.
 */
#include "hud/ship_features.h"

#include "hud/panel_slide.h"
#include "platform/scene_object.h"

namespace {
engine::ObjectHandle found(engine::SceneObject* o) {
    return o ? o->handle() : engine::ObjectHandle{};
}
}  // namespace

void ShipFeatures::describe(engine::Fields<ShipFeatures>& f) {
    f.field("projectile", &ShipFeatures::projectile)
        .field("coolDown", &ShipFeatures::coolDown)
        .field("timer", &ShipFeatures::timer)
        .field("onoff", &ShipFeatures::onoff)
        .field("onoff2", &ShipFeatures::onoff2)
        .operation("Lightning", &ShipFeatures::Lightning)
        .operation("CornFields", &ShipFeatures::CornFields)
        .operation("HELP", &ShipFeatures::HELP)
        .operation("MinimizeGenral", &ShipFeatures::MinimizeGenral)
        .looks_up("GenralDropDown")
        .looks_up("ButtonX")
        .looks_up("CloudShaddows")
        .looks_up("SunBeams")
        .looks_up("HELP")
        .looks_up("HELP2");
}

void ShipFeatures::on_start() {
    GeneralPopDown = found(find("GenralDropDown"));
    ButtonX = found(find("ButtonX"));
    CloudShaddows = found(find("CloudShaddows"));
    // The timeline uses GeneralPopDown and ButtonX, so both are looked up before it starts.
    Headsupdown();
    SpawnPoint = found(find("SunBeams"));
    Helpme2 = found(find("HELP"));
    set_active(Helpme2, false);
}

void ShipFeatures::on_frame(float dt) {
    timer += dt;
}

engine::Routine ShipFeatures::Headsupdown() {
    co_await engine::wait_seconds(1);
    hud::slide(GeneralPopDown, "GenPopDown");
    co_await engine::wait_seconds(8);
    // Closed by hand at 4 s, the panel is left alone when this wakes at 9 s. GeneralUpdate slides
    // the same panel, so a place message shown at 8 s is rolled up here after 1 s.
    if (off) {
        hud::slide(GeneralPopDown, "GenPopDown2");
        co_await engine::wait_seconds(2);
        set_active(ButtonX, false);
    }
}

void ShipFeatures::MinimizeGenral() {
    hud::slide(GeneralPopDown, "GenPopDown2");
    set_active(ButtonX, false);
    off = false;
}

void ShipFeatures::Lightning() {
    // Strictly greater: with a coolDown of 5, a press at exactly 5 s does nothing. The timer
    // counts from the start, so the first strike waits too.
    if (!(timer > coolDown)) return;
    engine::SceneObject* at = SpawnPoint.get();
    if (!at) return;
    // With no strikes to choose from nothing comes and the cool-down stays as it is.
    if (!instantiate_one_of(projectile, at->position(), at->rotation())) return;
    timer = 0;
}

void ShipFeatures::CornFields() {
    // The first press hides the shadows.
    onoff = !onoff;
    set_active(CloudShaddows, onoff);
}

void ShipFeatures::HELP() {
    onoff2 = !onoff2;
    Helpme = found(find("HELP2"));
    if (!onoff2) {
        hud::slide(Helpme, "HELP2in");
        // Each opening closes the panel 14 s later, and an earlier opening's
        // close still comes when the panel has been closed and opened again
        // meanwhile: the overlap only shortens the later opening.
        OUTin();
    } else {
        hud::slide(Helpme, "HELP2");
        IconPop();
    }
}

// Opened at 0 s, closed at 5 s and reopened at 10 s, the panel is closed by the first timer at 14
// s. If it already rests closed, slide leaves it as it is.
engine::Routine ShipFeatures::OUTin() {
    co_await engine::wait_seconds(14);
    hud::slide(Helpme, "HELP2");
    // Without this the next press would count as closing and the panel would not open.
    onoff2 = true;
}

// The icon shows from 3 s to 7 s after the closing press.
engine::Routine ShipFeatures::IconPop() {
    co_await engine::wait_seconds(3);
    set_active(Helpme2, true);
    co_await engine::wait_seconds(4);
    set_active(Helpme2, false);
}

TORNADO_REGISTER_COMPONENT(ShipFeatures);

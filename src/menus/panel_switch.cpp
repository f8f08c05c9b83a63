/*
 * Runs a button press in a fixed order, activations, deactivations, then the scene load, so an
 * object in both lists ends up off.
 */
#include "menus/panel_switch.h"

void PanelSwitch::describe(engine::Fields<PanelSwitch>& f) {
    f.field("Show", &PanelSwitch::Show)
        .field("Hide", &PanelSwitch::Hide)
        .field("Scene", &PanelSwitch::Scene)
        .scene()
        .operation("Press", &PanelSwitch::Press);
}

void PanelSwitch::Press() {
    for (const auto& h : Show) set_active(h, true);
    for (const auto& h : Hide) set_active(h, false);
    if (!Scene.empty()) load_scene(Scene);
}

TORNADO_REGISTER_COMPONENT(PanelSwitch);

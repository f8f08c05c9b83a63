#include "menus/settings_panel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/prefs.h"
#include "platform/scene_object.h"
#include "platform/settings.h"
#include "platform/ui/ui.h"

namespace {

void set_label(const engine::ObjectHandle& h, const std::string& text) {
    if (engine::SceneObject* o = h.get())
        if (auto* l = o->get_component<engine::Label>(); l && l->text != text) l->set_text(text);
}

}  // namespace

TORNADO_REGISTER_COMPONENT(SettingsPanel);

void SettingsPanel::describe(engine::Fields<SettingsPanel>& f) {
    f.field("VolumeText", &SettingsPanel::VolumeText)
        .field("FullscreenText", &SettingsPanel::FullscreenText)
        .field("QualityText", &SettingsPanel::QualityText)
        .operation("VolumeUp", &SettingsPanel::VolumeUp)
        .operation("VolumeDown", &SettingsPanel::VolumeDown)
        .operation("FullscreenToggle", &SettingsPanel::FullscreenToggle)
        .operation("QualityUp", &SettingsPanel::QualityUp)
        .operation("QualityDown", &SettingsPanel::QualityDown);
}

void SettingsPanel::on_start() {
    show();
}

void SettingsPanel::on_frame(float) {
    show();
}

void SettingsPanel::show() {
    const engine::DisplaySettings s = engine::read_settings(prefs());
    set_label(VolumeText, std::to_string(static_cast<int>(std::lround(s.volume * 100))) + "%");
    set_label(FullscreenText, s.fullscreen ? "On" : "Off");
    set_label(QualityText, engine::quality_name(s.quality));
}

// In steps of a tenth, counted in whole tenths so that ten steps down from
// full volume reach silence exactly.
void SettingsPanel::step_volume(int tenths) {
    const long now = std::lround(engine::read_settings(prefs()).volume * 10);
    prefs().set_float(engine::kVolumeKey,
                      static_cast<float>(std::clamp(now + tenths, 0L, 10L)) / 10.0f);
    show();
}

void SettingsPanel::step_quality(int by) {
    const int q = static_cast<int>(engine::read_settings(prefs()).quality);
    prefs().set_int(engine::kQualityKey, std::clamp(q + by, 0, 2));
    show();
}

void SettingsPanel::VolumeUp() {
    step_volume(1);
}
void SettingsPanel::VolumeDown() {
    step_volume(-1);
}
void SettingsPanel::QualityUp() {
    step_quality(1);
}
void SettingsPanel::QualityDown() {
    step_quality(-1);
}

void SettingsPanel::FullscreenToggle() {
    prefs().set_int(engine::kFullscreenKey, engine::read_settings(prefs()).fullscreen ? 0 : 1);
    show();
}

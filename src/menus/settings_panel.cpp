#include "menus/settings_panel.h"

#include <algorithm>
#include <cmath>
#include <iterator>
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
        .operation("QualityDown", &SettingsPanel::QualityDown)
        .field("MusicText", &SettingsPanel::MusicText)
        .field("FrameCapText", &SettingsPanel::FrameCapText)
        .operation("MusicUp", &SettingsPanel::MusicUp)
        .operation("MusicDown", &SettingsPanel::MusicDown)
        .operation("FrameCapUp", &SettingsPanel::FrameCapUp)
        .operation("FrameCapDown", &SettingsPanel::FrameCapDown);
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
    set_label(MusicText, std::to_string(static_cast<int>(std::lround(s.music_volume * 100))) + "%");
    set_label(FrameCapText, s.frame_cap > 0 ? std::to_string(s.frame_cap) : "Unlimited");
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

void SettingsPanel::MusicUp() {
    const long now = std::lround(engine::read_settings(prefs()).music_volume * 10);
    prefs().set_float(engine::kMusicVolumeKey,
                      static_cast<float>(std::clamp(now + 1, 0L, 10L)) / 10.0f);
    show();
}
void SettingsPanel::MusicDown() {
    const long now = std::lround(engine::read_settings(prefs()).music_volume * 10);
    prefs().set_float(engine::kMusicVolumeKey,
                      static_cast<float>(std::clamp(now - 1, 0L, 10L)) / 10.0f);
    show();
}

// Through the list of caps, unlimited last; a cap set outside the list
// steps to the nearest one on its side.
void SettingsPanel::step_frame_cap(int by) {
    const int now = engine::read_settings(prefs()).frame_cap;
    constexpr int kCount = static_cast<int>(std::size(engine::kFrameCaps));
    auto rank = [](int cap) { return cap <= 0 ? 1 << 30 : cap; };
    int at = by > 0 ? kCount - 1 : 0;
    if (by > 0) {
        for (int i = kCount - 1; i >= 0; --i)
            if (rank(engine::kFrameCaps[i]) > rank(now)) at = i;
    } else {
        for (int i = 0; i < kCount; ++i)
            if (rank(engine::kFrameCaps[i]) < rank(now)) at = i;
    }
    prefs().set_int(engine::kFrameCapKey, engine::kFrameCaps[at]);
    show();
}
void SettingsPanel::FrameCapUp() {
    step_frame_cap(1);
}
void SettingsPanel::FrameCapDown() {
    step_frame_cap(-1);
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

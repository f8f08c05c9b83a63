/*
 * Turns button presses into stored settings and stored settings into label texts. A step handler
 * reads the current value from the preference store, writes the new one back and calls show(),
 * which rewrites the labels from the store. The settings are not cached here: the panel remembers
 * only which key is being rebound and which store revision it last showed. on_frame first offers
 * the pressed key to a waiting rebind, then refreshes the labels if the revision has moved.
 */
#include "menus/settings_panel.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/scene_object.h"
#include "platform/settings.h"
#include "platform/ui/ui.h"

namespace {

// Writes only when the text differs, so a refresh leaves unchanged labels alone. A handle that
// resolves to nothing, or an object without a Label, is skipped.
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
        .field("WindowText", &SettingsPanel::WindowText)
        .field("ForwardKeyText", &SettingsPanel::ForwardKeyText)
        .field("BackKeyText", &SettingsPanel::BackKeyText)
        .field("LeftKeyText", &SettingsPanel::LeftKeyText)
        .field("RightKeyText", &SettingsPanel::RightKeyText)
        .field("PauseKeyText", &SettingsPanel::PauseKeyText)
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
        .operation("FrameCapDown", &SettingsPanel::FrameCapDown)
        .operation("WindowSmaller", &SettingsPanel::WindowSmaller)
        .operation("WindowLarger", &SettingsPanel::WindowLarger)
        .operation("RebindForward", &SettingsPanel::RebindForward)
        .operation("RebindBack", &SettingsPanel::RebindBack)
        .operation("RebindLeft", &SettingsPanel::RebindLeft)
        .operation("RebindRight", &SettingsPanel::RebindRight)
        .operation("RebindPause", &SettingsPanel::RebindPause);
}

void SettingsPanel::on_start() {
    show();
}

void SettingsPanel::on_frame(float) {
    // The test of waiting_ comes first, so a key press reaches rebind_key only while a button
    // waits. A false result keeps the wait, and the next frame tries again.
    if (waiting_ >= 0 && engine::rebind_key(prefs(), static_cast<engine::BoundKey>(waiting_),
                                            engine().input().key_pressed))
        waiting_ = -1;
    // Coming after the rebind, a refresh here already sees waiting_ cleared and shows the key's
    // name instead of the dots.
    if (!shown_ || prefs().revision() != shown_revision_) show();
}

void SettingsPanel::show() {
    shown_ = true;
    // Taken before the settings are read, so a write landing in between would cause one more
    // refresh instead of being missed.
    shown_revision_ = prefs().revision();
    const engine::DisplaySettings s = engine::read_settings(prefs());
    // Rounded to the nearest percent, where a cast alone would cut the fraction off: 0.796 shows
    // as 80%, not 79%.
    set_label(VolumeText, std::to_string(static_cast<int>(std::lround(s.volume * 100))) + "%");
    set_label(FullscreenText, s.fullscreen ? "On" : "Off");
    set_label(QualityText, engine::quality_name(s.quality));
    set_label(MusicText, std::to_string(static_cast<int>(std::lround(s.music_volume * 100))) + "%");
    set_label(FrameCapText, s.frame_cap > 0 ? std::to_string(s.frame_cap) : "Unlimited");
    // The width alone decides; at zero or below the height is not looked at.
    if (s.window_width > 0)
        set_label(WindowText,
                  std::to_string(s.window_width) + " x " + std::to_string(s.window_height));
    else
        set_label(WindowText, "As opened");
    // The position in this array is the key's number: the same k picks the label, the entry in
    // s.keys.names and the value of waiting_, and the Rebind methods pass 0 to 4 in this order.
    // Changing the order in one place would put a key's name on another key's button.
    const engine::ObjectHandle* keys[engine::kBoundKeys] = {
        &ForwardKeyText, &BackKeyText, &LeftKeyText, &RightKeyText, &PauseKeyText};
    for (int k = 0; k < engine::kBoundKeys; ++k)
        set_label(*keys[k], waiting_ == k ? "..." : s.keys.names[k]);
}

void SettingsPanel::rebind(int key) {
    // One variable holds the wait, so pressing another button moves it: with 0 waiting, rebind(2)
    // makes it 2 and the first label gets its name back; a second rebind(2) gives -1.
    waiting_ = waiting_ == key ? -1 : key;
    show();
}

void SettingsPanel::RebindForward() {
    rebind(0);
}
void SettingsPanel::RebindBack() {
    rebind(1);
}
void SettingsPanel::RebindLeft() {
    rebind(2);
}
void SettingsPanel::RebindRight() {
    rebind(3);
}
void SettingsPanel::RebindPause() {
    rebind(4);
}

void SettingsPanel::WindowSmaller() {
    engine::step_window_size(prefs(), -1);
    show();
}
void SettingsPanel::WindowLarger() {
    engine::step_window_size(prefs(), 1);
    show();
}

// In steps of a tenth, counted in whole tenths so that ten steps down from
// full volume reach silence exactly.
void SettingsPanel::step_volume(int tenths) {
    // A stored value between two steps is first rounded to the nearest tenth: 0.78 counts as 8, so
    // a step up stores 0.9 and a step down 0.7.
    const long now = std::lround(engine::read_settings(prefs()).volume * 10);
    prefs().set_float(engine::kVolumeKey,
                      static_cast<float>(std::clamp(now + tenths, 0L, 10L)) / 10.0f);
    show();
}

void SettingsPanel::step_quality(int by) {
    // Steps the enum by its number, so its values must run 0 to 2 in the order the buttons climb.
    // Past either end the clamp stores that end again; it does not wrap round.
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
    // Zero or less means unlimited, and ranking it as 2^30 places it above the real caps, where
    // the list has it.
    auto rank = [](int cap) { return cap <= 0 ? 1 << 30 : cap; };
    // The starting choice is the end of the list in the direction of the step, and it stands when
    // no entry lies further that way.
    int at = by > 0 ? kCount - 1 : 0;
    if (by > 0) {
        // Walks down from the top and keeps overwriting, so the smallest entry above the current
        // cap wins: from 75, unlimited and 120 both match and 120 stays.
        for (int i = kCount - 1; i >= 0; --i)
            if (rank(engine::kFrameCaps[i]) > rank(now)) at = i;
    } else {
        // The mirror of the walk above: from 75, first 30 and then 60 match, and 60 stays; from
        // unlimited the last match is 120.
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

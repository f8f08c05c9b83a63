/*
 * Turns the preference store into a settled DisplaySettings value and writes single changes back
 * to it. Reading starts from the struct's defaults and replaces a field when its key holds
 * something usable, so callers get values already in range. The stepping and rebinding functions
 * keep no state: they read through that same path, work out the new value and store it, and a
 * later read picks it up. The remaining functions are fixed tables and mappings.
 */
#include "platform/settings.h"

#include <algorithm>
#include <cmath>

namespace engine {

DisplaySettings read_settings(const PrefStore& prefs) {
    DisplaySettings s;
    if (prefs.has_key(kVolumeKey)) {
        const float v = prefs.get_float(kVolumeKey);
        // std::clamp passes NaN through, because its comparisons are false, so non-finite values
        // are caught first and become full volume.
        s.volume = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 1.0f;
    }
    if (prefs.has_key(kFullscreenKey)) s.fullscreen = prefs.get_int(kFullscreenKey) != 0;
    if (prefs.has_key(kQualityKey))
        s.quality = static_cast<RenderQuality>(std::clamp(prefs.get_int(kQualityKey), 0, 2));
    if (prefs.has_key(kMusicVolumeKey)) {
        const float v = prefs.get_float(kMusicVolumeKey);
        s.music_volume = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 1.0f;
    }
    if (prefs.has_key(kFrameCapKey)) {
        const int cap = prefs.get_int(kFrameCapKey);
        // Zero or less means unlimited and must skip the clamp, which would turn 0 into 10. A
        // stored 5 becomes 10.
        s.frame_cap = cap <= 0 ? 0 : std::clamp(cap, 10, 1000);
    }
    // One dimension without the other is ignored, leaving both at 0, which means no stored size.
    if (prefs.has_key(kWindowWidthKey) && prefs.has_key(kWindowHeightKey)) {
        s.window_width = std::clamp(prefs.get_int(kWindowWidthKey), 320, 16384);
        s.window_height = std::clamp(prefs.get_int(kWindowHeightKey), 240, 16384);
    }
    for (int i = 0; i < kBoundKeys; ++i) {
        const char* key = bound_key_store_key(static_cast<BoundKey>(i));
        if (!prefs.has_key(key)) continue;
        const std::string name = prefs.get_string(key);
        if (!name.empty() && !key_is_reserved(name)) s.keys.names[i] = name;
    }
    s.gles = prefs.get_string(kGlKey) == "es";
    return s;
}

const char* bound_key_store_key(BoundKey k) {
    static const char* const keys[kBoundKeys] = {"KeyForward", "KeyBack", "KeyLeft", "KeyRight",
                                                 "KeyPause"};
    return keys[static_cast<int>(k)];
}

const char* bound_key_title(BoundKey k) {
    static const char* const titles[kBoundKeys] = {"Forward", "Back", "Left", "Right", "Pause"};
    return titles[static_cast<int>(k)];
}

bool key_is_reserved(const std::string& name) {
    static const char* const reserved[] = {"Escape", "AC Back", "F3",           "F5",
                                           "F11",    "Up",      "Down",         "Left",
                                           "Right",  "Return",  "Keypad Enter", "Backspace"};
    for (const char* r : reserved)
        if (name == r) return true;
    return false;
}

// Only the width places the stored size in the list. For 1366 the scan stops at 1600, so a step of
// -1 stores 1280 x 720 and +1 stores 1920 x 1080. Steps past either end stay on the end entry.
void step_window_size(PrefStore& prefs, int by) {
    const DisplaySettings s = read_settings(prefs);
    const std::vector<WindowSize>& sizes = window_sizes();
    // From the listed size at or just past the one set (none set: the default).
    const int width = s.window_width > 0 ? s.window_width : 1280;
    int at = 0;
    while (at + 1 < static_cast<int>(sizes.size()) && sizes[at].width < width) ++at;
    const int to = std::clamp(at + by, 0, static_cast<int>(sizes.size()) - 1);
    prefs.set_int(kWindowWidthKey, sizes[to].width);
    prefs.set_int(kWindowHeightKey, sizes[to].height);
}

bool rebind_key(PrefStore& prefs, BoundKey key, const std::string& name) {
    if (name.empty() || key_is_reserved(name)) return false;
    // A copy taken before the writes, so the old name is still at hand for the swap. With Forward
    // on W and Back on S, binding Forward to S gives Back W.
    const KeyBindings keys = read_settings(prefs).keys;
    for (int other = 0; other < kBoundKeys; ++other)
        if (other != static_cast<int>(key) && keys.names[other] == name)
            prefs.set_string(bound_key_store_key(static_cast<BoundKey>(other)), keys[key]);
    prefs.set_string(bound_key_store_key(key), name);
    return true;
}

const std::vector<WindowSize>& window_sizes() {
    // Widths must ascend, since step_window_size stops at the first one that is wide enough.
    static const std::vector<WindowSize> sizes = {
        {960, 540}, {1280, 720}, {1600, 900}, {1920, 1080}, {2560, 1440}};
    return sizes;
}

float render_scale(RenderQuality q) {
    switch (q) {
        case RenderQuality::Low:
            return 0.5f;
        case RenderQuality::Medium:
            return 0.7f;
        case RenderQuality::High:
            break;
    }
    return 1.0f;
}

const char* quality_name(RenderQuality q) {
    switch (q) {
        case RenderQuality::Low:
            return "Low";
        case RenderQuality::Medium:
            return "Medium";
        case RenderQuality::High:
            break;
    }
    return "High";
}

}  // namespace engine

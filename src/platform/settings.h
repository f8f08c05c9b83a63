// The player's settings the runtime applies: sound volume, fullscreen,
// render quality, the window's size and the rebound keys, kept in the
// preference store under "Volume" (float, 0 to 1), "Fullscreen" (int, 0 or
// 1), "Quality" (int, 0 low, 1 medium, 2 high), "WindowWidth" and
// "WindowHeight" (ints, pixels) and "KeyForward", "KeyBack", "KeyLeft",
// "KeyRight", "KeyPause" (strings: key names as the keyboard gives them, "W",
// "Up", "Space"). A missing key reads as its default, so a cleared store
// plays at full volume, windowed at the size the window opens with (1280 x
// 720 unless the command line says), at medium quality (what
// software GL draws at 60 frames a second), steering with W A S D and pausing
// with P; values out of range are clamped, and a key the game keeps for
// itself (Escape, F3, F5, F11, the arrows) falls back to the default. The
// music has a volume of its own under "MusicVolume" (float, 0 to 1, under the
// master volume), and "FrameCap" (int) caps the frames drawn a second where
// the display does not pace them: 0 is unlimited, a missing key is 60.
// "GL" (string: "es" draws through OpenGL ES 3.0, as a phone does,
// anything else through desktop OpenGL) is taken when the window opens.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/prefs.h"

namespace engine {

inline constexpr const char* kVolumeKey = "Volume";
inline constexpr const char* kFullscreenKey = "Fullscreen";
inline constexpr const char* kQualityKey = "Quality";
inline constexpr const char* kMusicVolumeKey = "MusicVolume";
inline constexpr const char* kFrameCapKey = "FrameCap";
// The caps the settings panel steps through; 0 is unlimited.
inline constexpr int kFrameCaps[] = {30, 60, 120, 0};

inline constexpr const char* kWindowWidthKey = "WindowWidth";
inline constexpr const char* kWindowHeightKey = "WindowHeight";
inline constexpr const char* kGlKey = "GL";

enum class RenderQuality : std::int32_t { Low = 0, Medium = 1, High = 2 };

// The keys a player may rebind, by what they do.
enum class BoundKey : std::int32_t { Forward = 0, Back, Left, Right, Pause };
inline constexpr int kBoundKeys = 5;

struct KeyBindings {
    std::array<std::string, kBoundKeys> names{"W", "S", "A", "D", "P"};
    const std::string& operator[](BoundKey k) const { return names[static_cast<int>(k)]; }
    bool operator==(const KeyBindings&) const = default;
};

const char* bound_key_store_key(BoundKey k);  // "KeyForward" ...
const char* bound_key_title(BoundKey k);      // "Forward", ... "Pause"
// Keys that keep their own meaning whatever is bound: Escape, F3, F5, F11,
// the arrows, Return and Backspace.
bool key_is_reserved(const std::string& name);

struct DisplaySettings {
    float volume = 1.0f;
    bool fullscreen = false;
    RenderQuality quality = RenderQuality::Medium;
    float music_volume = 1.0f;
    int frame_cap = 60;                       // frames a second; 0: unlimited
    int window_width = 0, window_height = 0;  // 0: none stored, the window keeps its own
    KeyBindings keys;
    bool gles = false;
    bool operator==(const DisplaySettings&) const = default;
};

DisplaySettings read_settings(const PrefStore& prefs);

// The window sizes the settings step through, smallest first.
struct WindowSize {
    int width, height;
};
const std::vector<WindowSize>& window_sizes();
// The stored window size one step along `window_sizes()` from the one set.
void step_window_size(PrefStore& prefs, int by);
// Binds `name` to `key` in the store; the action that had that name takes
// `key`'s old one. A reserved name binds nothing: false.
bool rebind_key(PrefStore& prefs, BoundKey key, const std::string& name);

// The share of the window's pixels the 3D view may be rendered at for a
// quality (the HUD stays sharp at full size): 0.5, 0.7 and 1.
float render_scale(RenderQuality q);
const char* quality_name(RenderQuality q);  // "Low", "Medium", "High"

}  // namespace engine

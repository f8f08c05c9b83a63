// The player's settings the window applies: sound volume, fullscreen and
// render quality, kept in the preference store under "Volume" (float, 0 to
// 1), "Fullscreen" (int, 0 or 1) and "Quality" (int, 0 low, 1 medium, 2
// high), and "GL" (string: "es" draws through OpenGL ES 3.0, as a phone does,
// anything else through desktop OpenGL; taken at the next start). A missing
// key reads as its default, so a cleared store plays at full volume,
// windowed, at medium quality (what software GL draws at 60 frames a second),
// through desktop GL; values out of range are clamped.
#pragma once

#include <cstdint>

#include "platform/prefs.h"

namespace engine {

inline constexpr const char* kVolumeKey = "Volume";
inline constexpr const char* kFullscreenKey = "Fullscreen";
inline constexpr const char* kQualityKey = "Quality";
inline constexpr const char* kGlKey = "GL";

enum class RenderQuality : std::int32_t { Low = 0, Medium = 1, High = 2 };

struct DisplaySettings {
    float volume = 1.0f;
    bool fullscreen = false;
    RenderQuality quality = RenderQuality::Medium;
    bool gles = false;
    bool operator==(const DisplaySettings&) const = default;
};

DisplaySettings read_settings(const PrefStore& prefs);

// The share of the window's pixels the 3D view may be rendered at for a
// quality (the HUD stays sharp at full size): 0.5, 0.7 and 1.
float render_scale(RenderQuality q);
const char* quality_name(RenderQuality q);  // "Low", "Medium", "High"

}  // namespace engine

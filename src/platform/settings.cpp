#include "platform/settings.h"

#include <algorithm>
#include <cmath>

namespace engine {

DisplaySettings read_settings(const PrefStore& prefs) {
    DisplaySettings s;
    if (prefs.has_key(kVolumeKey)) {
        const float v = prefs.get_float(kVolumeKey);
        s.volume = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 1.0f;
    }
    if (prefs.has_key(kFullscreenKey)) s.fullscreen = prefs.get_int(kFullscreenKey) != 0;
    if (prefs.has_key(kQualityKey))
        s.quality = static_cast<RenderQuality>(std::clamp(prefs.get_int(kQualityKey), 0, 2));
    s.gles = prefs.get_string(kGlKey) == "es";
    return s;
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

#include "platform/render/render_frame.h"

namespace engine {

namespace {
constexpr const char* kMeshNames[] = {"box", "cylinder", "cone", "sphere", "plane", "quad", "prism"};
}

const char* mesh_kind_name(MeshKind kind) {
    auto i = static_cast<unsigned>(kind);
    return i < static_cast<unsigned>(MeshKind::Count) ? kMeshNames[i] : "?";
}

bool parse_mesh_kind(const std::string& name, MeshKind& out) {
    for (unsigned i = 0; i < static_cast<unsigned>(MeshKind::Count); ++i) {
        if (name == kMeshNames[i]) {
            out = static_cast<MeshKind>(i);
            return true;
        }
    }
    return false;
}

}  // namespace engine

namespace engine {

namespace {
Color mix_color(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
Color scaled(const Color& c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
}  // namespace

Environment overcast(const Environment& base, float amount) {
    const float t = amount < 0 ? 0.0f : amount > 1 ? 1.0f : amount;
    if (t == 0) return base;
    Environment e = base;
    const Color storm{0.36f, 0.39f, 0.44f, 1.0f};
    e.sun_color = scaled(mix_color(base.sun_color, Color{0.75f, 0.78f, 0.85f, 1}, t), 1.0f - 0.7f * t);
    e.ambient = mix_color(base.ambient, scaled(storm, 1.1f), 0.6f * t);
    e.sky_top = mix_color(base.sky_top, scaled(storm, 0.7f), t);
    e.sky_horizon = mix_color(base.sky_horizon, storm, t);
    e.fog_color = mix_color(base.fog_color, storm, t);
    e.fog_start = base.fog_start * (1.0f - 0.6f * t);
    e.fog_end = base.fog_end * (1.0f - 0.5f * t);
    e.sun_size = base.sun_size * (1.0f - t);
    e.cloud_cover = base.cloud_cover + (1.0f - base.cloud_cover) * t;
    e.cloud_color = mix_color(base.cloud_color, Color{0.55f, 0.57f, 0.62f, 1}, t);
    e.cloud_shadow = mix_color(base.cloud_shadow, Color{0.25f, 0.27f, 0.31f, 1}, t);
    // Under a full cover the whole ground is in shade already: no patches.
    e.cloud_shade = base.cloud_shade * (1.0f - t);
    return e;
}

}  // namespace engine

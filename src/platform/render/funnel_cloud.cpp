#include "platform/render/funnel_cloud.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/render/puff_shapes.h"
#include "platform/scene_object.h"

namespace engine {

using puffs::hash01;

void FunnelCloud::describe(Fields<FunnelCloud>& f) {
    f.field("height", &FunnelCloud::height)
        .field("radius_bottom", &FunnelCloud::radius_bottom)
        .field("radius_top", &FunnelCloud::radius_top)
        .field("flare", &FunnelCloud::flare)
        .field("rings", &FunnelCloud::rings)
        .field("puffs_per_ring", &FunnelCloud::puffs_per_ring)
        .field("puff_size", &FunnelCloud::puff_size)
        .field("spin", &FunnelCloud::spin)
        .field("sway", &FunnelCloud::sway)
        .field("color_top", &FunnelCloud::color_top)
        .field("color_bottom", &FunnelCloud::color_bottom)
        .field("skirt_radius", &FunnelCloud::skirt_radius)
        .field("skirt_height", &FunnelCloud::skirt_height)
        .field("skirt_puffs", &FunnelCloud::skirt_puffs)
        .field("skirt_color", &FunnelCloud::skirt_color)
        .field("debris_radius", &FunnelCloud::debris_radius)
        .field("debris_count", &FunnelCloud::debris_count)
        .field("debris_size", &FunnelCloud::debris_size)
        .field("debris_color", &FunnelCloud::debris_color)
        .field("cloud_radius", &FunnelCloud::cloud_radius)
        .field("cloud_thickness", &FunnelCloud::cloud_thickness)
        .field("cloud_puffs", &FunnelCloud::cloud_puffs)
        .field("cloud_color", &FunnelCloud::cloud_color)
        .field("shade", &FunnelCloud::shade)
        .field("shade_radius", &FunnelCloud::shade_radius)
        .field("rope_out", &FunnelCloud::rope_out);
}

void FunnelCloud::on_start() {
    start_ = object().local_position();
}

float FunnelCloud::strength() const {
    if (!(rope_out > 0)) return 1.0f;
    return std::clamp(1.0f - glm::length(object().local_position() - start_) / rope_out, 0.0f,
                      1.0f);
}

namespace {
// Enough for the largest funnel a level would want; more is a content mistake.
constexpr std::int32_t kMaxPuffs = 512;
constexpr std::int32_t kMaxColumn = 1024;  // puffs in the column

std::int32_t clamp_count(std::int32_t n) {
    return std::clamp(n, 0, kMaxPuffs);
}
}  // namespace

void FunnelCloud::on_create() {
    seed_ = puffs::name_seed(object().name());
    const bool sizes_ok =
        height > 0 && radius_bottom >= 0 && radius_top >= 0 && flare > 0 && puff_size > 0;
    const std::int32_t counts[] = {rings, puffs_per_ring, skirt_puffs, debris_count, cloud_puffs};
    const bool counts_ok = std::all_of(std::begin(counts), std::end(counts),
                                       [](std::int32_t n) { return n >= 0 && n <= kMaxPuffs; }) &&
                           rings * (puffs_per_ring + 1) <= kMaxColumn;
    if (!sizes_ok || !counts_ok) {
        engine().warn("FunnelCloud on \"" + object().name() +
                      "\": height, flare and puff_size must be above 0, radii not below 0, every "
                      "count 0 to " +
                      std::to_string(kMaxPuffs) + " and rings times (puffs_per_ring + 1) at most " +
                      std::to_string(kMaxColumn) + "; drawing what is in range");
        height = std::max(height, 1.0f);
        radius_bottom = std::max(radius_bottom, 0.0f);
        radius_top = std::max(radius_top, 0.0f);
        if (!(flare > 0)) flare = 1.0f;
        if (!(puff_size > 0)) puff_size = 1.0f;
        rings = clamp_count(rings), puffs_per_ring = clamp_count(puffs_per_ring);
        skirt_puffs = clamp_count(skirt_puffs), debris_count = clamp_count(debris_count);
        cloud_puffs = clamp_count(cloud_puffs);
        if (rings > 0)
            puffs_per_ring = std::min(puffs_per_ring, std::max(kMaxColumn / rings - 1, 0));
    }
}

// With the defaults, halfway up gives 1.5 + 6.5 * 0.25 = 3.125, where a straight cone would give
// 4.75. The clamp keeps pow from getting a negative base.
float FunnelCloud::radius_at(float t) const {
    t = std::clamp(t, 0.0f, 1.0f);
    return radius_bottom + (radius_top - radius_bottom) * std::pow(t, flare);
}

void FunnelCloud::add_billboards(const Mat4& pose, double time, RenderFrame& frame) const {
    // A retiring funnel thins, fades and loses puffs as it ropes out.
    const float fade = strength();
    if (fade <= 0) return;
    const auto thinned = [&](std::int32_t n) {
        return static_cast<std::int32_t>(std::ceil(static_cast<float>(n) * fade));
    };
    const float now = static_cast<float>(std::fmod(time, 3600.0));
    const float scale = std::max(glm::length(Vec3(pose[0])), 1e-3f);
    const auto world = [&](Vec3 local) { return Vec3(pose * Vec4(local, 1.0f)); };
    const auto put = [&](Vec3 local, float size, float rotation, Color c, BillboardStyle style,
                         std::uint32_t k) {
        c.a *= fade;
        if (c.a < 0.05f || size <= 0) return;
        Billboard b;
        b.position = world(local);
        b.size = size * scale;
        b.rotation_degrees = rotation;
        b.color = c;
        b.style = style;
        b.variant = static_cast<std::uint8_t>(k & 3u);
        frame.billboards.push_back(b);
    };
    // The foot turns faster than the top, as the column narrows.
    const auto turn_rate = [&](float t) { return spin * (1.0f + 1.2f * (1.0f - t)); };
    // The column's axis: fixed under the cloud, its foot wandering.
    const auto axis = [&](float t) {
        const float w = sway * std::pow(1.0f - t, 1.5f);
        return Vec3(w * std::sin(now * 0.7f + static_cast<float>(seed_ % 97u)), 0,
                    w * std::cos(now * 0.53f + static_cast<float>(seed_ % 89u)));
    };

    // Seen from above (the top view), the wall cloud is drawn as swirls lying
    // flat instead of its puffs, and what would hide the ground round the
    // foot and ahead of it from the eye is thinned; from the side it is as
    // it was.
    const CameraView& cam = frame.camera;
    const Vec3 foot_world = world(Vec3(0));
    const Vec3 crown = world({0, height, 0});
    const Vec3 to_crown = crown - cam.position;
    const float elevation = -to_crown.y / std::max(glm::length(to_crown), 1e-3f);
    const float above = puffs::smooth(0.3f, 0.45f, elevation);
    Vec3 ahead = cam.rotation * kForward;
    ahead.y = 0;
    ahead = glm::length(ahead) > 1e-4f ? glm::normalize(ahead) : Vec3(0, 0, 1);
    // The stretch of ground kept in sight: round the foot and ahead of it.
    const float clear_radius = (0.6f * skirt_radius + 3.0f) * scale;
    const Vec3 clear_to = foot_world + ahead * (45.0f * scale);
    const auto clear_distance = [&](Vec3 p) {  // from the stretch, flat
        const Vec2 a(foot_world.x, foot_world.z), b(clear_to.x, clear_to.z), q(p.x, p.z);
        const float h = std::clamp(glm::dot(q - a, b - a) / std::max(glm::dot(b - a, b - a), 1e-6f),
                                   0.0f, 1.0f);
        return glm::length(q - a - (b - a) * h);
    };
    // How much of a puff at `p` is kept: where the eye's line through it
    // meets the ground near the foot, little.
    const auto kept = [&](Vec3 p) {
        if (above <= 0 || cam.position.y <= p.y + 0.5f) return 1.0f;
        const float s = (cam.position.y - foot_world.y) / (cam.position.y - p.y);
        const Vec3 ground = cam.position + (p - cam.position) * s;
        const float d = clear_distance(ground);
        return 1.0f -
               above * 0.9f * (1.0f - puffs::smooth(0.6f * clear_radius, 1.3f * clear_radius, d));
    };
    std::uint32_t k = 0;
    if (above > 0 && cloud_puffs > 0) {
        // Two flat swirls: the wide one under the cloud and a smaller,
        // darker one turning faster lower down, into the funnel's mouth.
        const struct {
            float height, radius, spin;
            Color color;
        } swirls[] = {
            {height + cloud_thickness * 0.2f, cloud_radius * 1.6f, 0.55f,
             puffs::mix(cloud_color, color_top, 0.45f)},
            {height * 0.8f, std::max(cloud_radius * 0.7f, radius_top * 1.4f), 1.1f,
             puffs::mix(cloud_color, color_bottom, 0.3f)},
        };
        for (const auto& w : swirls) {
            const Vec3 centre = world({0, w.height, 0});
            const float half = w.radius * scale;
            Billboard b;
            b.position = centre;
            b.size = 2.0f * half;
            b.rotation_degrees = std::fmod(turn_rate(1.0f) * w.spin * now, 360.0f);
            b.color = w.color;
            b.color.a = std::min(1.0f, w.color.a * 1.4f) * above * fade;
            b.style = BillboardStyle::Swirl;
            if (cam.position.y > centre.y + 0.5f) {
                const float s = (cam.position.y - centre.y) / (cam.position.y - foot_world.y);
                const auto on_disc = [&](Vec3 g) {
                    const Vec3 p = cam.position + (g - cam.position) * s - centre;
                    return Vec2(p.x, p.z) / half;
                };
                b.clear_from = on_disc(foot_world);
                b.clear_to = on_disc(clear_to);
                b.clear_radius = clear_radius * s / half;
            }
            if (b.color.a > 0.003f) frame.billboards.push_back(b);
        }
    }
    // The wall cloud, widest and first: the sorted draw puts it behind
    // whatever is nearer the eye anyway.
    for (std::int32_t i = 0; i < thinned(cloud_puffs); ++i, ++k) {
        const float a = glm::radians(360.0f * hash01(seed_, k, 0) + turn_rate(1.0f) * 0.2f * now);
        const float d = cloud_radius * std::sqrt(hash01(seed_, k, 1));
        const float y = height + cloud_thickness * 0.7f * (hash01(seed_, k, 2) - 0.3f);
        const float size = cloud_thickness * (1.3f + 1.0f * hash01(seed_, k, 3)) *
                           (1.25f - 0.5f * d / std::max(cloud_radius, 1e-3f));
        Color c = cloud_color;
        const float lift = 0.15f * hash01(seed_, k, 4);  // some lighter, some darker
        c.r += lift, c.g += lift, c.b += lift;
        c.a *= 1.0f - above;
        put({d * std::cos(a), y, d * std::sin(a)}, size, 360.0f * hash01(seed_, k, 5) + now * 6.0f,
            c, BillboardStyle::Puff, k);
    }
    // The column, ring by ring from the top down: puffs round its wall, so its
    // edge shows where it narrows, and a denser one in its core. Their shade
    // runs in bands that spiral as it turns.
    const float ring_step = rings > 0 ? height / static_cast<float>(rings) : 0.0f;
    for (std::int32_t i = rings - 1; i >= 0; --i) {
        const float t = (static_cast<float>(i) + 0.5f) / static_cast<float>(rings);
        const float r = std::max(radius_at(t) * (0.4f + 0.6f * fade), 0.2f);
        const Vec3 centre = axis(t);
        // Darker and denser towards the ground.
        const Color base = puffs::mix(color_bottom, color_top, puffs::smooth(0.0f, 0.75f, t));
        const float y_ring = t * height;
        const float min_size = 1.0f + 0.6f * radius_bottom;
        Color core = base;
        core.r *= 0.8f, core.g *= 0.8f, core.b *= 0.8f;
        core.a = std::min(1.0f, base.a * 1.2f);
        // The upper column thins where it would hide the ground by the foot.
        const float high = puffs::smooth(0.2f, 0.5f, t);
        core.a *= 1.0f + high * (kept(world(centre + Vec3(0, y_ring, 0))) - 1.0f);
        put(centre + Vec3(0, y_ring, 0), std::max(0.9f * puff_size * r, min_size),
            360.0f * hash01(seed_, k, 5), core, BillboardStyle::Puff, k);
        ++k;
        for (std::int32_t j = 0; j < thinned(puffs_per_ring); ++j, ++k) {
            const float a0 = 360.0f * (static_cast<float>(j) + 0.5f * hash01(seed_, k, 0)) /
                             static_cast<float>(std::max(puffs_per_ring, 1));
            const float a = glm::radians(a0 + 23.0f * static_cast<float>(i) + turn_rate(t) * now);
            const float d = r * (0.55f + 0.3f * hash01(seed_, k, 1));
            const float y = y_ring + ring_step * (hash01(seed_, k, 2) - 0.5f);
            const float size =
                std::max(0.55f * puff_size * r * (0.8f + 0.4f * hash01(seed_, k, 3)), min_size);
            Color c = base;
            const float band = 0.86f + 0.14f * std::sin(glm::radians(a0) * 3.0f + y * 0.35f);
            c.r *= band, c.g *= band, c.b *= band;
            c.a *= 0.8f + 0.4f * hash01(seed_, k, 4);
            const Vec3 at = centre + Vec3(d * std::cos(a), y, d * std::sin(a));
            c.a *= 1.0f + high * (kept(world(at)) - 1.0f);
            put(at, size, 360.0f * hash01(seed_, k, 5) + turn_rate(t) * 0.4f * now, c,
                BillboardStyle::Puff, k);
        }
    }
    // The dust skirt, rolling outwards round the foot.
    const Vec3 foot = axis(0.0f);
    for (std::int32_t i = 0; i < thinned(skirt_puffs); ++i, ++k) {
        const float a = glm::radians(360.0f * hash01(seed_, k, 0) + turn_rate(0.0f) * 0.45f * now);
        const float d = skirt_radius * (0.35f + 0.65f * hash01(seed_, k, 1));
        const float y = skirt_height * 0.45f * hash01(seed_, k, 2);
        const float size = skirt_height * (1.1f + 0.9f * hash01(seed_, k, 3));
        Color c = skirt_color;
        c.a *= 0.7f + 0.6f * hash01(seed_, k, 4);
        put(foot + Vec3(d * std::cos(a), y, d * std::sin(a)), size,
            360.0f * hash01(seed_, k, 5) + now * 20.0f, c, BillboardStyle::Puff, k);
    }
    // Debris chunks orbiting the foot and climbing, tumbling as they go;
    // each comes back in at the bottom once it has reached its top.
    for (std::int32_t i = 0; i < thinned(debris_count); ++i, ++k) {
        const float u =
            std::fmod(hash01(seed_, k, 0) + now * (0.05f + 0.05f * hash01(seed_, k, 1)), 1.0f);
        const float y = u * height * 0.7f + 0.3f;
        const float t = y / height;
        const float a = glm::radians(360.0f * hash01(seed_, k, 2) + turn_rate(t) * 1.3f * now);
        const float d = std::max(debris_radius, radius_at(t)) * (0.7f + 0.6f * u) *
                        (0.8f + 0.4f * hash01(seed_, k, 3));
        Color c = debris_color;
        const float tone = 0.7f + 0.6f * hash01(seed_, k, 4);
        c.r *= tone, c.g *= tone, c.b *= tone;
        c.a *= puffs::smooth(0.0f, 0.08f, u) * (1.0f - puffs::smooth(0.85f, 1.0f, u));
        const Vec3 centre = axis(t);
        put(centre + Vec3(d * std::cos(a), y, d * std::sin(a)),
            debris_size * (0.5f + hash01(seed_, k, 5)),
            360.0f * hash01(seed_, k, 6) + now * (150.0f + 250.0f * hash01(seed_, k, 7)), c,
            BillboardStyle::Chunk, k);
    }
    if (shade > 0) {
        GroundShade s;
        s.centre = world({0, height, 0});
        s.radius = (shade_radius > 0 ? shade_radius : 1.6f * cloud_radius) * scale;
        s.strength = std::clamp(shade, 0.0f, 1.0f) * fade;
        frame.ground_shades.push_back(s);
    }
}

}  // namespace engine

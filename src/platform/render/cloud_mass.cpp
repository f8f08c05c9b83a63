/*
 * Draws a cloud as a cluster of puff billboards, with an optional patch of shade on the ground.
 * Creation fixes the seed and brings the fields into range; after that each puff's place, size and
 * turn follow from the seed, its index and the time, so nothing is stored between frames and a
 * cloud keeps its shape.
 */
#include "platform/render/cloud_mass.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/render/puff_shapes.h"
#include "platform/scene_object.h"

namespace engine {

using puffs::hash01;

void CloudMass::describe(Fields<CloudMass>& f) {
    f.field("radius", &CloudMass::radius)
        .field("thickness", &CloudMass::thickness)
        .field("puffs", &CloudMass::puffs)
        .field("puff_size", &CloudMass::puff_size)
        .field("color", &CloudMass::color)
        .field("shade", &CloudMass::shade)
        .field("billow", &CloudMass::billow);
}

void CloudMass::on_create() {
    // The sequence number is mixed in so that clouds sharing a name can still differ in shape.
    seed_ = puffs::name_seed(object().name()) ^ static_cast<std::uint32_t>(object().sequence());
    if (!(radius > 0) || !(thickness > 0) || !(puff_size > 0) || puffs < 0 || puffs > 256) {
        engine().warn("CloudMass on \"" + object().name() +
                      "\": radius, thickness and puff_size must be above 0 and puffs 0 to 256; "
                      "drawing what is in range");
        radius = std::max(radius, 1.0f);
        thickness = std::max(thickness, 1.0f);
        // Written as a negated test so that NaN is replaced too; puff_size <= 0 would let it
        // through.
        if (!(puff_size > 0)) puff_size = 0.7f;
        puffs = std::clamp(puffs, 0, 256);
    }
}

void CloudMass::add_billboards(const Mat4& pose, double time, RenderFrame& frame) const {
    const float now = static_cast<float>(std::fmod(time, 3600.0));
    // The pose scales positions but not billboard sizes, so the length of its x axis is applied to
    // those by hand, which assumes a uniform scale.
    const float scale = std::max(glm::length(Vec3(pose[0])), 1e-3f);
    for (std::int32_t i = 0; i < puffs; ++i) {
        const auto k = static_cast<std::uint32_t>(i);
        // Spread over a flattened ball, bigger puffs in the middle, a flatter base.
        const float a = glm::radians(360.0f * hash01(seed_, k, 0));
        // The square root spreads puffs evenly over the disc's area: a hash of 0.25 gives half the
        // greatest distance.
        const float d = radius * 0.75f * std::sqrt(hash01(seed_, k, 1));
        const float rim = d / radius;
        // With thickness 4, heights run from -0.4 to 1.6 at the centre but only to 0.1 at rim
        // 0.75.
        const float y = thickness * (0.5f * hash01(seed_, k, 2) * (1.0f - rim) - 0.1f);
        const float churn = billow * std::sin(now * 0.3f + 6.283f * hash01(seed_, k, 3));
        const Vec3 local(d * std::cos(a) + churn, y + 0.3f * churn, d * std::sin(a) - churn * 0.5f);
        Billboard b;
        b.position = Vec3(pose * Vec4(local, 1.0f));
        b.size =
            radius * puff_size * (1.1f - 0.5f * rim) * (0.8f + 0.4f * hash01(seed_, k, 4)) * scale;
        b.rotation_degrees = 360.0f * hash01(seed_, k, 5) + now * 2.0f;
        b.color = color;
        b.style = BillboardStyle::Puff;
        b.variant = static_cast<std::uint8_t>(k & 3u);
        frame.billboards.push_back(b);
    }
    if (shade > 0) {
        GroundShade s;
        s.centre = Vec3(pose[3]);
        s.radius = radius * 0.9f * scale;
        s.strength = std::clamp(shade, 0.0f, 1.0f);
        frame.ground_shades.push_back(s);
    }
}

}  // namespace engine

// The look of a tornado's funnel: a rotating column of condensation and dust
// drawn as layers of soft puffs swirling round a tapering core, darker and
// denser towards the ground, with a dust skirt and a ring of debris chunks at
// its foot and the dark wall cloud it hangs from, which shades the ground.
// Only for the eye: it is worked out afresh for each drawn frame from the
// fields and the game time, and touches nothing in the game.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/render/render_components.h"

namespace engine {

class FunnelCloud : public BillboardSource {
  public:
    static constexpr std::string_view kType = "FunnelCloud";
    float height = 30.0f;        // metres from the object (the ground) up to the cloud base
    float radius_bottom = 1.5f;  // the column's radius at the ground
    float radius_top = 8.0f;     // and under the cloud
    float flare = 2.0f;          // how late it widens: 1 a straight cone, higher a trumpet
    std::int32_t rings = 14;     // layers of puffs up the column
    std::int32_t puffs_per_ring = 8;
    float puff_size = 1.5f;  // a puff's width as a multiple of the column's radius there
    float spin =
        120.0f;         // degrees per second round the axis under the cloud; the foot turns faster
    float sway = 1.5f;  // metres the foot wanders from under the cloud
    Color color_top{0.62f, 0.63f, 0.66f, 0.5f};      // condensation under the cloud
    Color color_bottom{0.30f, 0.27f, 0.24f, 0.75f};  // dust and debris at the ground
    float skirt_radius = 7.0f;                       // the dust skirt round the foot
    float skirt_height = 4.0f;
    std::int32_t skirt_puffs = 18;
    Color skirt_color{0.50f, 0.42f, 0.32f, 0.5f};
    float debris_radius = 5.0f;  // where chunks of debris orbit as they climb
    std::int32_t debris_count = 30;
    float debris_size = 0.5f;
    Color debris_color{0.25f, 0.21f, 0.17f, 1.0f};
    float cloud_radius = 16.0f;  // the wall cloud the funnel hangs from
    float cloud_thickness = 5.0f;
    std::int32_t cloud_puffs = 24;
    Color cloud_color{0.28f, 0.29f, 0.32f, 0.7f};
    float shade = 0.5f;         // how much sunlight the wall cloud takes from the ground, 0..1
    float shade_radius = 0.0f;  // of its shade on the ground; 0: 1.6 times cloud_radius
    float rope_out = 0.0f;      // metres its object may move from where it started before it has
                                // thinned away (a retiring funnel); 0: it never does
    static void describe(Fields<FunnelCloud>& f);

    void on_create() override;
    void on_start() override;
    // 1 where it started, falling to 0 as it moves `rope_out` metres away.
    float strength() const;
    void add_billboards(const Mat4& pose, double time, RenderFrame& frame) const override;

    // The column's radius at `t` (0 at the ground, 1 under the cloud).
    float radius_at(float t) const;

  private:
    std::uint32_t seed_ = 0;  // from the object's name, so each funnel has its own pattern
    Vec3 start_{0};           // its object's local position at the start
};

}  // namespace engine

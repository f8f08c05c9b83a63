// A soft mass of cloud: a cluster of puffs in a flattened ball, lit white on
// top and grey underneath by the sun, with its shadow on the ground below it
// (the tornado's cloud cap, low clouds over a level). For the eye only.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/render/render_components.h"

namespace engine {

class CloudMass : public BillboardSource {
  public:
    static constexpr std::string_view kType = "CloudMass";
    float radius = 10.0f;    // half its width, metres
    float thickness = 4.0f;  // its height
    std::int32_t puffs = 12;
    float puff_size = 0.7f;  // a puff's width as a multiple of the radius
    Color color{0.92f, 0.93f, 0.96f, 0.85f};
    float shade = 0.3f;   // how much sunlight its shadow takes from the ground, 0..1
    float billow = 0.6f;  // metres the puffs churn
    static void describe(Fields<CloudMass>& f);

    void on_create() override;
    void add_billboards(const Mat4& pose, double time, RenderFrame& frame) const override;

  private:
    std::uint32_t seed_ = 0;
};

}  // namespace engine

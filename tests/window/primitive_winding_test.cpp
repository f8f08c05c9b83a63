// The closed primitives are drawn with their back faces culled, so every
// triangle of theirs must wind the same way round seen from outside, at
// every detail; and the coarse details must keep the shape's size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/gl/primitive_meshes.h"

namespace {

using engine::MeshKind;

struct Case {
    MeshKind kind;
    const char* name;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class ClosedPrimitive : public testing::TestWithParam<Case> {};

engine::Vec3 corner(const engine::MeshData& d, std::uint32_t i) {
    return {d.vertices[i * 6], d.vertices[i * 6 + 1], d.vertices[i * 6 + 2]};
}

TEST_P(ClosedPrimitive, EveryTriangleFacesOutwardsAtEveryDetail) {
    for (int detail = 0; detail < engine::kDetailLevels; ++detail) {
        const engine::MeshData d = engine::build_primitive(GetParam().kind, detail);
        ASSERT_FALSE(d.indices.empty());
        float lo = 1e9f, hi = -1e9f;
        for (std::size_t t = 0; t + 2 < d.indices.size(); t += 3) {
            const engine::Vec3 a = corner(d, d.indices[t]), b = corner(d, d.indices[t + 1]),
                               c = corner(d, d.indices[t + 2]);
            const engine::Vec3 n = glm::cross(b - a, c - a);
            if (glm::length(n) < 1e-7f) continue;  // a sliver at a pole
            // Convex round the origin: outwards is away from it.
            EXPECT_GT(glm::dot(n, (a + b + c) / 3.0f), 0.0f)
                << "detail " << detail << ", triangle " << t / 3;
        }
        for (std::size_t v = 0; v < d.vertices.size(); v += 6)
            lo = std::min(lo, d.vertices[v]), hi = std::max(hi, d.vertices[v]);
        EXPECT_NEAR(lo, -0.5f, 1e-5f) << "detail " << detail;
        EXPECT_NEAR(hi, 0.5f, 1e-5f) << "detail " << detail;
    }
}

TEST_P(ClosedPrimitive, CoarserDetailsHaveFewerTriangles) {
    const bool round = engine::has_details(GetParam().kind);
    for (int detail = 1; detail < engine::kDetailLevels; ++detail) {
        const auto finer = engine::build_primitive(GetParam().kind, detail - 1).indices.size();
        const auto coarser = engine::build_primitive(GetParam().kind, detail).indices.size();
        if (round)
            EXPECT_LT(coarser, finer) << "detail " << detail;
        else
            EXPECT_EQ(coarser, finer) << "detail " << detail;
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, ClosedPrimitive,
                         testing::Values(Case{MeshKind::Box, "box"},
                                         Case{MeshKind::Cylinder, "cylinder"},
                                         Case{MeshKind::Cone, "cone"},
                                         Case{MeshKind::Sphere, "sphere"},
                                         Case{MeshKind::Prism, "prism"}));

}  // namespace

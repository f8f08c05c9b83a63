/*
 * Builds each shape on the CPU as interleaved floats, six per vertex, plus 32-bit triangle
 * indices. build_primitive picks a segment count from the detail, then fills a Builder: flat faces
 * go through face_out, round caps through disc, and curved sides write vertices and triangles
 * directly. Vertices are shared only where the normal is the same, so hard edges repeat their
 * positions. Triangles are wound so that cross(b - a, c - a) points outward, and new shapes must
 * keep to that.
 */
#include "platform/gl/primitive_meshes.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;

// Segments round a round shape, and a sphere's rings, at each detail.
constexpr int kSegments[kDetailLevels] = {20, 10, 6};
constexpr int kRings[kDetailLevels] = {12, 6, 4};

// Gathers one mesh. `segments` has to be set before disc is called, so a cap's rim lands on the
// same angles as the side it closes.
struct Builder {
    MeshData data;
    int segments = kSegments[0];
    std::uint32_t vertex(Vec3 p, Vec3 n) {
        data.vertices.insert(data.vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
        // The new vertex's index: after the third vertex there are 18 floats, and 18 / 6 - 1 = 2.
        return static_cast<std::uint32_t>(data.vertices.size() / 6 - 1);
    }
    void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        data.indices.insert(data.indices.end(), {a, b, c});
    }
    // Outward-facing normals: flip a face built the wrong way round.
    void face_out(std::initializer_list<Vec3> corners, Vec3 outward) {
        // Copied because the elements of an initializer_list are const and the order may have to
        // be reversed.
        std::vector<Vec3> c(corners);
        Vec3 n = glm::cross(c[1] - c[0], c[2] - c[0]);
        // Only the sign of the dot product counts, so `outward` may be a rough direction of any
        // length.
        if (glm::dot(n, outward) < 0) std::reverse(c.begin(), c.end());
        // Worked out again after the possible reversal, so the stored normal agrees with the final
        // winding.
        n = glm::normalize(glm::cross(c[1] - c[0], c[2] - c[0]));
        std::uint32_t first = vertex(c[0], n);
        for (std::size_t i = 1; i < c.size(); ++i) vertex(c[i], n);
        // A fan from the first corner: four corners give 0 1 2 and 0 2 3. The corners must
        // therefore run in order round a flat, convex face.
        for (std::size_t i = 1; i + 1 < c.size(); ++i)
            triangle(first, first + static_cast<std::uint32_t>(i),
                     first + static_cast<std::uint32_t>(i + 1));
    }
    // A fan round a centre vertex. The rim has segments + 1 vertices, the last at the first one's
    // place, so i + 1 needs no wrap-around.
    void disc(float y, float r, Vec3 n) {
        std::uint32_t centre = vertex({0, y, 0}, n);
        for (int i = 0; i <= segments; ++i) {
            float a = 2 * kPi * i / segments;
            vertex({r * std::cos(a), y, r * std::sin(a)}, n);
        }
        // Wound to face along n, like every other face.
        for (int i = 0; i < segments; ++i) {
            // Rising angles run from +X towards +Z, and X cross Z is -Y, so the rim's own order
            // faces down and has to be swapped for an upward cap.
            if (n.y < 0)
                triangle(centre, centre + 1 + i, centre + 2 + i);
            else
                triangle(centre, centre + 2 + i, centre + 1 + i);
        }
    }
};

}  // namespace

// Must name the same kinds whose cases in build_primitive depend on `detail`.
bool has_details(MeshKind kind) {
    return kind == MeshKind::Cylinder || kind == MeshKind::Cone || kind == MeshKind::Sphere;
}

MeshData build_primitive(MeshKind kind, int detail) {
    // Out-of-range details go to the nearest one: -1 gives 0 and 7 gives 2.
    detail = std::clamp(detail, 0, kDetailLevels - 1);
    Builder b;
    const int segments = b.segments = kSegments[detail];
    // Half a side for the flat shapes and the radius for the round ones, so shapes are centred on
    // the origin and one unit across.
    const float h = 0.5f;
    switch (kind) {
        case MeshKind::Box:
        // Count is no shape of its own; it gets the box, so the mesh is not empty.
        case MeshKind::Count:
            b.face_out({{-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h}}, {0, 0, -1});
            b.face_out({{-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}}, {0, 0, 1});
            b.face_out({{-h, -h, -h}, {-h, h, -h}, {-h, h, h}, {-h, -h, h}}, {-1, 0, 0});
            b.face_out({{h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h}}, {1, 0, 0});
            b.face_out({{-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}}, {0, -1, 0});
            b.face_out({{-h, h, -h}, {h, h, -h}, {h, h, h}, {-h, h, h}}, {0, 1, 0});
            break;
        case MeshKind::Cylinder: {
            std::uint32_t first = static_cast<std::uint32_t>(b.data.vertices.size() / 6);
            for (int i = 0; i <= segments; ++i) {
                float a = 2 * kPi * i / segments;
                Vec3 n{std::cos(a), 0, std::sin(a)};
                b.vertex({h * n.x, -h, h * n.z}, n);
                b.vertex({h * n.x, h, h * n.z}, n);
            }
            // Vertices come in bottom and top pairs, so k is segment i's bottom one and k + 2 the
            // next bottom. With 20 segments the last k is 38 and reaches up to 41, the last of the
            // 21 pairs.
            for (int i = 0; i < segments; ++i) {
                std::uint32_t k = first + 2 * i;
                b.triangle(k, k + 1, k + 2);
                b.triangle(k + 1, k + 3, k + 2);
            }
            b.disc(h, h, {0, 1, 0});
            b.disc(-h, h, {0, -1, 0});
            break;
        }
        case MeshKind::Cone: {
            // Slope normal of a cone of radius 0.5 and height 1.
            for (int i = 0; i < segments; ++i) {
                float a0 = 2 * kPi * i / segments, a1 = 2 * kPi * (i + 1) / segments;
                float am = 0.5f * (a0 + a1);
                // The side drops 1 while going out 0.5, so its normal goes out 1 for every 0.5 up.
                auto normal = [](float a) {
                    return glm::normalize(Vec3(std::cos(a), 0.5f, std::sin(a)));
                };
                std::uint32_t p0 = b.vertex({h * std::cos(a0), -h, h * std::sin(a0)}, normal(a0));
                std::uint32_t p1 = b.vertex({h * std::cos(a1), -h, h * std::sin(a1)}, normal(a1));
                // The tip has no single normal, so each segment has its own tip vertex with the
                // normal of its middle angle.
                std::uint32_t tip = b.vertex({0, h, 0}, normal(am));
                b.triangle(p0, tip, p1);
            }
            b.disc(-h, h, {0, -1, 0});
            break;
        }
        case MeshKind::Sphere: {
            const int rings = kRings[detail];
            for (int r = 0; r <= rings; ++r) {
                float phi = kPi * r / rings;
                for (int s = 0; s <= segments; ++s) {
                    float theta = 2 * kPi * s / segments;
                    Vec3 n{std::sin(phi) * std::cos(theta), std::cos(phi),
                           std::sin(phi) * std::sin(theta)};
                    b.vertex(n * h, n);
                }
            }
            for (int r = 0; r < rings; ++r) {
                for (int s = 0; s < segments; ++s) {
                    // Each ring holds segments + 1 vertices, so c is the vertex right below a:
                    // with 20 segments, r = 1 and s = 3, a is 24 and c is 45. At the poles a ring
                    // shrinks to a point, and one triangle of each pair there has no area.
                    std::uint32_t a = r * (segments + 1) + s, c = a + segments + 1;
                    b.triangle(a, a + 1, c);
                    b.triangle(a + 1, c + 1, c);
                }
            }
            break;
        }
        case MeshKind::Plane:
            b.face_out({{-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h}}, {0, 1, 0});
            break;
        case MeshKind::Quad:
            b.face_out({{-h, -h, 0}, {h, -h, 0}, {h, h, 0}, {-h, h, 0}}, {0, 0, -1});
            break;
        case MeshKind::Prism: {
            // Roof: base 1x1 at y = -0.5, ridge along Z at y = +0.5.
            Vec3 bl0{-h, -h, -h}, br0{h, -h, -h}, r0{0, h, -h};
            Vec3 bl1{-h, -h, h}, br1{h, -h, h}, r1{0, h, h};
            b.face_out({bl0, r0, r1, bl1}, {-1, 0.5f, 0});
            b.face_out({br0, r0, r1, br1}, {1, 0.5f, 0});
            b.face_out({bl0, br0, r0}, {0, 0, -1});
            b.face_out({bl1, br1, r1}, {0, 0, 1});
            b.face_out({bl0, br0, br1, bl1}, {0, -1, 0});
            break;
        }
    }
    // A member of a local is not moved by a plain return, which would copy both vectors.
    return std::move(b.data);
}

}  // namespace engine

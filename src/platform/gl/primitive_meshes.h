// Vertex data of our primitive shapes (see MeshKind for their sizes), built
// once on the CPU and uploaded by the renderer.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/render/render_frame.h"

namespace engine {

struct MeshData {
    std::vector<float> vertices;  // position xyz, normal xyz
    std::vector<std::uint32_t> indices;
};

// Round shapes come in `kDetailLevels` details, 0 the finest, for drawing
// what is small on screen with fewer triangles; the others have one.
inline constexpr int kDetailLevels = 3;
bool has_details(MeshKind kind);
MeshData build_primitive(MeshKind kind, int detail = 0);

}  // namespace engine

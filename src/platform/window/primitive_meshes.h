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

MeshData build_primitive(MeshKind kind);

}  // namespace engine

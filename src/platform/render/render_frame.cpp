/*
 * Converts mesh kinds to text names and back through one shared table.
 */
#include "platform/render/render_frame.h"

#include <iterator>

namespace engine {

namespace {
// Indexed by the enum's value, so the order must match MeshKind and a kind added before Count
// needs its name here.
constexpr const char* kMeshNames[] = {"box",   "cylinder", "cone", "sphere",
                                      "plane", "quad",     "prism"};
}

const char* mesh_kind_name(MeshKind kind) {
    auto i = static_cast<unsigned>(kind);
    return i < static_cast<unsigned>(MeshKind::Count) ? kMeshNames[i] : "?";
}

std::vector<std::string> mesh_kind_names() {
    return std::vector<std::string>(std::begin(kMeshNames), std::end(kMeshNames));
}

// Matching is case-sensitive, and `out` stays untouched on failure.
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

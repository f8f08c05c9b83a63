// What lies under the editor's pointer: the objects whose drawn shapes a ray
// meets, named by the path the scene file knows them by, and where the ray
// meets the ground.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/math.h"

namespace engine {
class Scene;
class SceneObject;
}  // namespace engine

namespace tools::editor {

class EditSession;

// The path the session keys `object` by: its own when the scene file lists
// it, else that of the nearest parent the file lists (a part of a template
// copy picks the copy). "" when none is listed.
std::string listed_path(const engine::SceneObject& object, const EditSession& session);

// The listed objects whose drawn shapes (their meshes' bounds, not their
// colliders) the ray meets, nearest first, each once.
std::vector<std::string> objects_under(engine::Scene& scene, const EditSession& session,
                                       engine::Vec3 origin, engine::Vec3 direction);

// Where the ray meets the ground (the terrain layer's colliders), if it does
// within `max_distance`.
std::optional<engine::Vec3> ground_point(engine::Scene& scene, engine::Vec3 origin,
                                         engine::Vec3 direction, float max_distance = 5000.0f);

// The ground's height under (x, z), or `fallback` where there is none.
float ground_height(engine::Scene& scene, float x, float z, float fallback = 0.0f);

// A free camera that orbits a point on the ground: drag to orbit, pan along
// the ground, zoom towards the point.
struct OrbitCamera {
    engine::Vec3 target{0, 0, 0};
    float yaw = 0;     // degrees, 0 looks along +Z
    float pitch = 55;  // degrees above the ground, 5..89
    float distance = 120;

    void orbit(float dyaw, float dpitch);
    // Moves the target by screen-sized steps: `right` along the view's right,
    // `forward` along its heading on the ground, scaled by the distance.
    void pan(float right, float forward);
    // Positive steps come closer (each 15 % of the distance), 2..3000 m.
    void zoom(float steps);
    engine::Vec3 eye() const;
    engine::Quat rotation() const;  // looking from the eye at the target
};

}  // namespace tools::editor

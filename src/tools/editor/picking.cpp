/*
 * Turns rays into picked objects or ground points and does the orbit camera's arithmetic.
 * objects_under tests the boxes of the active meshes and uses listed_path to translate each hit
 * into a path the session knows. ground_point follows a ray down to the height that ground_height
 * reads from the terrain colliders, or to a flat plane when there are none. The camera's state is
 * a target, two angles and a distance; orbit, pan and zoom change it, and eye and rotation are
 * worked out from it on demand.
 */
#include "tools/editor/picking.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/physics/physics_components.h"
#include "platform/render/render_components.h"
#include "platform/scene.h"
#include "platform/scene_object.h"
#include "tools/editor/edit_session.h"

namespace tools::editor {

using engine::Vec3;

// Climbs to the root, then rebuilds the path downwards until the session no longer knows it. If
// the session has "a/b" but not "a/b/c", a hit on c counts as "a/b"; an unknown root gives an
// empty string.
std::string listed_path(const engine::SceneObject& object, const EditSession& session) {
    std::vector<const engine::SceneObject*> chain;
    for (const engine::SceneObject* o = &object; o; o = o->parent()) chain.push_back(o);
    std::reverse(chain.begin(), chain.end());
    std::string path, best;
    for (const engine::SceneObject* o : chain) {
        path += (path.empty() ? "" : "/") + o->name();
        if (!session.exists(path)) break;
        best = path;
    }
    return best;
}

namespace {

// The ray against the unit box [-0.5, 0.5]^3 of a mesh's own space (every
// primitive fits in it); the distance is along the world ray.
std::optional<float> hit_unit_box(const engine::Mat4& model, Vec3 origin, Vec3 direction) {
    const engine::Mat4 inv = glm::inverse(model);
    const Vec3 o = Vec3(inv * glm::vec4(origin, 1));
    // The w of 0 leaves out the translation. The direction is deliberately not normalized: under a
    // scale of 2 it halves, as does the local distance, so t still measures along the world ray
    // and hits on different objects compare.
    const Vec3 d = Vec3(inv * glm::vec4(direction, 0));
    // Flat shapes (planes, quads) get a sliver of thickness.
    const float half = 0.5f, slack = 0.02f;
    // Starting at 0 drops boxes behind the origin; a ray that begins inside a box returns 0.
    float t0 = 0, t1 = std::numeric_limits<float>::max();
    for (int a = 0; a < 3; ++a) {
        const float lo = -half - slack, hi = half + slack;
        // A ray parallel to this pair of faces would divide by almost zero. It either misses
        // outright or is not limited by this axis.
        if (std::abs(d[a]) < 1e-9f) {
            if (o[a] < lo || o[a] > hi) return std::nullopt;
            continue;
        }
        // Entry and exit for one axis: from -5 with direction 1 they are 4.48 and 5.52. The box is
        // hit only while the latest entry is not past the earliest exit.
        float ta = (lo - o[a]) / d[a], tb = (hi - o[a]) / d[a];
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 > t1) return std::nullopt;
    }
    return t0;
}

}  // namespace

std::vector<std::string> objects_under(engine::Scene& scene, const EditSession& session,
                                       Vec3 origin, Vec3 direction) {
    struct Hit {
        float distance;
        std::string path;
    };
    std::vector<Hit> hits;
    for (engine::SceneObject* o : scene.all_objects()) {
        if (!o->active_in_scene()) continue;
        auto* mesh = o->get_component<engine::MeshRenderer>();
        if (!mesh || !mesh->enabled()) continue;
        const auto t = hit_unit_box(o->world_matrix(), origin, direction);
        if (!t) continue;
        std::string path = listed_path(*o, session);
        if (!path.empty()) hits.push_back({*t, std::move(path)});
    }
    std::stable_sort(hits.begin(), hits.end(),
                     [](const Hit& a, const Hit& b) { return a.distance < b.distance; });
    std::vector<std::string> out;
    // Several meshes can resolve to one listed path. The hits are sorted, so the first one kept is
    // the nearest.
    for (const Hit& h : hits)
        if (std::find(out.begin(), out.end(), h.path) == out.end()) out.push_back(h.path);
    return out;
}

namespace {
std::vector<engine::TerrainCollider*> terrains(engine::Scene& scene) {
    std::vector<engine::TerrainCollider*> out;
    for (engine::SceneObject* o : scene.all_objects())
        if (o->active_in_scene())
            if (auto* t = o->get_component<engine::TerrainCollider>()) out.push_back(t);
    return out;
}
}  // namespace

// The first active terrain whose square covers the point decides, even if another lies higher. A
// size of 100 covers -50 to 50 in the terrain's own space, edges included.
float ground_height(engine::Scene& scene, float x, float z, float fallback) {
    for (engine::TerrainCollider* t : terrains(scene)) {
        const engine::SceneObject& o = t->object();
        const Vec3 local = Vec3(glm::inverse(o.world_matrix()) * glm::vec4(x, 0, z, 1));
        const float half = t->size * 0.5f;
        if (std::abs(local.x) > half || std::abs(local.z) > half) continue;
        const Vec3 world =
            Vec3(o.world_matrix() * glm::vec4(local.x, t->height_at(local.x, local.z), local.z, 1));
        return world.y;
    }
    return fallback;
}

std::optional<Vec3> ground_point(engine::Scene& scene, Vec3 origin, Vec3 direction,
                                 float max_distance) {
    if (terrains(scene).empty()) {
        // No terrain: the plane y = 0.
        if (std::abs(direction.y) < 1e-6f) return std::nullopt;
        // From a height of 10 with direction y -0.5, t is 20. A negative t means the plane lies
        // behind the ray.
        const float t = -origin.y / direction.y;
        if (t < 0 || t > max_distance) return std::nullopt;
        return origin + direction * t;
    }
    // March along the ray, then halve the last step: the ground is a height field.
    const float step = 1.0f;
    float prev = 0;
    auto above = [&](float t) {
        const Vec3 p = origin + direction * t;
        // Off the terrain the ground counts as immensely deep, so the ray passes over the edge
        // instead of stopping there.
        return p.y - ground_height(scene, p.x, p.z, -1e9f);
    };
    if (above(0) < 0) return std::nullopt;
    for (float t = step; t <= max_distance; t += step) {
        if (above(t) <= 0) {
            float lo = prev, hi = t;
            // lo stays above the ground and hi at or below it; 24 halvings shrink the one-unit
            // step to about 6e-8.
            for (int i = 0; i < 24; ++i) {
                const float mid = 0.5f * (lo + hi);
                (above(mid) > 0 ? lo : hi) = mid;
            }
            return origin + direction * hi;
        }
        prev = t;
    }
    return std::nullopt;
}

void OrbitCamera::orbit(float dyaw, float dpitch) {
    // Turning 20 from 350 gives 10. fmod keeps the sign, so yaw may be negative.
    yaw = std::fmod(yaw + dyaw, 360.0f);
    pitch = std::clamp(pitch + dpitch, 5.0f, 89.0f);
}

void OrbitCamera::pan(float right, float forward) {
    const float r = glm::radians(yaw);
    const Vec3 heading(std::sin(r), 0, std::cos(r));
    const Vec3 side(std::cos(r), 0, -std::sin(r));
    // Movement grows with distance: at 200, one unit shifts the target by 2.
    target += (side * right + heading * forward) * (distance * 0.01f);
}

void OrbitCamera::zoom(float steps) {
    // One step in takes 100 to 85, one step out to about 117.6.
    distance = std::clamp(distance * std::pow(0.85f, steps), 2.0f, 3000.0f);
}

Vec3 OrbitCamera::eye() const {
    const float y = glm::radians(yaw), p = glm::radians(pitch);
    // A unit vector from the target to the eye. At yaw 0 and pitch 45 it is about (0, 0.71,
    // -0.71), so the camera looks towards +z and down.
    const Vec3 back(-std::sin(y) * std::cos(p), std::sin(p), -std::cos(y) * std::cos(p));
    return target + back * distance;
}

engine::Quat OrbitCamera::rotation() const {
    return engine::look_rotation(glm::normalize(target - eye()));
}

}  // namespace tools::editor

// A vehicle stops for good on a "Ground" trigger: no such slab may lie on the
// way a vehicle drives in its 30.8 s (from where it stands along its right
// axis at its highest speed), or the road jams where the slab lies. Vehicles
// waiting to be switched on are checked as well as those under way.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tools/lint/rules.h"
#include "tools/scoring.h"

namespace {

constexpr float kLife = 30.8f;      // a vehicle's drive
constexpr float kHalfWidth = 1.5f;  // a vehicle's half width

struct Placed {
    const engine::ObjectDef* def;
    engine::Vec3 position;
    engine::Quat rotation;
    engine::Vec3 scale;
    std::string where;
};

void walk(const engine::ObjectDef& o, const engine::Vec3& pos, const engine::Quat& rot,
          const engine::Vec3& scale, const std::string& pointer, const std::string& path,
          std::vector<Placed>& out) {
    const engine::Vec3 p = pos + rot * (scale * o.position);
    const engine::Quat r = rot * o.rotation;
    const engine::Vec3 s = scale * o.scale;
    out.push_back({&o, p, r, s, pointer + ": \"" + path + "\""});
    for (const engine::ObjectDef& c : o.children)
        walk(c, p, r, s, pointer, path + "/" + c.name, out);
}

// Whether the segment a-b on the ground comes within `room` of the slab's
// box, seen from above (in the slab's own frame, where the box is upright).
bool meets(const Placed& slab, const engine::Vec3& centre, const engine::Vec3& half, engine::Vec3 a,
           engine::Vec3 b, float room) {
    const engine::Quat inv = glm::inverse(slab.rotation);
    const int steps = std::max(2, static_cast<int>(glm::length(b - a) / 1.0f));
    for (int i = 0; i <= steps; ++i) {
        const engine::Vec3 p = a + (b - a) * (static_cast<float>(i) / static_cast<float>(steps));
        const engine::Vec3 local = inv * (p - slab.position) - centre;
        if (std::abs(local.x) < half.x + room && std::abs(local.z) < half.z + room) return true;
    }
    return false;
}

void check(tools::lint::SceneCheck& s) {
    if (!s.level()) return;
    std::vector<Placed> all;
    for (std::size_t i = 0; i < s.scene().objects.size(); ++i) {
        const engine::ObjectDef& o = s.scene().objects[i];
        walk(o, engine::Vec3(0), engine::identity_rotation(), engine::Vec3(1),
             "/objects/" + std::to_string(i), o.name, all);
    }
    std::vector<const Placed*> slabs;
    for (const Placed& p : all) {
        if (p.def->tag != "Ground") continue;
        const engine::ComponentDef* box = tools::find_component(*p.def, "BoxCollider");
        if (box && tools::bool_field(*box, "is_trigger")) slabs.push_back(&p);
    }
    if (slabs.empty()) return;
    for (const Placed& v : all) {
        const engine::ComponentDef* mv = tools::find_component(*v.def, "MoveVehicle");
        if (!mv || !tools::bool_field(*mv, "Vehicle")) continue;
        const float reach = tools::lint::field_value<float>(*mv, "SpeedHigh", 3.0f) * kLife;
        engine::Vec3 right = v.rotation * engine::Vec3(1, 0, 0);
        right.y = 0;
        if (glm::length(right) < 1e-4f) continue;
        const engine::Vec3 a = v.position, b = v.position + glm::normalize(right) * reach;
        for (const Placed* slab : slabs) {
            const engine::ComponentDef& box = *tools::find_component(*slab->def, "BoxCollider");
            const engine::Vec3 centre =
                tools::lint::field_value<engine::Vec3>(box, "center", engine::Vec3(0)) *
                slab->scale;
            const engine::Vec3 half =
                tools::lint::field_value<engine::Vec3>(box, "size", engine::Vec3(1)) * slab->scale *
                0.5f;
            if (meets(*slab, centre, half, a, b, kHalfWidth))
                s.report(v.where, "\"" + v.def->name + "\" drives onto the \"Ground\" slab " +
                                      slab->where.substr(slab->where.find(": ") + 2) +
                                      " within its 30.8 s and stops there for good");
        }
    }
}

}  // namespace

TORNADO_LINT_SCENE_RULE("ground slabs off the vehicles' ways", check);

// A level with a clock is bounded: every way out from the tornado's start
// crosses a turn-back volume (GeneralUpdate.MIDDLEofnoware) and, beyond it,
// a far-edge volume (GeneralUpdate.LevelReset), so driving straight on ends
// in the warning and then the menu; and no goal breakable lies past the
// turn-back ring, where the player is told there is nothing.
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "mission/level_goals.h"
#include "tools/lint/rules.h"
#include "tools/scoring.h"

namespace {

// Because 72 divides 360, heading() gives whole degrees; with another count its integer division
// could name a way slightly off the one tried.
constexpr int kHeadings = 72;  // the ways out tried, 5 degrees apart
// Infinity lets std::min pick the nearest hit without a special case and compares exactly with ==.
// It also seeds the bounds in area_of.
constexpr float kNever = std::numeric_limits<float>::infinity();

// The transform is already in world space. def points into the scene's own objects, so a Placed
// must not outlive the scene.
struct Placed {
    const engine::ObjectDef* def;
    engine::Vec3 position;
    engine::Quat rotation;
    engine::Vec3 scale;
    std::string where;
};

// Flattens an object tree, parents before children, composing each local transform with its
// parent's: the local position is scaled, then rotated, then shifted. An unrotated parent at x =
// 10 with scale 2 puts a child at local x = 3 at 10 + 2 * 3 = 16.
void walk(const engine::ObjectDef& o, const engine::Vec3& pos, const engine::Quat& rot,
          const engine::Vec3& scale, const std::string& pointer, const std::string& path,
          std::vector<Placed>& out) {
    // Returning before the recursion also drops everything under a switched-off object, so a
    // volume there cannot close a ring.
    if (!o.active) return;
    const engine::Vec3 p = pos + rot * (scale * o.position);
    const engine::Quat r = rot * o.rotation;
    const engine::Vec3 s = scale * o.scale;
    out.push_back({&o, p, r, s, pointer + ": \"" + path + "\""});
    for (const engine::ObjectDef& c : o.children)
        walk(c, p, r, s, pointer, path + "/" + c.name, out);
}

// A volume seen from above: the bounds of its box on the ground.
struct Area {
    float x0, z0, x1, z1;
};

// Takes the extremes of the turned corners, so the result lies along the world axes and can be
// wider than a rotated box: half sizes 10 and 1 turned 45 degrees about the vertical reach about
// 7.8 each way. An object without a trigger BoxCollider yields nothing.
std::optional<Area> area_of(const Placed& p) {
    const engine::ComponentDef* box = tools::find_component(*p.def, "BoxCollider");
    if (!box || !tools::bool_field(*box, "is_trigger")) return std::nullopt;
    const engine::Vec3 centre =
        tools::lint::field_value<engine::Vec3>(*box, "center", engine::Vec3(0)) * p.scale;
    const engine::Vec3 half =
        tools::lint::field_value<engine::Vec3>(*box, "size", engine::Vec3(1)) * p.scale * 0.5f;
    // Inverted infinite bounds, so the first corner replaces all four values.
    Area a{kNever, kNever, -kNever, -kNever};
    for (float sx : {-1.0f, 1.0f})
        for (float sz : {-1.0f, 1.0f}) {
            const engine::Vec3 c =
                p.position + p.rotation * (centre + engine::Vec3(sx * half.x, 0, sz * half.z));
            a = {std::min(a.x0, c.x), std::min(a.z0, c.z), std::max(a.x1, c.x),
                 std::max(a.z1, c.z)};
        }
    return a;
}

// How far along the way from `o` in direction `d` it first enters one of
// `areas` (0 when it starts inside one), at `from` or beyond; kNever if never.
float first_entry(const std::vector<Area>& areas, engine::Vec3 o, engine::Vec3 d, float from) {
    float best = kNever;
    for (const Area& a : areas) {
        // Clips the way against the x range, then the z range; t0 to t1 is the stretch inside
        // both. Starting t0 at 0 discards areas behind the start. For x -10..10 and z 40..50, seen
        // from the origin along +z, the stretch is 40 to 50: a `from` of 0 gives 40, 45 gives 45,
        // and 60 skips the area.
        float t0 = 0, t1 = kNever;
        bool misses = false;
        for (int axis : {0, 2}) {
            const float lo = axis == 0 ? a.x0 : a.z0, hi = axis == 0 ? a.x1 : a.z1;
            const float oo = o[axis], dd = d[axis];
            // A way parallel to this range never crosses its ends, so it misses unless it already
            // runs between them. Dividing by a near-zero dd is avoided too.
            if (std::abs(dd) < 1e-6f) {
                misses = misses || oo < lo || oo > hi;
                continue;
            }
            float ta = (lo - oo) / dd, tb = (hi - oo) / dd;
            // Moving towards lower coordinates meets the high end first.
            if (ta > tb) std::swap(ta, tb);
            t0 = std::max(t0, ta);
            t1 = std::min(t1, tb);
        }
        if (misses || t0 > t1 || t1 < from) continue;
        best = std::min(best, std::max(t0, from));
    }
    return best;
}

std::string heading(int i) {
    return std::to_string(i * 360 / kHeadings) + " degrees";
}

void check(tools::lint::SceneCheck& s) {
    const mission::LevelGoals* level = mission::level_goals(s.level());
    if (!level || s.components_of("Countdown").empty()) return;
    std::vector<Placed> all;
    for (std::size_t i = 0; i < s.scene().objects.size(); ++i) {
        const engine::ObjectDef& o = s.scene().objects[i];
        walk(o, engine::Vec3(0), engine::identity_rotation(), engine::Vec3(1),
             "/objects/" + std::to_string(i), o.name, all);
    }
    std::vector<Area> turn_back, far_edge;
    const Placed* start = nullptr;
    for (const Placed& p : all) {
        // The first active match in scene order wins; the pointer stays good because `all` no
        // longer grows.
        if (!start && p.def->name == "Tornado") start = &p;
        const engine::ComponentDef* g = tools::find_component(*p.def, "GeneralUpdate");
        if (!g) continue;
        // The trigger box must sit on the same object as the GeneralUpdate. A volume with both
        // flags joins both lists.
        if (auto a = area_of(p)) {
            if (tools::bool_field(*g, "MIDDLEofnoware")) turn_back.push_back(*a);
            if (tools::bool_field(*g, "LevelReset")) far_edge.push_back(*a);
        }
    }
    if (!start) return;
    const engine::Vec3 o = start->position;
    // Every way out: the warning first, then the far edge beyond it.
    std::vector<float> ring(kHeadings);
    int no_warning = -1, no_edge = -1;
    for (int i = 0; i < kHeadings; ++i) {
        const float a = static_cast<float>(i) * 6.2831853f / kHeadings;
        // Heading 0 points along +z and 90 degrees along +x; the unit length makes ring[i] a
        // distance in world units.
        const engine::Vec3 d(std::sin(a), 0, std::cos(a));
        ring[i] = first_entry(turn_back, o, d, 0);
        // Keeping the first failing heading of each kind gives one report for a missing ring
        // instead of 72. A way without a warning is not tested for a far edge, as there is no
        // distance to search beyond.
        if (ring[i] == kNever) {
            if (no_warning < 0) no_warning = i;
        } else if (first_entry(far_edge, o, d, ring[i]) == kNever && no_edge < 0) {
            no_edge = i;
        }
    }
    if (no_warning >= 0)
        s.report("/objects", s.name() +
                                 " has no ring of turn-back volumes (GeneralUpdate."
                                 "MIDDLEofnoware): the way out from the tornado's start at " +
                                 heading(no_warning) + " crosses none");
    if (no_edge >= 0)
        s.report("/objects", s.name() +
                                 " has no ring of far-edge volumes (GeneralUpdate.LevelReset) "
                                 "beyond its turn-back ring: the way out from the tornado's "
                                 "start at " +
                                 heading(no_edge) + " crosses none past the warning");
    // Without turn-back volumes heading 0 has already failed above, and nothing can lie past a
    // ring that is not there.
    if (turn_back.empty()) return;
    // Goal breakables inside the ring, seen from the start.
    std::vector<std::string> goals;
    for (const mission::Goal& g : level->goals) goals.emplace_back(g.category->name);
    for (const Placed& p : all) {
        const engine::ComponentDef* w = tools::find_component(*p.def, "Walldestroy");
        if (!w || tools::find_component(*p.def, "MoveVehicle")) continue;
        const std::set<std::string> cats = tools::breakable_categories(*w);
        if (std::none_of(goals.begin(), goals.end(),
                         [&](const std::string& g) { return cats.count(g) > 0; }))
            continue;
        engine::Vec3 d = p.position - o;
        // Areas are flat, so height must not add to the distance compared with them.
        d.y = 0;
        const float dist = glm::length(d);
        // A breakable on the start itself has no direction to normalise.
        if (dist < 1e-3f) continue;
        // Inside a turn-back volume already counts as beyond: with the ring entered at 100, a
        // breakable at 120 is reported and one at 90 is not.
        if (first_entry(turn_back, o, d / dist, 0) < dist) {
            std::ostringstream at;
            at.precision(0);
            at << std::fixed << "(" << p.position.x << ", " << p.position.z << ")";
            s.report(p.where, "goal breakable \"" + p.def->name + "\" at " + at.str() +
                                  " lies beyond the turn-back ring, where the player is told "
                                  "to turn back");
        }
    }
}

}  // namespace

TORNADO_LINT_SCENE_RULE("edge rings round every level with a clock", check);

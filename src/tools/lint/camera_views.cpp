// Each level has its three camera views (top, side, rotating) switched by one
// EnableDissable: each view's camera field names an object that holds a
// camera, each view's control set an object that holds the four on-screen
// controls (FORWARD, BACK, LEFT, RIGHT) the steering tests, and the HUD has
// a button bound to each of the three views' operations.
#include <array>
#include <set>
#include <string>

#include "platform/registry.h"
#include "player/enable_dissable.h"
#include "tools/lint/rules.h"
#include "tools/scoring.h"

namespace {

// Follows child indexes from the scene's root objects: steps {2, 0} lead to the first child of the
// third root. An unset or empty path, or an index out of range, gives null. The result points into
// `scene` and is valid only as long as that is.
const engine::ObjectDef* resolve(const engine::SceneDef& scene, const engine::IndexPath& path) {
    if (!path.set || path.steps.empty() || path.steps[0] >= scene.objects.size()) return nullptr;
    const engine::ObjectDef* o = &scene.objects[path.steps[0]];
    for (std::size_t i = 1; i < path.steps.size(); ++i) {
        if (path.steps[i] >= o->children.size()) return nullptr;
        o = &o->children[path.steps[i]];
    }
    return o;
}

// Null both when the component does not set the field and when the value is not a path, so callers
// need one test.
const engine::IndexPath* path_field(const engine::ComponentDef& c, const std::string& name) {
    for (const engine::FieldValue& v : c.values)
        if (v.field && v.field->name == name)
            if (const auto* p = std::get_if<engine::IndexPath>(&v.data)) return p;
    return nullptr;
}

// The camera may sit on the object itself or at any depth below it.
bool holds_camera(const engine::ObjectDef& o) {
    if (tools::find_component(o, "Camera")) return true;
    for (const engine::ObjectDef& c : o.children)
        if (holds_camera(c)) return true;
    return false;
}

// The steering tags among the triggers of `o` and what hangs under it.
void controls_under(const engine::ObjectDef& o, std::set<std::string>& tags) {
    // A set, so two FORWARD triggers count once and a size of 4 means that all four controls are
    // there.
    static const std::set<std::string> steering = {"FORWARD", "BACK", "LEFT", "RIGHT"};
    if (steering.count(o.tag)) tags.insert(o.tag);
    for (const engine::ObjectDef& c : o.children) controls_under(c, tags);
}

// Gathers the operations bound to EnableDissable from any field of any component in the tree. Only
// the component type is compared, not which object a binding points at.
void bound_operations(const engine::ObjectDef& o, std::set<std::string>& ops) {
    for (const engine::ComponentDef& c : o.components)
        for (const engine::FieldValue& v : c.values)
            if (const auto* b = std::get_if<engine::BindingDef>(&v.data);
                b && b->component == EnableDissable::kType)
                ops.insert(b->operation);
    for (const engine::ObjectDef& c : o.children) bound_operations(c, ops);
}

void check(tools::lint::SceneCheck& s) {
    if (!s.level()) return;
    const auto views = s.components_of(EnableDissable::kType);
    // With none or several there is no single component whose views could be judged, so the
    // remaining checks, the buttons included, are skipped.
    if (views.size() != 1) {
        s.report("/objects", s.name() + " holds " + std::to_string(views.size()) +
                                 " EnableDissable components; its three camera views need one");
        return;
    }
    const tools::lint::PlacedComponent& v = views[0];
    static const std::array<const char*, 3> kNames = {"top", "side", "rotating"};
    for (int i = 0; i < 3; ++i) {
        // Field names count from 1, so index 0 pairs Cam1 and Cav1 with the top view.
        const std::string cam = "Cam" + std::to_string(i + 1), cav = "Cav" + std::to_string(i + 1);
        const engine::IndexPath* camera = path_field(*v.def, cam);
        const engine::ObjectDef* c = camera ? resolve(s.scene(), *camera) : nullptr;
        // A null here covers an unset field as well as a path that leads nowhere; both get the
        // same report.
        if (!c || !holds_camera(*c))
            s.report(v.object->where, std::string("EnableDissable.") + cam + " (the " + kNames[i] +
                                          " view) names no object holding a camera");
        const engine::IndexPath* set = path_field(*v.def, cav);
        const engine::ObjectDef* k = set ? resolve(s.scene(), *set) : nullptr;
        std::set<std::string> tags;
        // Without an object the set stays empty, and the report below lists all four controls as
        // missing.
        if (k) controls_under(*k, tags);
        if (tags.size() != 4) {
            std::string missing;
            // Goes through a fixed list, so the order of the names is stable: with only FORWARD
            // and LEFT found, the text ends in "controls BACK, RIGHT".
            for (const char* t : {"FORWARD", "BACK", "LEFT", "RIGHT"})
                if (!tags.count(t)) missing += std::string(missing.empty() ? "" : ", ") + t;
            s.report(v.object->where, std::string("EnableDissable.") + cav + " (the " + kNames[i] +
                                          " view's controls) lacks the control" +
                                          (tags.size() == 3 ? " " : "s ") + missing);
        }
    }
    // Searched across the whole scene, because a view's button may hang anywhere and not just near
    // the EnableDissable.
    std::set<std::string> ops;
    for (const engine::ObjectDef& o : s.scene().objects) bound_operations(o, ops);
    for (const char* op : {"TopView", "SideView", "CamRotate"})
        if (!ops.count(op))
            s.report("/objects", s.name() + " has no button bound to EnableDissable." + op);
}

}  // namespace

TORNADO_LINT_SCENE_RULE("camera views and their control sets", check);

// The rotating view can be turned: under the object its camera field names
// (EnableDissable.Cam3, switched on only in that view) hang buttons bound to
// Fanrotate.TurnCamL and Fanrotate.TurnCamR, so they show with that view.
#include <set>
#include <string>

#include "effects/fanrotate.h"
#include "player/enable_dissable.h"
#include "tools/lint/rules.h"

namespace {

const engine::ObjectDef* resolve(const engine::SceneDef& scene, const engine::IndexPath& path) {
    if (!path.set || path.steps.empty() || path.steps[0] >= scene.objects.size()) return nullptr;
    const engine::ObjectDef* o = &scene.objects[path.steps[0]];
    for (std::size_t i = 1; i < path.steps.size(); ++i) {
        if (path.steps[i] >= o->children.size()) return nullptr;
        o = &o->children[path.steps[i]];
    }
    return o;
}

void turn_operations(const engine::ObjectDef& o, std::set<std::string>& ops) {
    for (const engine::ComponentDef& c : o.components)
        for (const engine::FieldValue& v : c.values)
            if (const auto* b = std::get_if<engine::BindingDef>(&v.data);
                b && b->component == Fanrotate::kType)
                ops.insert(b->operation);
    for (const engine::ObjectDef& c : o.children) turn_operations(c, ops);
}

void check(tools::lint::SceneCheck& s) {
    if (!s.level()) return;
    const auto views = s.components_of(EnableDissable::kType);
    if (views.size() != 1) return;  // the camera views' own rule says so
    const engine::ObjectDef* rotating = nullptr;
    for (const engine::FieldValue& v : views[0].def->values)
        if (v.field && v.field->name == "Cam3")
            if (const auto* p = std::get_if<engine::IndexPath>(&v.data))
                rotating = resolve(s.scene(), *p);
    std::set<std::string> ops;
    if (rotating) turn_operations(*rotating, ops);
    for (const char* op : {"TurnCamL", "TurnCamR"})
        if (!ops.count(op))
            s.report(views[0].object->where,
                     s.name() +
                         "'s rotating view (EnableDissable.Cam3) holds no button bound to "
                         "Fanrotate." +
                         op);
}

}  // namespace

TORNADO_LINT_SCENE_RULE("turn buttons in the rotating view", check);

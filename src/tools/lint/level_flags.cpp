// The mission controller picks its goals, and the steering its bonus set and
// play counter, by the one level flag they set: in a level scene, the flag of
// that level and no other. Any component type carrying the twelve flags is
// checked.
#include <vector>

#include "mission/level_goals.h"
#include "tools/lint/rules.h"
#include "tools/scoring.h"

namespace {

// "L1" … "L12", as the controller declares them.
const std::vector<std::string>& flag_names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const mission::LevelGoals& lv : mission::level_goals())
            out.push_back(engine::field_name_of(lv.flag));
        return out;
    }();
    return names;
}

bool carries_level_flags(const engine::ComponentType& t) {
    for (const std::string& flag : flag_names()) {
        const engine::FieldInfo* f = t.field(flag);
        if (!f || f->kind != engine::FieldKind::Bool) return false;
    }
    return true;
}

void check(tools::lint::SceneCheck& s) {
    if (!s.level()) return;
    const std::string& own = flag_names()[static_cast<std::size_t>(s.level() - 1)];
    for (const tools::lint::PlacedComponent& c : s.components()) {
        if (!c.def->type || !carries_level_flags(*c.def->type)) continue;
        const std::string what = c.def->type->name + " of " + s.name();
        for (const std::string& flag : flag_names()) {
            const bool set = tools::bool_field(*c.def, flag);
            if (flag == own && !set) s.report(c.object->where, what + " does not set " + own);
            if (flag != own && set)
                s.report(c.object->where, what + " sets " + flag + " (another level)");
        }
    }
}

}  // namespace

TORNADO_LINT_SCENE_RULE("level flags", check);

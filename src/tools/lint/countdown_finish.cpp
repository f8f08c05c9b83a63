// A finish line (tag "timer") stores the clock as the run's time for the
// records; in a level whose clock counts down that would be the time left,
// which no best time could be compared with.
#include <string>

#include "mission/countdown.h"
#include "tools/lint/rules.h"
#include "tools/scoring.h"

namespace {

constexpr const char* kFinishTag = "timer";

void find_finishes(tools::lint::SceneCheck& s, const engine::ObjectDef& o,
                   const std::string& pointer, const std::string& path) {
    if (!o.active) return;
    if (o.tag == kFinishTag)
        s.report(pointer + ": \"" + path + "\"",
                 s.name() + " counts its clock down but holds a finish line (tag \"" + kFinishTag +
                     "\")");
    for (const engine::ObjectDef& c : o.children) find_finishes(s, c, pointer, path + "/" + c.name);
}

void check(tools::lint::SceneCheck& s) {
    if (!s.level()) return;
    static const std::string counts_down = engine::field_name_of(&Countdown::CountDOWNtimer);
    bool countdown = false;
    for (const tools::lint::PlacedComponent& c : s.components_of(Countdown::kType))
        countdown = countdown || tools::bool_field(*c.def, counts_down);
    if (!countdown) return;
    const auto& objects = s.scene().objects;
    for (std::size_t i = 0; i < objects.size(); ++i)
        find_finishes(s, objects[i], "/objects/" + std::to_string(i), objects[i].name);
}

}  // namespace

TORNADO_LINT_SCENE_RULE("no \"timer\" finish in a countdown level", check);

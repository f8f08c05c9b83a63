// Each scene holds at most one unit-vitals bar: the vitals are shared by every
// Heathbar in a scene, so a second one would drain one fuel tank twice as fast
// and take every hit for both units.
#include "player/heathbar.h"
#include "tools/lint/rules.h"

namespace {

void check(tools::lint::SceneCheck& s) {
    const auto bars = s.components_of(Heathbar::kType);
    for (std::size_t i = 1; i < bars.size(); ++i)
        s.report(bars[i].object->where, s.name() + " has a second Heathbar");
}

}  // namespace

TORNADO_LINT_SCENE_RULE("one Heathbar per scene", check);

// A level whose clock counts down starts it from `SetTIMEtogo`: from 0 s or
// less, time is up at the first step and the level cannot be played.
#include <string>
#include <variant>

#include "mission/countdown.h"
#include "platform/content/readers.h"
#include "tools/lint/rules.h"
#include "tools/scoring.h"

namespace {

void check(tools::lint::SceneCheck& s) {
    static const std::string counts_down = engine::field_name_of(&Countdown::CountDOWNtimer);
    static const std::string start = engine::field_name_of(&Countdown::SetTIMEtogo);
    for (const tools::lint::PlacedComponent& c : s.components_of(Countdown::kType)) {
        if (!tools::bool_field(*c.def, counts_down)) continue;
        float seconds = 0;  // unset, as the class starts it
        for (const engine::FieldValue& v : c.def->values)
            if (v.field && v.field->name == start)
                if (const float* f = std::get_if<float>(&v.data)) seconds = *f;
        if (!(seconds > 0))
            s.report(c.object->where, std::string(Countdown::kType) + "." + start + " is " +
                                          engine::content_detail::number_text(seconds) +
                                          ": a clock counting down from there ends the level at "
                                          "its first step");
    }
}

}  // namespace

TORNADO_LINT_SCENE_RULE("a countdown starts above 0 s", check);

// The component types of the game's mission subsystem.
#include "mission/add_points.h"
#include "mission/countdown.h"
#include "mission/level_score_total.h"
#include "mission/text_pop_up_big.h"
#include "mission/text_pop_up_small.h"
#include "mission/timer_to2.h"
#include "platform/registry.h"

// Fills the registry the caller passes in. A further mission component needs its header included
// above and its own add line here.
void register_mission_components(engine::ComponentRegistry& r) {
    r.add<AddPoints>();
    r.add<LevelScoreTotal>();
    r.add<Countdown>();
    r.add<TextPopUpBig>();
    r.add<TextPopUpSmall>();
    r.add<TimerTo2>();
}

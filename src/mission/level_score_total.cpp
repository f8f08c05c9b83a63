/*
 * Takes the recorded time once at the start, then raises the shown number in timed steps and
 * rewrites the label every frame.
 */
#include "mission/level_score_total.h"

#include "mission/countdown.h"
#include "mission/mission_text.h"
#include "platform/scene_object.h"
#include "platform/ui/ui.h"

void LevelScoreTotal::describe(engine::Fields<LevelScoreTotal>& f) {
    f.field("LevelScore", &LevelScoreTotal::LevelScore)
        .field("LevelScoreCountup", &LevelScoreTotal::LevelScoreCountup);
}

void LevelScoreTotal::on_start() {
    LevelScoreCountup = 0;
    LevelScore = Countdown::fastesttime;
}

void LevelScoreTotal::on_frame(float dt) {
    Timer += dt;
    // One step per frame at most, so a slow frame rate slows the count.
    if (Timer > 0.08f && LevelScoreCountup < LevelScore) {
        // The test precedes the step, so a fractional time ends on the next whole number: 12.4
        // stops at 13.
        LevelScoreCountup += 1;
        // The excess is dropped: at 60 frames a second, a step takes five frames, about 0.083 s.
        Timer = 0;
    }
    if (auto* label = object().get_component<engine::Label>())
        label->set_text(mission::number_text(LevelScoreCountup));
}

TORNADO_REGISTER_COMPONENT(LevelScoreTotal);

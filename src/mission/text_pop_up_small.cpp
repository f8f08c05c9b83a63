/*
 * Runs two pop-up channels, each with a label and an idle flag of its own. Stage and completion
 * operations go through show_one_of and ShowText to the own label; the time operations go through
 * warn_one_of and ShowText2 to Distext2. On both, mission::type_out clears the flag it was given
 * and sets it again at the end, so a warning can appear while a completion text is still typing.
 */
#include "mission/text_pop_up_small.h"

#include "hud/hud_sounds.h"
#include "mission/pop_up_routine.h"
#include "mission/pop_up_texts.h"
#include "platform/engine.h"
#include "platform/random.h"
#include "platform/scene_object.h"
#include "platform/ui/ui.h"

void TextPopUpSmall::describe(engine::Fields<TextPopUpSmall>& f) {
    f.field("Distext1", &TextPopUpSmall::Distext1)
        .field("Distext2", &TextPopUpSmall::Distext2)
        .operation("EF3", &TextPopUpSmall::EF3)
        .operation("EF4", &TextPopUpSmall::EF4)
        .operation("EF5", &TextPopUpSmall::EF5)
        .operation("MISSIONcomplete", &TextPopUpSmall::MISSIONcomplete)
        .operation("timeislow", &TextPopUpSmall::timeislow)
        .operation("timeisverylow", &TextPopUpSmall::timeisverylow)
        .operation("timeUp", &TextPopUpSmall::timeUp)
        .looks_up("DesplayTextSMALL2", engine::Need::EveryLevel);
}

void TextPopUpSmall::on_start() {
    anim = Distext1;
    // This lookup replaces whatever the Distext2 field was set to. If the handle is empty,
    // type_out skips the label writes but still waits out its pauses.
    Distext2 = find("DesplayTextSMALL2");
}

void TextPopUpSmall::show_one_of(std::span<const std::string_view> texts, const char* clip) {
    if (!ShowText) return;
    if (const std::string_view* text = engine::pick_one(random(), texts)) {
        Showtext(std::string(*text), 0.0f, 0.0f);
        engine().audio().play_hud(clip, 1.0f);
    }
}

void TextPopUpSmall::warn_one_of(std::span<const std::string_view> texts, const char* clip) {
    // "10 seconds left" has 15 characters, so it keeps this flag cleared for about 2.25 s of
    // typing plus 1 s of fading; a warning asked for in that time gets neither text nor sound.
    if (!ShowText2) return;
    if (const std::string_view* text = engine::pick_one(random(), texts)) {
        Showtextsmall(std::string(*text), 0.0f, 0.0f);
        engine().audio().play_hud(clip, 1.0f);
    }
}

void TextPopUpSmall::EF3() {
    show_one_of(popup_texts::kEF3, hud_sounds::kStageUp);
}
void TextPopUpSmall::EF4() {
    show_one_of(popup_texts::kEF4, hud_sounds::kStageUp);
}
void TextPopUpSmall::EF5() {
    show_one_of(popup_texts::kEF5, hud_sounds::kStageUp);
}
void TextPopUpSmall::MISSIONcomplete() {
    show_one_of(popup_texts::kMissionComplete, hud_sounds::kMissionComplete);
}
void TextPopUpSmall::timeislow() {
    warn_one_of(popup_texts::kTimeIsLow, hud_sounds::kTimeWarning);
}
void TextPopUpSmall::timeisverylow() {
    warn_one_of(popup_texts::kTimeIsVeryLow, hud_sounds::kTimeWarning);
}
void TextPopUpSmall::timeUp() {
    warn_one_of(popup_texts::kTimeUp, hud_sounds::kTimeUp);
}

// 0.3 s a letter on the own label, framed by the animation states.
engine::Routine TextPopUpSmall::Showtext(std::string message1, float delay, float letterPause) {
    (void)letterPause;
    // Four characters such as "任务完成" take 1.2 s, and the label counts as idle about 1 s after
    // that.
    return mission::type_out(*this, ShowText, {object().handle(), anim, 0.3}, std::move(message1),
                             delay);
}

// The time warnings: 0.15 s a letter on the second label, no animation states.
engine::Routine TextPopUpSmall::Showtextsmall(std::string message1, float delay,
                                              float letterPause) {
    (void)letterPause;
    return mission::type_out(*this, ShowText2, {Distext2, {}, 0.15}, std::move(message1), delay);
}

TORNADO_REGISTER_COMPONENT(TextPopUpSmall);

/*
 * Each stage or completion operation passes its text list and clip to show_one_of, which tests
 * ShowText, picks a text and starts the typing with its sound. Showtext hands ShowText by
 * reference to mission::type_out, which clears it at the start and sets it when done, so that flag
 * alone decides whether the next request is shown.
 */
#include "mission/text_pop_up_big.h"

#include "hud/hud_sounds.h"
#include "mission/pop_up_routine.h"
#include "mission/pop_up_texts.h"
#include "platform/engine.h"
#include "platform/random.h"
#include "platform/scene_object.h"
#include "platform/ui/ui.h"

void TextPopUpBig::describe(engine::Fields<TextPopUpBig>& f) {
    f.field("Distext1", &TextPopUpBig::Distext1)
        .operation("EF3", &TextPopUpBig::EF3)
        .operation("EF4", &TextPopUpBig::EF4)
        .operation("EF5", &TextPopUpBig::EF5)
        .operation("MISSIONcomplete", &TextPopUpBig::MISSIONcomplete);
}

void TextPopUpBig::on_start() {
    anim = Distext1;
}

void TextPopUpBig::show_one_of(std::span<const std::string_view> texts, const char* clip) {
    if (!ShowText) return;  // busy: the new text is dropped, not queued
    if (const std::string_view* text = engine::pick_one(random(), texts)) {
        // A delay of 0 adds no hold after the last letter's pause: "EF3" types for 3 s and the
        // flag is set again about 1 s later.
        Showtext(std::string(*text), 0.0f, 0.0f);
        engine().audio().play_hud(clip, 1.0f);
    }
}

void TextPopUpBig::EF3() {
    show_one_of(popup_texts::kEF3, hud_sounds::kStageUp);
}
void TextPopUpBig::EF4() {
    show_one_of(popup_texts::kEF4, hud_sounds::kStageUp);
}
void TextPopUpBig::EF5() {
    show_one_of(popup_texts::kEF5, hud_sounds::kStageUp);
}
void TextPopUpBig::MISSIONcomplete() {
    show_one_of(popup_texts::kMissionComplete, hud_sounds::kMissionComplete);
}

// One letter a second on the own label, framed by the animation states.
engine::Routine TextPopUpBig::Showtext(std::string message1, float delay, float letterPause) {
    (void)letterPause;
    return mission::type_out(*this, ShowText, {object().handle(), anim, 1.0}, std::move(message1),
                             delay);
}

TORNADO_REGISTER_COMPONENT(TextPopUpBig);

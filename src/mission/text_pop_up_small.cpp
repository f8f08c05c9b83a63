#include "mission/text_pop_up_small.h"

#include "mission/mission_text.h"
#include "mission/pop_up_texts.h"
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
        .operation("timeUp", &TextPopUpSmall::timeUp);
}

void TextPopUpSmall::on_start() {
    anim = Distext1;
    Distext2 = find("DesplayTextSMALL2");
}

void TextPopUpSmall::show_one_of(const std::string_view* texts, int count) {
    if (!ShowText) return;
    int i = random().range_int(0, count);
    Showtext(std::string(texts[i]), 0.0f, 0.0f);
}

void TextPopUpSmall::warn_one_of(const std::string_view* texts, int count) {
    if (!ShowText2) return;
    int i = random().range_int(0, count);
    Showtextsmall(std::string(texts[i]), 0.0f, 0.0f);
}

void TextPopUpSmall::EF3() {
    show_one_of(popup_texts::kEF3, 1);
}
void TextPopUpSmall::EF4() {
    show_one_of(popup_texts::kEF4, 1);
}
void TextPopUpSmall::EF5() {
    show_one_of(popup_texts::kEF5, 1);
}
void TextPopUpSmall::MISSIONcomplete() {
    show_one_of(popup_texts::kMissionComplete, popup_texts::kMissionCompleteCount);
}
void TextPopUpSmall::timeislow() {
    warn_one_of(popup_texts::kTimeIsLow, 2);
}
void TextPopUpSmall::timeisverylow() {
    warn_one_of(popup_texts::kTimeIsVeryLow, 1);
}
void TextPopUpSmall::timeUp() {
    warn_one_of(popup_texts::kTimeUp, 1);
}

engine::Routine TextPopUpSmall::Showtext(std::string message1, float delay, float letterPause) {
    (void)letterPause;
    ShowText = false;
    auto* label = object().get_component<engine::Label>();
    if (label) {
        label->set_text("");
        label->set_alpha(0);
    }
    if (anim)
        if (auto* a = anim->get_component<engine::Animator>()) a->play("BigText");
    if (label) label->cross_fade_alpha(0.8f, 0.1f);
    for (const std::string& ch : mission::characters_of(message1)) {
        if (label) label->text += ch;
        co_await engine::wait_seconds(0.3);
    }
    co_await engine::wait_seconds(delay);
    if (label) label->cross_fade_alpha(0.0f, 1.1f);
    co_await engine::wait_seconds(1.0);
    if (anim)
        if (auto* a = anim->get_component<engine::Animator>()) a->play("BigTextin");
    ShowText = true;
}

engine::Routine TextPopUpSmall::Showtextsmall(std::string message1, float delay,
                                              float letterPause) {
    (void)letterPause;
    ShowText2 = false;
    // The label is looked up again after each wait: the second label may be gone.
    auto label = [this]() -> engine::Label* {
        return Distext2 ? Distext2->get_component<engine::Label>() : nullptr;
    };
    if (auto* l = label()) {
        l->set_text("");
        l->set_alpha(0);
        l->cross_fade_alpha(0.8f, 0.1f);
    }
    for (const std::string& ch : mission::characters_of(message1)) {
        if (auto* l = label()) l->text += ch;
        co_await engine::wait_seconds(0.15);
    }
    co_await engine::wait_seconds(delay);
    if (auto* l = label()) l->cross_fade_alpha(0.0f, 1.1f);
    co_await engine::wait_seconds(1.0);
    ShowText2 = true;
}

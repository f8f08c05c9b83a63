/*
 * Each frame, this looks through the watched pop-up labels for the start of an end text, and the
 * first match switches the panel on for good. From then on the title keeps the longest matching
 * text, matching pop-up lines turn transparent, and score and time are copied afresh from the
 * HUD's labels. Empty handles and objects without a label are skipped.
 */
#include "hud/end_panel.h"

#include <vector>

#include "mission/pop_up_texts.h"
#include "mission/text_pop_up_small.h"
#include "platform/scene_object.h"
#include "platform/ui/ui.h"

void EndPanel::describe(engine::Fields<EndPanel>& f) {
    f.field("Watch", &EndPanel::Watch)
        .field("Panel", &EndPanel::Panel)
        .field("Title", &EndPanel::Title)
        .field("Score", &EndPanel::Score)
        .field("ScoreFrom", &EndPanel::ScoreFrom)
        .field("Time", &EndPanel::Time)
        .field("TimeFrom", &EndPanel::TimeFrom);
}

namespace {

engine::Label* label_of(const engine::ObjectHandle& h) {
    engine::SceneObject* o = h.get();
    return o ? o->get_component<engine::Label>() : nullptr;
}

}  // namespace

bool EndPanel::announces_end(std::string_view text) {
    // An empty text is a prefix of every end text, so without this check a blank label would bring
    // the panel up.
    if (text.empty()) return false;
    const auto starts = [&](std::string_view whole) {
        return whole.size() >= text.size() && whole.substr(0, text.size()) == text;
    };
    for (std::string_view t : popup_texts::kMissionComplete)
        if (starts(t)) return true;
    for (std::string_view t : popup_texts::kTimeUp)
        if (starts(t)) return true;
    return false;
}

void EndPanel::on_frame(float) {
    // A small pop-up's warnings go on a second line of its own.
    std::vector<engine::ObjectHandle> watched = Watch;
    // The second lines go into the copy: pushed into Watch itself, they would invalidate this
    // loop's iterators and pile up frame after frame.
    for (const engine::ObjectHandle& w : Watch)
        if (engine::SceneObject* o = w.get())
            if (auto* small = o->get_component<TextPopUpSmall>())
                watched.push_back(small->Distext2);
    for (const engine::ObjectHandle& w : watched) {
        engine::Label* l = label_of(w);
        if (!l || !w.get()->active_in_scene() || !announces_end(l->text)) continue;
        if (!shown_) {
            shown_ = true;
            if (engine::SceneObject* p = Panel.get()) p->set_active(true);
        }
        // Only a longer match replaces the title, so a pop-up that starts typing again doesn't
        // shorten it.
        if (l->text.size() > title_.size()) title_ = l->text;
        // The panel says it now: the pop-up's own line would only repeat it.
        engine::Color c = l->color;
        c.a = 0;
        l->set_color(c);
        engine::Color s = l->shadow;
        s.a = 0;
        l->shadow = s;
    }
    if (!shown_) return;
    if (engine::Label* t = label_of(Title)) t->set_text(title_);
    if (engine::Label* s = label_of(Score))
        if (engine::Label* from = label_of(ScoreFrom)) s->set_text("Score  " + from->text);
    if (engine::Label* t = label_of(Time))
        if (engine::Label* from = label_of(TimeFrom)) t->set_text("Time  " + from->text);
}

TORNADO_REGISTER_COMPONENT(EndPanel);

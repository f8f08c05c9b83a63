#include "mission/pop_up_routine.h"

#include "mission/animation_states.h"
#include "mission/mission_text.h"
#include "platform/scene_object.h"
#include "platform/ui/ui.h"

namespace mission {

namespace {
// Looked up again after every wait: the label's object may be gone by then.
engine::Label* label_of(const engine::ObjectHandle& h) {
    return h ? h->get_component<engine::Label>() : nullptr;
}
void play(const engine::ObjectHandle& h, const char* state) {
    if (h)
        if (auto* a = h->get_component<engine::Animator>()) a->play(state);
}
}  // namespace

engine::Routine type_out(engine::Component& owner, bool& idle, TypeOut how, std::string message,
                         float delay) {
    (void)owner;  // the routine belongs to it: it ends with it
    idle = false;
    if (auto* l = label_of(how.label)) {
        l->set_text("");
        l->set_alpha(0);
    }
    play(how.animator, kPopUpIn);
    if (auto* l = label_of(how.label)) l->cross_fade_alpha(0.8f, 0.1f);
    for (const std::string& ch : characters_of(message)) {
        if (auto* l = label_of(how.label)) l->text += ch;
        co_await engine::wait_seconds(how.letter_pause);
    }
    co_await engine::wait_seconds(delay);
    if (auto* l = label_of(how.label)) l->cross_fade_alpha(0.0f, 1.1f);
    co_await engine::wait_seconds(1.0);
    play(how.animator, kPopUpOut);
    idle = true;
}

}  // namespace mission

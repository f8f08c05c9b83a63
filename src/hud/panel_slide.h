// Plays a slide of a HUD panel (the drop-down panel, the help panel) on the
// animation controller of its object. Asking for the slide the panel has
// already made leaves it where it is: the same state asked again while it
// plays runs on, and once it has ended the panel rests at its end, instead of
// jumping back to replay it.
#pragma once

#include <string>

#include "platform/handle.h"
#include "platform/scene_object.h"
#include "platform/ui/ui.h"

namespace hud {

inline void slide(const engine::ObjectHandle& panel, const std::string& state) {
    engine::SceneObject* o = panel.get();
    engine::Animator* a = o ? o->get_component<engine::Animator>() : nullptr;
    if (!a) return;
    if (a->current_state() == state && !a->playing()) return;
    a->play(state);
}

}  // namespace hud

#include "hud/plus_on_off_look.h"

#include "platform/prefs.h"
#include "platform/scene_object.h"

void PlusOnOfflook::describe(engine::Fields<PlusOnOfflook>&) {}

void PlusOnOfflook::on_start() {
    // Switching the setting off shows from the next scene start on.
    if (prefs().get_string("PLUSSS") == "plusoff") remove(object().handle());
}

TORNADO_REGISTER_COMPONENT(PlusOnOfflook);

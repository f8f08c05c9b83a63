/*
 * Registers the marker type with an empty field description.
 */
#include "hud/back_comp_enable.h"

void BackCompEnable::describe(engine::Fields<BackCompEnable>&) {}

TORNADO_REGISTER_COMPONENT(BackCompEnable);

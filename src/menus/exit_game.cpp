/*
 * Leaves at once through load_scene, where LevelShell waits a moment first.
 */
#include "menus/exit_game.h"

#include "platform/engine.h"

void ExitGame::on_step(float dt) {
    (void)dt;
    if (engine().input().back_pressed) load_scene("MenuTA");
}

TORNADO_REGISTER_COMPONENT(ExitGame);

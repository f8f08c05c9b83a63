/*
 * Leaves a level by two routes: the polled back key loads MenuTA after a short wait, DoneSinking
 * asks for Menu without one.
 */
#include "menus/level_shell.h"

#include "platform/engine.h"

void LevelShell::describe(engine::Fields<LevelShell>& f) {
    f.operation("DoneSinking", &LevelShell::DoneSinking).loads_scene("Menu").loads_scene("MenuTA");
}

void LevelShell::on_frame(float dt) {
    (void)dt;
    if (engine().input().back_pressed) QuitS();
}

void LevelShell::DoneSinking() {
    load_scene("Menu");
}

engine::Routine LevelShell::QuitS() {
    // The routine suspends here, so on_frame returns without waiting for the load.
    co_await engine::wait_seconds(0.1);
    load_scene("MenuTA");
}

TORNADO_REGISTER_COMPONENT(LevelShell);

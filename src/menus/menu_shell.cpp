/*
 * Polls the back key each frame to quit, and offers four operations that each load one fixed level
 * without checking the stored progress.
 */
#include "menus/menu_shell.h"

#include "platform/engine.h"

void MenuShell::describe(engine::Fields<MenuShell>& f) {
    f.operation("GameStartL1", &MenuShell::GameStartL1)
        .operation("GameStartL2", &MenuShell::GameStartL2)
        .operation("GameStartL3", &MenuShell::GameStartL3)
        .operation("GameStartL4", &MenuShell::GameStartL4);
    // These names match the ones the four start methods load; a changed scene name has to change
    // in both places.
    for (const char* level : {"LEVEL1", "LEVEL2", "LEVEL3", "LEVEL4"}) f.loads_scene(level);
}

// No confirmation: the back key in the menu leaves the game at once.
void MenuShell::on_frame(float dt) {
    (void)dt;
    if (engine().input().back_pressed) engine().quit();
}

void MenuShell::GameStartL1() {
    load_scene("LEVEL1");
}
void MenuShell::GameStartL2() {
    load_scene("LEVEL2");
}
void MenuShell::GameStartL3() {
    load_scene("LEVEL3");
}
void MenuShell::GameStartL4() {
    load_scene("LEVEL4");
}

TORNADO_REGISTER_COMPONENT(MenuShell);

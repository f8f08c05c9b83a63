#include "menus/appdontsleep.h"

#include "platform/engine.h"

void Appdontsleep::describe(engine::Fields<Appdontsleep>& f) {
    f.operation("PrivacyPo", &Appdontsleep::PrivacyPo)
        .operation("MoreGames", &Appdontsleep::MoreGames);
}

// Never switched back: once the menu has been shown the screen stays awake.
void Appdontsleep::on_start() {
    engine().set_screen_never_sleeps(true);
}

// The addresses are the "links" settings of project.json.
void Appdontsleep::PrivacyPo() {
    engine().open_link("privacy");
}
void Appdontsleep::MoreGames() {
    engine().open_link("more_games");
}

TORNADO_REGISTER_COMPONENT(Appdontsleep);

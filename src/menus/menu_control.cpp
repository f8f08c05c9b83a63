#include "menus/menu_control.h"

#include <algorithm>

#include "platform/prefs.h"
#include "platform/scene_object.h"
#include "platform/ui/ui.h"

void MenuControl::describe(engine::Fields<MenuControl>& f) {
    f.field("EF21", &MenuControl::EF21)
        .field("EF22", &MenuControl::EF22)
        .field("EF23", &MenuControl::EF23)
        .field("EF24", &MenuControl::EF24)
        .field("EF31", &MenuControl::EF31)
        .field("EF32", &MenuControl::EF32)
        .field("EF33", &MenuControl::EF33)
        .field("EF41", &MenuControl::EF41)
        .field("EF42", &MenuControl::EF42)
        .field("EF43", &MenuControl::EF43)
        .field("EF51", &MenuControl::EF51)
        .field("EF52", &MenuControl::EF52)
        .field("TOR2", &MenuControl::TOR2)
        .field("TOR3", &MenuControl::TOR3)
        .field("TOR4", &MenuControl::TOR4)
        .field("Levelcount", &MenuControl::Levelcount)
        .operation("Level1start", &MenuControl::Level1start)
        .operation("Level2start", &MenuControl::Level2start)
        .operation("Level3start", &MenuControl::Level3start)
        .operation("Level4start", &MenuControl::Level4start)
        .operation("Level5start", &MenuControl::Level5start)
        .operation("Level6start", &MenuControl::Level6start)
        .operation("Level7start", &MenuControl::Level7start)
        .operation("Level8start", &MenuControl::Level8start)
        .operation("Level9start", &MenuControl::Level9start)
        .operation("Level10start", &MenuControl::Level10start)
        .operation("Level11start", &MenuControl::Level11start)
        .operation("Level12start", &MenuControl::Level12start);
    for (int n = 1; n <= 12; ++n) f.loads_scene("LEVEL" + std::to_string(n));
}

// The scene starts every button greyed and switched off with TOR2 showing;
// this pass only ever lights buttons and swaps pictures, so each visit
// recomputes the menu from "Levelunlock" alone.
void MenuControl::on_start() {
    Levelcount = prefs().get_int("Levelunlock");
    // The game never writes a negative value; a damaged store that holds one
    // still leaves the first level open, so the game can always be played.
    const int progress = std::max(Levelcount, 0);

    const engine::ObjectHandle* buttons[12] = {&EF21, &EF22, &EF23, &EF24, &EF31, &EF32,
                                               &EF33, &EF41, &EF42, &EF43, &EF51, &EF52};
    for (int k = 1; k <= 12; ++k) {
        if (progress < k - 1) break;  // the first closed level ends the walk
        light(*buttons[k - 1]);
        // The middle picture comes with EF24 ... EF41 (progress 3 to 7), the
        // late one with EF42 ... EF52 (progress 8 and above).
        if (k >= 4 && k <= 8) {
            set_active(TOR2, false);
            set_active(TOR3, true);
        } else if (k >= 8) {
            set_active(TOR2, false);
            set_active(TOR3, false);
            set_active(TOR4, true);
        }
    }
}

void MenuControl::light(const engine::ObjectHandle& button) const {
    engine::SceneObject* o = button.get();
    if (!o) return;
    if (auto* image = o->get_component<engine::Image>())
        image->set_color(engine::Color::from_bytes(255, 255, 255, 255));
    if (auto* b = o->get_component<engine::Button>()) b->set_enabled(true);
}

void MenuControl::Level1start() {
    load_scene("LEVEL1");
}
void MenuControl::Level2start() {
    load_scene("LEVEL2");
}
void MenuControl::Level3start() {
    load_scene("LEVEL3");
}
void MenuControl::Level4start() {
    load_scene("LEVEL4");
}
void MenuControl::Level5start() {
    load_scene("LEVEL5");
}
void MenuControl::Level6start() {
    load_scene("LEVEL6");
}
void MenuControl::Level7start() {
    load_scene("LEVEL7");
}
void MenuControl::Level8start() {
    load_scene("LEVEL8");
}
void MenuControl::Level9start() {
    load_scene("LEVEL9");
}
void MenuControl::Level10start() {
    load_scene("LEVEL10");
}
void MenuControl::Level11start() {
    load_scene("LEVEL11");
}
void MenuControl::Level12start() {
    load_scene("LEVEL12");
}

TORNADO_REGISTER_COMPONENT(MenuControl);

// The component types of the game's menus subsystem.
#include "menus/appdontsleep.h"
#include "menus/delete_all_prefs.h"
#include "menus/exit_game.h"
#include "menus/level_shell.h"
#include "menus/menu_control.h"
#include "menus/menu_shell.h"
#include "menus/panel_switch.h"
#include "menus/settings_panel.h"
#include "platform/registry.h"

// Each add takes the class itself as its template argument, so the component's header has to be
// included above. The registry belongs to the caller and is filled in place.
void register_menus_components(engine::ComponentRegistry& r) {
    r.add<MenuControl>();
    r.add<ExitGame>();
    r.add<LevelShell>();
    r.add<MenuShell>();
    r.add<Appdontsleep>();
    r.add<DeleteAllPrefs>();
    r.add<PanelSwitch>();
    r.add<SettingsPanel>();
}

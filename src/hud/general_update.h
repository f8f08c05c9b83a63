// A named place of a level (a town, a farm, the airfield, the open country):
// when the tornado enters its volume, the drop-down panel slides down with the
// place's message and rolls up again 6 s later; one place sends the player
// back to the menu, one warns the player to turn back. The volume removes
// itself 7 s after the tornado first enters it.
#pragma once

#include <string_view>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/registry.h"

class GeneralUpdate : public engine::Component {
  public:
    static constexpr std::string_view kType = "GeneralUpdate";
    // Which messages this volume shows, tested in this order. MainlevelC,
    // MainlevelD, level4A and level4B have no message: setting them does nothing.
    bool MainlevelA = false;
    bool MainlevelB = false;
    bool MainlevelC = false;
    bool MainlevelD = false;
    bool level1A = false;
    bool level1B = false;
    bool level2A = false;
    bool level2B = false;
    bool level3A = false;
    bool level3B = false;
    bool level4A = false;
    bool level4B = false;
    bool level12A = false;
    bool level12B = false;
    bool level12C = false;
    bool LevelReset = false;      // far from the towns: back to the menu 6 s later
    bool MIDDLEofnoware = false;  // the turn-back warning, shown while onoff1 is set
    bool Farm1 = false;
    bool Farm2 = false;
    bool Farm3 = false;
    bool Farm4 = false;
    bool Farm5 = false;
    bool Farm6 = false;
    bool onoff1 = false;  // the turn-back warning is armed; set before the first frame
    static void describe(engine::Fields<GeneralUpdate>& f);

    void on_start() override;
    void on_trigger_begin(engine::SceneObject& other) override;

    // Found by name before the first frame.
    engine::ObjectHandle GeneralText;  // "GenText", the panel's label
    engine::ObjectHandle
        GeneralPopDown;  // "GenralDropDown", the panel with its animation controller

  private:
    engine::Routine Minimize();       // rolls the panel up 6 s later
    engine::Routine MinimizeEnd();    // loads "MenuTA" 6 s later, the panel left down
    engine::Routine MinimizeReset();  // re-arms the warning 40 s later
    void show(const char* message);
};

// The panels and buttons of a level's HUD: the general drop-down panel that
// slides down shortly after the start and rolls up by itself or when closed,
// the help panel the player opens and closes, the lightning button that
// strikes from the sky, and the button that hides or shows the cloud shadows.
#pragma once

#include <string_view>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/refs.h"
#include "platform/registry.h"

class ShipFeatures : public engine::Component {
  public:
    static constexpr std::string_view kType = "ShipFeatures";
    engine::TemplateList projectile;  // lightning strikes to choose from
    float coolDown = 0;               // least seconds between two strikes
    float timer = 0;                  // seconds since the last strike, counted up each frame
    bool onoff = true;                // the cloud shadows are shown
    bool onoff2 = true;               // the help panel is closed
    static void describe(engine::Fields<ShipFeatures>& f);

    void on_start() override;
    void on_frame(float dt) override;

    // Buttons.
    void Lightning();
    void CornFields();  // the cloud-shadow button
    void HELP();
    void MinimizeGenral();  // the general panel's close button

    // Found by name.
    engine::ObjectHandle GeneralPopDown;  // "GenralDropDown"
    engine::ObjectHandle Helpme;          // "HELP2", the help panel, found when help is pressed
    engine::ObjectHandle Helpme2;         // "HELP", the help icon, switched off at the start
    engine::ObjectHandle ButtonX;         // "ButtonX", the general panel's close button
    engine::ObjectHandle SpawnPoint;      // "SunBeams": strikes come into being where it is then
    engine::ObjectHandle CloudShaddows;   // "CloudShaddows"

  private:
    engine::Routine Headsupdown();  // the general panel's own timeline
    engine::Routine OUTin();        // closes the help panel 14 s after it opened
    engine::Routine IconPop();      // shows the help icon after the panel is closed by hand

    bool off = true;  // the general panel is still to be rolled up by its timeline
};

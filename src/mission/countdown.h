// The mission controller on "COUNTDOWNcontrol": runs the level's clock and its
// time warnings, counts the HUD score up towards the tally, writes the HUD
// category lines, ticks the level's goals and closes the level when the goals
// are met, the countdown runs out or an untimed level runs past 15 minutes.
// It also owns the mission tally that every point source adds to.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/registry.h"

namespace mission {
struct LevelGoals;
}

class Countdown : public engine::Component {
  public:
    static constexpr std::string_view kType = "Countdown";
    // The scene object every level keeps its controller on; others find it by this name.
    static constexpr std::string_view kObject = "COUNTDOWNcontrol";

    // The mission tally: one copy for the whole run, kept across scene loads.
    static float fastesttime;
    static float Damagescore;
    static float House, Barn, Shed, fuelstation, Windturbine, SolarPanel, Bus, Truck, Car,
        StormChasers, PowerLine, Tracktor, AirPlane, Harvester, Sheep, Cows;
    // Damagescore and the sixteen counters back to 0 (not fastesttime), as a
    // controller does on its creation.
    static void reset_tally();
    // Everything, fastesttime included: a fresh program run (tests).
    static void reset_all();

    // Tick marks and HUD objects; the named ones are looked up on creation.
    engine::ObjectHandle Tick1house, Tick2barn, Tick3wind, Tick4solar, Tick7car, Tick9power,
        Tick15fuelstation, Tick16shed;
    engine::ObjectHandle GOALholder;
    engine::ObjectHandle timertext;
    engine::ObjectHandle fuelstationtext, Points, Housetext, Barntext, Windturbinetext,
        SolarPaneltext, Bustext, Trucktext, Cartext, StormChaserstext, PowerLinetext, Tracktortext,
        AirPlanetext, Harvestertext, Sheeptext, Cowstext, Shedtext, CountDownClocktext;
    bool L1 = false, L2 = false, L3 = false, L4 = false, L5 = false, L6 = false, L7 = false,
         L8 = false, L9 = false, L10 = false, L11 = false, L12 = false;
    bool Housetextbool = false, Barntextbool = false, fuelstationtextbool = false,
         Windturbinetextbool = false, SolarPaneltextbool = false, Bustextbool = false,
         Trucktextbool = false, Cartextbool = false, StormChaserstextbool = false,
         PowerLinetextbool = false, Tracktortextbool = false, AirPlanetextbool = false,
         Harvestertextbool = false, Sheeptextbool = false, Cowstextbool = false,
         Shedtextbool = false;
    bool CountDOWNtimer = false;
    bool Normaltimer = false;
    std::string HouseEnterCopy, fuelstationEnterCopy, BarnEnterCopy, WindTurbineEnterCopy,
        SolarEnterCopy, BusEnterCopy, CarEnterCopy, TruckEnterCopy, StormChaEnterCopy,
        PowerlineEnterCopy, TracktorEnterCopy, AirPlaneEnterCopy, HavesterEnterCopy, CowEnterCopy,
        SheepEnterCopy, CountEnterCopy, ShedEnterCopy;
    float SetTIMEtogo = 0;
    // Stage objects of the tornado, looked up on creation.
    engine::ObjectHandle F2, F3, F4, F5, SmallVortex, F4GM;
    std::string TornadowType = "EF2: ";
    float timeLeft = 0;           // the mission clock; the clock-cut trigger sets it to 2
    float LevelScoreCountup = 0;  // the score shown on the HUD
    engine::ObjectHandle popup, popupsmall;
    static void describe(engine::Fields<Countdown>& f);

    void on_create() override;
    void on_start() override;
    void on_step(float dt) override;
    void on_trigger_begin(engine::SceneObject& other) override;

    engine::Routine MissionDone();
    engine::Routine TimeUPforU();

  private:
    void run_countdown_warnings();
    void write_hud_lines();
    void check_goals();
    // Whether a level flag is set whose level has `rule` equal to `value`.
    bool in_level_where(bool mission::LevelGoals::*rule, bool value) const;
    void complete_mission(std::int32_t level);
    // Stage growth of the tornado: the last action of every step.
    void grow_stages();
    // The finish line of a timed run, heard through trigger contacts.
    void finish_trigger(engine::SceneObject& other);

    engine::ObjectHandle anim;  // the score display, whose animation controller plays
    bool F333 = true, F444 = false, F555 = false, SV = true;  // stage latches
    bool END = true;                                          // goals still being tested
    float Timer = 0;                                          // time since the last score step
    bool TimerFreez = false;                                  // mission complete
    std::int32_t LEVNO = 0;                  // "Levelunlock" when the scene started
    bool displayW = true, displayW2 = true;  // time-warning latches
};

#include "mission/countdown.h"

#include "effects/fanrotate.h"


#include "mission/animation_states.h"
#include "mission/mission_text.h"
#include "mission/text_pop_up_big.h"
#include "mission/text_pop_up_small.h"
#include "platform/prefs.h"
#include "platform/scene_object.h"
#include "platform/ui/ui.h"

float Countdown::fastesttime = 0;
float Countdown::Damagescore = 0;
float Countdown::House = 0, Countdown::Barn = 0, Countdown::Shed = 0, Countdown::fuelstation = 0,
      Countdown::Windturbine = 0, Countdown::SolarPanel = 0, Countdown::Bus = 0,
      Countdown::Truck = 0, Countdown::Car = 0, Countdown::StormChasers = 0,
      Countdown::PowerLine = 0, Countdown::Tracktor = 0, Countdown::AirPlane = 0,
      Countdown::Harvester = 0, Countdown::Sheep = 0, Countdown::Cows = 0;

void Countdown::reset_tally() {
    Damagescore = 0;
    for (float* c :
         {&House, &Barn, &Shed, &fuelstation, &Windturbine, &SolarPanel, &Bus, &Truck, &Car,
          &StormChasers, &PowerLine, &Tracktor, &AirPlane, &Harvester, &Sheep, &Cows})
        *c = 0;
}

void Countdown::reset_all() {
    reset_tally();
    fastesttime = 0;
}

void Countdown::describe(engine::Fields<Countdown>& f) {
    using C = Countdown;
    f.field("Tick1house", &C::Tick1house)
        .field("Tick2barn", &C::Tick2barn)
        .field("Tick3wind", &C::Tick3wind)
        .field("Tick4solar", &C::Tick4solar)
        .field("Tick7car", &C::Tick7car)
        .field("Tick9power", &C::Tick9power)
        .field("Tick15fuelstation", &C::Tick15fuelstation)
        .field("Tick16shed", &C::Tick16shed)
        .field("GOALholder", &C::GOALholder)
        .field("timertext", &C::timertext)
        .field("fuelstationtext", &C::fuelstationtext)
        .field("Points", &C::Points)
        .field("Housetext", &C::Housetext)
        .field("Barntext", &C::Barntext)
        .field("Windturbinetext", &C::Windturbinetext)
        .field("SolarPaneltext", &C::SolarPaneltext)
        .field("Bustext", &C::Bustext)
        .field("Trucktext", &C::Trucktext)
        .field("Cartext", &C::Cartext)
        .field("StormChaserstext", &C::StormChaserstext)
        .field("PowerLinetext", &C::PowerLinetext)
        .field("Tracktortext", &C::Tracktortext)
        .field("AirPlanetext", &C::AirPlanetext)
        .field("Harvestertext", &C::Harvestertext)
        .field("Sheeptext", &C::Sheeptext)
        .field("Cowstext", &C::Cowstext)
        .field("Shedtext", &C::Shedtext)
        .field("CountDownClocktext", &C::CountDownClocktext)
        .field("L1", &C::L1)
        .field("L2", &C::L2)
        .field("L3", &C::L3)
        .field("L4", &C::L4)
        .field("L5", &C::L5)
        .field("L6", &C::L6)
        .field("L7", &C::L7)
        .field("L8", &C::L8)
        .field("L9", &C::L9)
        .field("L10", &C::L10)
        .field("L11", &C::L11)
        .field("L12", &C::L12)
        .field("Housetextbool", &C::Housetextbool)
        .field("Barntextbool", &C::Barntextbool)
        .field("fuelstationtextbool", &C::fuelstationtextbool)
        .field("Windturbinetextbool", &C::Windturbinetextbool)
        .field("SolarPaneltextbool", &C::SolarPaneltextbool)
        .field("Bustextbool", &C::Bustextbool)
        .field("Trucktextbool", &C::Trucktextbool)
        .field("Cartextbool", &C::Cartextbool)
        .field("StormChaserstextbool", &C::StormChaserstextbool)
        .field("PowerLinetextbool", &C::PowerLinetextbool)
        .field("Tracktortextbool", &C::Tracktortextbool)
        .field("AirPlanetextbool", &C::AirPlanetextbool)
        .field("Harvestertextbool", &C::Harvestertextbool)
        .field("Sheeptextbool", &C::Sheeptextbool)
        .field("Cowstextbool", &C::Cowstextbool)
        .field("Shedtextbool", &C::Shedtextbool)
        .field("CountDOWNtimer", &C::CountDOWNtimer)
        .field("Normaltimer", &C::Normaltimer)
        .field("HouseEnterCopy", &C::HouseEnterCopy)
        .field("fuelstationEnterCopy", &C::fuelstationEnterCopy)
        .field("BarnEnterCopy", &C::BarnEnterCopy)
        .field("WindTurbineEnterCopy", &C::WindTurbineEnterCopy)
        .field("SolarEnterCopy", &C::SolarEnterCopy)
        .field("BusEnterCopy", &C::BusEnterCopy)
        .field("CarEnterCopy", &C::CarEnterCopy)
        .field("TruckEnterCopy", &C::TruckEnterCopy)
        .field("StormChaEnterCopy", &C::StormChaEnterCopy)
        .field("PowerlineEnterCopy", &C::PowerlineEnterCopy)
        .field("TracktorEnterCopy", &C::TracktorEnterCopy)
        .field("AirPlaneEnterCopy", &C::AirPlaneEnterCopy)
        .field("HavesterEnterCopy", &C::HavesterEnterCopy)
        .field("CowEnterCopy", &C::CowEnterCopy)
        .field("SheepEnterCopy", &C::SheepEnterCopy)
        .field("CountEnterCopy", &C::CountEnterCopy)
        .field("ShedEnterCopy", &C::ShedEnterCopy)
        .field("SetTIMEtogo", &C::SetTIMEtogo)
        .field("F2", &C::F2)
        .field("F3", &C::F3)
        .field("F4", &C::F4)
        .field("F5", &C::F5)
        .field("SmallVortex", &C::SmallVortex)
        .field("F4GM", &C::F4GM)
        .field("TornadowType", &C::TornadowType)
        .field("timeLeft", &C::timeLeft)
        .field("LevelScoreCountup", &C::LevelScoreCountup)
        .field("popup", &C::popup)
        .field("popupsmall", &C::popupsmall);
}

namespace {

engine::Label* label_of(const engine::ObjectHandle& h) {
    return h ? h->get_component<engine::Label>() : nullptr;
}

void set_text(const engine::ObjectHandle& h, std::string text) {
    if (auto* l = label_of(h)) l->set_text(std::move(text));
}

void set_colour(const engine::ObjectHandle& h, engine::Color c) {
    if (auto* l = label_of(h)) l->set_color(c);
}

}  // namespace

void Countdown::on_create() {
    reset_tally();

    Tick1house = find("TickAnimation1");
    Tick2barn = find("TickAnimation2");
    Tick3wind = find("TickAnimation3");
    Tick4solar = find("TickAnimation4");
    Tick7car = find("TickAnimation5");
    Tick9power = find("TickAnimation6");
    Tick15fuelstation = find("TickAnimation7");
    Tick16shed = find("TickAnimation8");
    GOALholder = find("GOALholder");
    timertext = find("Timer");
    fuelstationtext = find("FuelText");
    Points = find("SCORE");
    Housetext = find("HouseText");
    Barntext = find("BarnText");
    Windturbinetext = find("Windtext");
    SolarPaneltext = find("solarText");
    Cartext = find("CarText");
    PowerLinetext = find("powerText");
    Shedtext = find("siloText");
    CountDownClocktext = find("CountdownText");
    F2 = find("F2");
    F3 = find("F3");
    F4 = find("F4");
    F5 = find("F5");
    SmallVortex = find("Small Vortex");
    F4GM = find("ParticalsGroundmarksF4");
    popup = find("DesplayTextBIG");
    popupsmall = find("DesplayTextSMALL");

    for (const auto* tick : {&Tick1house, &Tick2barn, &Tick3wind, &Tick4solar, &Tick7car,
                             &Tick9power, &Tick15fuelstation, &Tick16shed})
        set_active(*tick, false);
    for (const auto* stage : {&F3, &F4, &F5, &SmallVortex, &F4GM}) set_active(*stage, false);

    TornadowType = "EF2: ";
    LEVNO = prefs().get_int("Levelunlock");
    anim = Points;
    if (CountDOWNtimer) timeLeft = SetTIMEtogo;
}

// Points given before this (by a point source whose first frame came first)
// are wiped; their category counts stay.
void Countdown::on_start() {
    Damagescore = 0;
}

void Countdown::on_step(float dt) {
    Timer += dt;

    // A counting-up clock keeps running after the mission is complete.
    if (!L12 && Normaltimer) {
        timeLeft += dt;
        set_text(timertext, mission::clock_text(timeLeft));
    }

    if (!TimerFreez) {
        if (CountDOWNtimer) {
            timeLeft -= dt;
            run_countdown_warnings();
        }
        set_text(timertext, mission::clock_text(timeLeft));

        if (Timer > 0.12f && LevelScoreCountup < Damagescore) {
            LevelScoreCountup += 1;
            if (anim)
                if (auto* a = anim->get_component<engine::Animator>()) {
                    a->play(mission::kScoreBump);
                    a->play(mission::kScoreFlash);
                }
            Timer = 0;
        }
    }

    set_text(Points, TornadowType + mission::number_text(LevelScoreCountup));
    if (CountDOWNtimer)
        set_text(CountDownClocktext, mission::clock_text(timeLeft) + CountEnterCopy);
    write_hud_lines();
    if (END) check_goals();
    if (timeLeft > 900) load_scene("Menu");  // an untimed level ends after 15 minutes
    grow_stages();
}

void Countdown::run_countdown_warnings() {
    const float t = timeLeft;
    // Each window is tested with its bounds included; a step long enough to
    // jump a whole window skips its action.
    if (t >= 28 && t <= 30) {
        if (displayW) {
            if (auto* p = popupsmall ? popupsmall->get_component<TextPopUpSmall>() : nullptr)
                p->timeislow();
            displayW = false;
        }
        set_colour(timertext, engine::Color::from_bytes(255, 150, 0, 202));
    }
    if (t >= 18 && t <= 19) set_colour(timertext, engine::Color::from_bytes(255, 0, 0, 202));
    if (t >= 8 && t <= 11 && displayW2) {
        if (auto* p = popupsmall ? popupsmall->get_component<TextPopUpSmall>() : nullptr)
            p->timeisverylow();
        displayW = true;  // re-armed for the time-up message
        displayW2 = false;
    }
    if (t >= 0 && t <= 2 && displayW) {
        if (auto* p = popupsmall ? popupsmall->get_component<TextPopUpSmall>() : nullptr)
            p->timeUp();
        displayW = false;
    }
    // Not latched: a new one every step below 0; the first to finish leaves.
    if (t < 0) TimeUPforU();
}

void Countdown::write_hud_lines() {
    const struct {
        bool show;
        const engine::ObjectHandle& label;
        float count;
        const std::string& suffix;
    } lines[] = {
        {fuelstationtextbool, fuelstationtext, fuelstation, fuelstationEnterCopy},
        {Housetextbool, Housetext, House, HouseEnterCopy},
        {Barntextbool, Barntext, Barn, BarnEnterCopy},
        {Windturbinetextbool, Windturbinetext, Windturbine, WindTurbineEnterCopy},
        {SolarPaneltextbool, SolarPaneltext, SolarPanel, SolarEnterCopy},
        {Bustextbool, Bustext, Bus, BusEnterCopy},
        {Trucktextbool, Trucktext, Truck, TruckEnterCopy},
        {Cartextbool, Cartext, Car, CarEnterCopy},
        {StormChaserstextbool, StormChaserstext, StormChasers, StormChaEnterCopy},
        {PowerLinetextbool, PowerLinetext, PowerLine, PowerlineEnterCopy},
        {Tracktortextbool, Tracktortext, Tracktor, TracktorEnterCopy},
        {AirPlanetextbool, AirPlanetext, AirPlane, AirPlaneEnterCopy},
        {Harvestertextbool, Harvestertext, Harvester, HavesterEnterCopy},
        {Sheeptextbool, Sheeptext, Sheep, SheepEnterCopy},
        {Cowstextbool, Cowstext, Cows, CowEnterCopy},
        {Shedtextbool, Shedtext, Shed, ShedEnterCopy},
    };
    for (const auto& line : lines)
        if (line.show) set_text(line.label, mission::number_text(line.count) + line.suffix);
}

namespace {

struct Goal {
    const float* counter;
    float value;
    engine::ObjectHandle Countdown::*tick;
};

struct LevelGoals {
    bool Countdown::*flag;
    std::int32_t level;
    std::initializer_list<Goal> goals;
};

using C = Countdown;
const LevelGoals kLevels[] = {
    {&C::L1, 1, {{&C::House, 3, &C::Tick1house}, {&C::Shed, 2, &C::Tick16shed}}},
    {&C::L2, 2, {{&C::House, 5, &C::Tick1house}, {&C::Shed, 4, &C::Tick16shed}}},
    {&C::L3, 3, {{&C::House, 6, &C::Tick1house}, {&C::Car, 4, &C::Tick7car}}},
    {&C::L4,
     4,
     {{&C::House, 6, &C::Tick1house},
      {&C::Car, 6, &C::Tick7car},
      {&C::Windturbine, 6, &C::Tick3wind}}},
    {&C::L5,
     5,
     {{&C::House, 6, &C::Tick1house},
      {&C::Shed, 6, &C::Tick16shed},
      {&C::SolarPanel, 20, &C::Tick4solar}}},
    {&C::L6,
     6,
     {{&C::Windturbine, 6, &C::Tick3wind},
      {&C::PowerLine, 6, &C::Tick9power},
      {&C::Car, 3, &C::Tick7car},
      {&C::SolarPanel, 20, &C::Tick4solar}}},
    {&C::L7,
     7,
     {{&C::Windturbine, 8, &C::Tick3wind},
      {&C::PowerLine, 8, &C::Tick9power},
      {&C::Barn, 3, &C::Tick2barn}}},
    {&C::L8, 8, {{&C::Windturbine, 8, &C::Tick3wind}, {&C::PowerLine, 3, &C::Tick9power}}},
    {&C::L9,
     9,
     {{&C::Shed, 6, &C::Tick16shed},
      {&C::SolarPanel, 20, &C::Tick4solar},
      {&C::Windturbine, 6, &C::Tick3wind},
      {&C::PowerLine, 6, &C::Tick9power},
      {&C::House, 6, &C::Tick1house}}},
    {&C::L10, 10, {{&C::PowerLine, 10, &C::Tick9power}, {&C::SolarPanel, 10, &C::Tick4solar}}},
    {&C::L11,
     11,
     {{&C::Shed, 8, &C::Tick16shed},
      {&C::fuelstation, 3, &C::Tick15fuelstation},
      {&C::Windturbine, 8, &C::Tick3wind},
      {&C::Barn, 16, &C::Tick2barn},
      {&C::House, 12, &C::Tick1house}}},
};

}  // namespace

void Countdown::check_goals() {
    // Level 12 has no goals and cannot be completed; its goal panel stays hidden.
    if (L12) set_active(GOALholder, false);
    for (const LevelGoals& lv : kLevels) {
        if (!(this->*lv.flag)) continue;
        bool all = true;
        for (const Goal& g : lv.goals) {
            if (*g.counter >= g.value)
                set_active(this->*g.tick, true);  // never switched off again
            else
                all = false;
        }
        if (all) complete_mission(lv.level);
        return;  // exactly one level flag is set
    }
}

void Countdown::complete_mission(std::int32_t level) {
    if (LEVNO < level) prefs().set_int("Levelunlock", level);  // a replay never lowers it
    TimerFreez = true;
    MissionDone();  // clears END at once, so this happens once
}

engine::Routine Countdown::MissionDone() {
    END = false;
    if (auto* p = popupsmall ? popupsmall->get_component<TextPopUpSmall>() : nullptr)
        p->MISSIONcomplete();
    log("Mission DONE");
    co_await engine::wait_seconds(7.5);
    co_await engine::wait_seconds(0.5);
    load_scene("MenuTA");
    log("GO TO MENU");
}

engine::Routine Countdown::TimeUPforU() {
    co_await engine::wait_seconds(0.5);
    load_scene("MenuTA");
}

void Countdown::on_trigger_begin(engine::SceneObject& other) {
    finish_trigger(other);
}

namespace {

// The retiring funnel of the stage before: its spin-and-drift takes it away.
void retire_funnel(const engine::ObjectHandle& stage) {
    if (engine::SceneObject* o = stage.get())
        if (auto* spin = o->get_component<Fanrotate>()) spin->set_enabled(true);
}

TextPopUpBig* big_popup(const engine::ObjectHandle& popup) {
    engine::SceneObject* o = popup.get();
    return o ? o->get_component<TextPopUpBig>() : nullptr;
}

}  // namespace

// The tornado grows as the score passes 240, 600 and 1000, and gains its side
// vortex past 400. Each step arms the next, so one big jump in the score runs
// several steps in one pass; only the first announcement shows, since the big
// pop-up ignores texts while one is running.
void Countdown::grow_stages() {
    if (F333 && Damagescore > 240) {
        TornadowType = "EF3: ";
        if (auto* p = big_popup(popup)) p->EF3();
        retire_funnel(F2);
        set_active(F3, true);
        F333 = false;
        F444 = true;
    }
    if (SV && Damagescore > 400) {
        set_active(SmallVortex, true);
        SV = false;
    }
    if (F444 && Damagescore > 600) {
        TornadowType = "EF4: ";
        if (auto* p = big_popup(popup)) p->EF4();
        retire_funnel(F3);
        set_active(F4, true);
        F444 = false;
        F555 = true;
    }
    if (F555 && Damagescore > 1000) {
        TornadowType = "EF5: ";
        if (auto* p = big_popup(popup)) p->EF5();
        retire_funnel(F4);
        set_active(F5, true);
        set_active(F4GM, true);
        F555 = false;
    }
}

// The finish line of a timed run: the clock is stored as the run's time and
// the results screen opens. Nothing guards a second contact before the scene
// changes; it simply stores the time again.
void Countdown::finish_trigger(engine::SceneObject& other) {
    if (!other.has_tag("timer")) return;
    prefs().set_float("Fastesttime", timeLeft);
    fastesttime = prefs().get_float("Fastesttime");
    load_scene("ScoreScreen");
}

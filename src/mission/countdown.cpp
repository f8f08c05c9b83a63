/*
 * Runs a level from its creation to the scene load that ends it. on_create clears the shared
 * tally, finds the HUD and stage objects and hides the ticks and later stages. on_step then moves
 * the clock, lets the shown score climb towards Damagescore, writes the HUD, tests the goals and
 * grows the tornado, in that order. Point sources add to the static counters; the category and
 * goal tables connect those counters to texts, ticks and targets through pointers, so the code
 * here loops over tables instead of naming categories. Latches such as END, F333 and displayW keep
 * one-time actions from repeating on every step.
 */
#include "mission/countdown.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "effects/fanrotate.h"
#include "hud/hud_sounds.h"
#include "mission/animation_states.h"
#include "mission/level_goals.h"
#include "mission/mission_text.h"
#include "mission/tally_categories.h"
#include "mission/text_pop_up_big.h"
#include "mission/text_pop_up_small.h"
#include "platform/engine.h"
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
    // Clears through the table's pointers, so a counter that no category points at would keep its
    // value from one level to the next.
    for (const mission::TallyCategory& c : mission::tally_categories()) *c.counter = 0;
}

void Countdown::reset_all() {
    reset_tally();
    fastesttime = 0;
}

namespace {

using C = Countdown;

// Objects the controller finds by name on creation, besides the HUD lines and
// tick marks of the tally categories; every level holds them.
const std::pair<engine::ObjectHandle Countdown::*, std::string_view> kFound[] = {
    {&C::GOALholder, "GOALholder"},
    {&C::timertext, "Timer"},
    {&C::Points, "SCORE"},
    {&C::CountDownClocktext, "CountdownText"},
    {&C::F2, "F2"},
    {&C::F3, "F3"},
    {&C::F4, "F4"},
    {&C::F5, "F5"},
    {&C::SmallVortex, "Small Vortex"},
    {&C::F4GM, "ParticalsGroundmarksF4"},
    {&C::popup, "DesplayTextBIG"},
    {&C::popupsmall, "DesplayTextSMALL"},
};

}  // namespace

void Countdown::describe(engine::Fields<Countdown>& f) {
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
        .field("popupsmall", &C::popupsmall)
        .tests_tag("timer");
    std::vector<std::string> ticks;
    for (const mission::TallyCategory& c : mission::tally_categories())
        if (c.tick) ticks.emplace_back(c.tick_name);
    // Sorting declares the tick lookups in name order, whatever order the category table has.
    std::sort(ticks.begin(), ticks.end());
    for (std::string& t : ticks) f.looks_up(std::move(t), engine::Need::EveryLevel);
    for (const auto& [member, name] : kFound)
        f.looks_up(std::string(name), engine::Need::EveryLevel);
    // Tied to the category's shown flag, unlike the ticks, which are declared for every level
    // whether or not it has such a goal.
    for (const mission::TallyCategory* c : mission::hud_line_order())
        if (!c->line_name.empty()) f.looks_up_when(c->shown, std::string(c->line_name));
}

namespace {

// Null for an empty handle as well as for an object without a Label; the two setters below then do
// nothing, so the HUD code needs no checks of its own.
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
    // Without this, the counts left by the previous level could meet this level's goals at once.
    reset_tally();

    for (const mission::TallyCategory& c : mission::tally_categories()) {
        // The table holds member pointers, so this->* reaches the handle on this controller. A
        // category without a tick or without a line name leaves its handle as it was.
        if (c.tick) this->*c.tick = find(c.tick_name);
        if (!c.line_name.empty()) this->*c.line = find(c.line_name);
    }
    for (const auto& [member, name] : kFound) this->*member = find(name);

    // Has to follow the lookups, which fill these handles. A visible tick means a met goal, so a
    // level starts with none showing.
    for (const mission::TallyCategory& c : mission::tally_categories())
        if (c.tick) set_active(this->*c.tick, false);
    // F2 is left out because it is the stage a level opens with, matching the EF2 text set below.
    for (const auto* stage : {&F3, &F4, &F5, &SmallVortex, &F4GM}) set_active(*stage, false);

    TornadowType = "EF2: ";
    LEVNO = prefs().get_int("Levelunlock");
    // Copied after the lookups; earlier, Points would not yet refer to the object found by name.
    anim = Points;
    // Only a countdown starts from SetTIMEtogo; another level keeps the timeLeft its scene gave
    // it, 0 by default.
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
    if (Normaltimer && !in_level_where(&mission::LevelGoals::count_up_clock, false)) {
        timeLeft += dt;
        set_text(timertext, mission::clock_text(timeLeft));
    }

    // Completion stops the countdown and the climbing score, while the HUD texts further down are
    // still written.
    if (!TimerFreez) {
        if (CountDOWNtimer) {
            timeLeft -= dt;
            run_countdown_warnings();
        }
        set_text(timertext, mission::clock_text(timeLeft));

        // The shown score gains one point per step at most, and no sooner than 0.12 s after the
        // last gain, so 100 points take roughly 12 seconds or more. Timer restarts only on a gain,
        // so after a quiet spell the first new point shows at once. A fractional tally ends
        // rounded up: 10.5 is shown as 11.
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

    // Written on every step, so a new prefix shows even while the number stands still. grow_stages
    // runs last, so its change of TornadowType appears here one step later.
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
        // The latch lets the message through once, although the window lasts for many steps. The
        // colour is simply set again each time, which changes nothing.
        if (displayW) {
            if (auto* p = popupsmall ? popupsmall->get_component<TextPopUpSmall>() : nullptr)
                p->timeislow();
            displayW = false;
        }
        set_colour(timertext, engine::Color::from_bytes(255, 150, 0, 202));
    }
    // Nothing sets the colour back, so the first colour lasts from 28 down to 19 and this one from
    // then to the end.
    if (t >= 18 && t <= 19) set_colour(timertext, engine::Color::from_bytes(255, 0, 0, 202));
    if (t >= 8 && t <= 11 && displayW2) {
        if (auto* p = popupsmall ? popupsmall->get_component<TextPopUpSmall>() : nullptr)
            p->timeisverylow();
        displayW = true;  // re-armed for the time-up message
        displayW2 = false;
    }
    // Relies on the latch being set again in the window from 8 to 11. In a 60-second countdown
    // displayW turns false at 30, true near 11 and false again at 2, so each message comes once.
    if (t >= 0 && t <= 2 && displayW) {
        if (auto* p = popupsmall ? popupsmall->get_component<TextPopUpSmall>() : nullptr)
            p->timeUp();
        displayW = false;
    }
    // Not latched: a new one every step below 0; the first to finish leaves.
    if (t < 0) TimeUPforU();
}

void Countdown::write_hud_lines() {
    // The order matters where two shown categories write to the same text object: the later one
    // stays.
    for (const mission::TallyCategory* c : mission::hud_line_order())
        if (this->*c->shown)
            set_text(this->*c->line, mission::number_text(*c->counter) + this->*c->suffix);
}

// False can mean two things: the current level has the other value, or no level flag is set at
// all. Callers pick `value` so that the missing flag falls on the side they want.
bool Countdown::in_level_where(bool mission::LevelGoals::*rule, bool value) const {
    for (const mission::LevelGoals& lv : mission::level_goals())
        if (this->*lv.flag && lv.*rule == value) return true;
    return false;
}

void Countdown::check_goals() {
    // Level 12 has no goals and cannot be completed; its goal panel stays hidden.
    if (in_level_where(&mission::LevelGoals::goal_panel, false)) set_active(GOALholder, false);
    for (const mission::LevelGoals& lv : mission::level_goals()) {
        if (!(this->*lv.flag)) continue;
        // Stays true for an empty goal list, which is why the emptiness is tested below; otherwise
        // a level without goals would complete on its first check.
        bool all = true;
        for (const mission::Goal& g : lv.goals) {
            // The goals look at the category counts, not at the score, and a count that overshoots
            // its target still meets it.
            if (*g.category->counter >= g.value) {
                if (g.category->tick) {
                    const engine::ObjectHandle& tick = this->*g.category->tick;
                    // Has to come before the activation: the tick is inactive only the first time
                    // its goal is found met, so the sound plays once while the goal stays met on
                    // later steps.
                    if (tick.get() && !tick.get()->active_self())
                        engine().audio().play_hud(hud_sounds::kGoalTick, 1.0f);
                    set_active(tick, true);  // never switched off again
                }
            } else {
                // No early exit here, so the goals after an unmet one still get their ticks.
                all = false;
            }
        }
        if (all && !lv.goals.empty()) complete_mission(lv.number);
        return;  // exactly one level flag is set
    }
}

void Countdown::complete_mission(std::int32_t level) {
    if (LEVNO < level) prefs().set_int("Levelunlock", level);  // a replay never lowers it
    // Stops the countdown before MissionDone waits; a clock still running could drop below 0
    // during that wait and start TimeUPforU as well.
    TimerFreez = true;
    MissionDone();  // clears END at once, so this happens once
}

engine::Routine Countdown::MissionDone() {
    // Must happen before the first wait, since on_step would otherwise call check_goals again and
    // start another routine on each step.
    END = false;
    if (auto* p = popupsmall ? popupsmall->get_component<TextPopUpSmall>() : nullptr)
        p->MISSIONcomplete();
    log("Mission DONE");
    // The two waits add up to 8 seconds before the menu loads. Steps go on meanwhile, so the HUD
    // lines and the growth of the tornado keep following the tally.
    co_await engine::wait_seconds(7.5);
    co_await engine::wait_seconds(0.5);
    load_scene("MenuTA");
    log("GO TO MENU");
}

// END stays set during the half second, so goals met in that time still count and can raise
// "Levelunlock".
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
    // The funnel is not deactivated here; it stays active beside its successor while the component
    // moves it. Without a Fanrotate nothing happens to it.
    if (engine::SceneObject* o = stage.get())
        if (auto* spin = o->get_component<Fanrotate>()) spin->set_enabled(true);
}

// A null result only costs the announcement: grow_stages still switches the funnels and latches.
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
    // The comparison is strict, so exactly 240 does not trigger it. It uses Damagescore, not the
    // slower number on the HUD. A jump from 200 to 700 runs this block, the side vortex and EF4 in
    // one pass, leaving the prefix at EF4 and F555 armed.
    if (F333 && Damagescore > 240) {
        TornadowType = "EF3: ";
        if (auto* p = big_popup(popup)) p->EF3();
        retire_funnel(F2);
        set_active(F3, true);
        F333 = false;
        F444 = true;
    }
    // SV starts set and is not armed by another stage, so the side vortex depends on the score
    // alone.
    if (SV && Damagescore > 400) {
        set_active(SmallVortex, true);
        SV = false;
    }
    // Placed after the block that arms F444; the other way round, a large jump would need one step
    // for each stage.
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
        // F4GM comes on together with F5, not with F4.
        set_active(F4GM, true);
        F555 = false;
    }
}

// The finish line of a timed run: the clock is stored as the run's time and
// the results screen opens. Nothing guards a second contact before the scene
// changes; it simply stores the time again.
void Countdown::finish_trigger(engine::SceneObject& other) {
    if (!other.has_tag("timer")) return;
    // TOPSCORE reads this key when it starts, so the time has to be stored before the scene is
    // loaded.
    prefs().set_float("Fastesttime", timeLeft);
    // Read back from the store, so the static holds the same value that the results screen will
    // get.
    fastesttime = prefs().get_float("Fastesttime");
    load_scene("ScoreScreen");
}

TORNADO_REGISTER_COMPONENT(Countdown);

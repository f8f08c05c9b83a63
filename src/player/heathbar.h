// The vitals of the player's unit (the jet): health, armour and fuel. Shots,
// shells, missiles and attack planes wear it down, health boxes mend it, fuel
// burns, damage shows in stages, a low-fuel alarm sounds, and when health runs
// out the unit becomes a falling wreck. The bars reach the HUD through the
// preference store.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/refs.h"
#include "platform/registry.h"

class Heathbar : public engine::Component {
  public:
    static constexpr std::string_view kType = "Heathbar";

    // The vitals: one copy for the whole game, shared by every Heathbar in a
    // scene (lint allows one per scene). Each Heathbar resets them before its
    // first frame; they outlive scenes.
    static std::int32_t curHealth;
    static std::int32_t curArmor;
    static std::int32_t curfuel;
    // Back to their values at program start (tests).
    static void reset_vitals();

    engine::TemplateList PlaneCrash;  // wrecks; one is copied when the unit is lost
    std::int32_t ExtraFuel = 0;       // from "extrafuel": while set, fuel does not drain
    engine::ClipList playsoundclip;   // one plays 4 s after the loss
    engine::ObjectHandle Bulletdam1, Bulletdam2, Bulletdam3, Bulletdam4, Bulletdam5;
    engine::ObjectHandle Fuelalarm;
    engine::ObjectHandle Cam1, Cam2, Cam3, Cam4;  // at the loss Cam1 comes on, the others go off
    engine::ObjectHandle CANvas1, CANvas2;        // switched off at the loss
    float timeUpdate = 8;                         // seconds to the next periodic update
    std::int32_t maxHealth = 100;
    std::int32_t maxArmor = 100;
    std::int32_t maxfuel = 120;
    std::int32_t damage = 0;           // "Bullet" and "Missile"
    std::int32_t ICBMdamage = 0;       // "ICBMsmall"
    std::int32_t ICBMdamagelarge = 0;  // "ICBMBig"
    std::int32_t damagegun = 0;        // "AAbullet"
    std::int32_t damageAAplane = 0;    // "AAPlane", straight off health
    bool onoff1 = true, onoff2 = true, onoff3 = true, onoff4 = true,
         onoff5 = true;                                                // damage states
    bool onoff6 = true;                                                // the loss has not happened
    bool onoff8 = true;                                                // the fuel alarm is off
    std::int32_t Healthboost = 10;                                     // a "Health" box
    float healthBarLength = 0, armorBarLength = 0, fuelBarLength = 0;  // 94 is a full bar

    static constexpr float kFullBar = 94;

    static void describe(engine::Fields<Heathbar>& f);

    void AdjustCurrentHealth(std::int32_t adj);
    void AdjustCurrentArmor(std::int32_t adj);
    void AdjustCurrentFuel(std::int32_t adj);

    void on_start() override;
    void on_frame(float dt) override;
    void on_trigger_begin(engine::SceneObject& other) override;

  private:
    void periodic_update();
    void armour_hit(std::int32_t d);
    void lose_unit();
    engine::Routine LossSound();
};

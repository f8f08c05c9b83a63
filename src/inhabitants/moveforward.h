// A person of a level: walks, runs or writhes along its own right axis, turns
// about now and then, falls under physics once it has settled, and dies in
// one of several ways when a damage zone reaches it.
#pragma once

#include <string_view>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/refs.h"
#include "platform/registry.h"
#include "platform/render/render_components.h"

class moveforward : public engine::Component {
  public:
    static constexpr std::string_view kType = "moveforward";
    bool Killchem = false;  // armed before the first frame: the painful death starts once
    bool walkingman = false;
    bool runningman = false;
    bool dieingman = false;                             // writhes, then dies the painful death
    engine::TemplateList Burn;                          // effects of total destruction
    engine::TemplateList Explode1;                      // effects of an aircraft hit
    engine::TemplateList Explode2iron;                  // effects of an iron-cannon hit
    engine::TemplateList Explode3acid;                  // effects of acid
    engine::TemplateList CemExplode;                    // effects of the painful (chemical) death
    engine::ComponentRef<engine::TrailRenderer> emit2;  // outlives the person after nuclear damage
    float timerss = 20;   // counts down; a collision turns the person only below 0
    float timerss2 = 20;  // counts down to the next periodic about-turn
    static void describe(engine::Fields<moveforward>& f);

    void on_start() override;
    void on_step(float dt) override;
    void on_collision_begin(engine::SceneObject& other) override;
    void on_trigger_begin(engine::SceneObject& other) override;

  private:
    engine::Routine Timer();   // the first 3 s: no fall, no contacts
    engine::Routine Timer2();  // nuclear damage: the person goes, its trail stays
    engine::Routine Timer3();  // touched "Ground": the person sinks away
    engine::Routine Painfilldeath();

    void turn_about();
    void play(const char* state);
    // One effect of `list` at the person's place; false when the list is empty.
    bool effect(const engine::TemplateList& list, engine::Quat rotation);
    void set_collider(bool on);

    // Latches, set before the first frame; rows 2 and 3 of the contacts share off2.
    bool off2 = false;               // "Nukedamage" and "Totaldestroy"
    bool off3 = false;               // "AAplane"
    bool off4 = false;               // "Ground"
    bool off5 = false;               // "IronCannon"
    bool off6 = false;               // "Acid"
    engine::ObjectHandle animator_;  // the object of the first animator found
};

// A ship's lifeboat in one of its three forms: hanging on the ship (gone when a
// released boat takes its place), falling (replaced by a sailing boat when it
// meets the sea) and sailing (pushed along, turning gently, its height locked
// after 10 s).
#pragma once

#include <string_view>

#include "platform/component.h"
#include "platform/physics/physics_components.h"
#include "platform/refs.h"
#include "platform/registry.h"

class lifeboat : public engine::Component {
  public:
    static constexpr std::string_view kType = "lifeboat";
    engine::TemplateList lifeboataway;  // sailing boats; one comes when a falling boat lands
    engine::ComponentRef<engine::RigidBody> Boat;  // the body the push acts on
    float Speed2 = 0;                              // push along the boat's own x axis, every step
    float TurnS = 0;                               // degrees per second, decaying towards 0
    bool lifeboatdeploy = false;                   // falling boat
    bool OnWater = false;                          // sailing boat
    bool LBoriginal = false;                       // hanging boat
    bool Neg = false;                              // a positive TurnS decays to 0
    bool Pos = false;                              // a negative TurnS decays to 0
    static void describe(engine::Fields<lifeboat>& f);

    void on_start() override;
    void on_step(float dt) override;
    void on_trigger_begin(engine::SceneObject& other) override;

  private:
    engine::Routine LightFilck();  // locks a sailing boat's height after 10 s

    bool onoff = true;  // a falling boat lands once
};

// Spins and drifts its own object without forces: retiring tornado funnels,
// wind-turbine rotors that spin up while the tornado's volumes touch them,
// sinking hulls, turbines, wrecks and objects turned by the camera-turn
// buttons. Fanrotate2 is the simpler variant used on a few hulls and turbines.
#pragma once

#include <string_view>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/math.h"
#include "platform/registry.h"

class Fanrotate : public engine::Component {
  public:
    static constexpr std::string_view kType = "Fanrotate";
    bool tank = false;
    bool tank2 = false;
    bool TornadoDEL = false;
    bool Dele25 = false;
    bool Dele35 = false;
    engine::ObjectHandle Force1;
    engine::ObjectHandle Force2;
    bool EF4 = false;
    bool Slow = false;
    bool Slow2 = false;
    bool TitanicBack = false;
    bool turbine = false;
    bool Windturbine = false;
    bool Building = false;
    float SinkSpeed1 = 0.2f;
    float turnspeed = 0;
    float turnspeedplus = 0;
    float BuildingTurn = 0;
    static void describe(engine::Fields<Fanrotate>& f);

    void on_start() override;
    void on_step(float dt) override;
    void on_trigger_stay(engine::SceneObject& other) override;
    void on_trigger_end(engine::SceneObject& other) override;

    // Camera-turn buttons; they act only on objects in tank mode.
    void TurnCamL();
    void TurnCamR();

  private:
    // Nothing in the game ever sets this axis, so Building mode turns about a
    // zero axis and leaves the object as it is; kept so, since levels carry
    // Building objects that are meant to stand still.
    engine::Vec3 randomDirection{0, 0, 0};
    bool DirectionSet = true;  // never read
};

class Fanrotate2 : public engine::Component {
  public:
    static constexpr std::string_view kType = "Fanrotate2";
    bool tank = false;
    bool TitanicBack = false;
    bool turbine = false;
    bool Building = false;
    float turnspeed = 0;
    float BuildingTurn = 0;
    float SinkSpeed1 = 0.0001f;
    static void describe(engine::Fields<Fanrotate2>& f);

    void on_step(float dt) override;

    void TurnCamL();
    void TurnCamR();

  private:
    engine::Vec3 randomDirection{0, 0, 0};  // zero, as in Fanrotate: Building turns nothing
};

// Two kinds of living things that are not people. A cow (COW) stands until the
// tornado's volume touches it, then faces the tornado's ground marks and backs
// away ever faster, calms when the tornado has left and soon stops reacting.
// A walker's foot (Robot) steps towards the same ground marks: one moving
// phase, then a rest twice as long, with a steady sideways drift.
#pragma once

#include <string_view>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/registry.h"

class Footmove : public engine::Component {
  public:
    static constexpr std::string_view kType = "Footmove";
    engine::ObjectHandle FootGopoint;  // "ParticalsGroundmarksF2", found before the first frame
    engine::ObjectHandle Ground;  // a cow finds "FarmLAND"; it reacts while that is tagged "Ground"
    float waitspeed = 0;          // seconds of one phase of a foot's step
    float wigglerate = 0;         // sideways drift of a foot: wigglerate * wiggleMagnitude
    float wiggleMagnitude = 0;
    float FootSpeed = 0;  // along the own forward axis; negative backs away
    bool COW = false;
    bool Robot = false;
    bool TEST = false;  // the tornado is touching the cow
    static void describe(engine::Fields<Footmove>& f);

    void on_start() override;
    void on_step(float dt) override;
    void on_trigger_begin(engine::SceneObject& other) override;
    void on_trigger_end(engine::SceneObject& other) override;

  private:
    engine::Routine Changeformat();  // a foot's step: move one phase, rest two
    engine::Routine CowEnergy();     // 10 s after a calming the cow stops reacting for good
    void calm();
    bool ground_is_farmland() const;

    engine::ObjectHandle myTarget;   // where a foot steps to
    engine::ObjectHandle myTarget2;  // what a fleeing cow faces; empty while calm
    bool Movefoot = true;            // a foot is in its moving phase
    bool onoff = true;               // a step or a calming may begin
    float rann = 0;                  // flight acceleration per step, drawn before the first frame
    float rann2 = 0.0005f;           // extra calming per step
};

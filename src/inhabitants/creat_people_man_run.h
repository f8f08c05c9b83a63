// On a building or a truck: releases running people when a bomb or a nuke
// strikes it, and when the object named "AAA" reaches it.
#pragma once

#include <string_view>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/refs.h"
#include "platform/registry.h"

class CreatPeopleManRun : public engine::Component {
  public:
    static constexpr std::string_view kType = "CreatPeopleManRun";
    bool building = false;              // people appear at the carrier itself
    bool truck = false;                 // people appear at SPAW
    engine::TemplateList People;        // released by "Bomb" and "Nuke"
    engine::ObjectHandle SPAW;          // a truck's release point
    engine::TemplateList RandomPeople;  // released by "AAA"
    static void describe(engine::Fields<CreatPeopleManRun>& f);

    void on_start() override;
    void on_trigger_begin(engine::SceneObject& other) override;

  private:
    engine::Routine Clear();  // re-arms both latches 18 s after a bomb or nuke release
    bool release(const engine::TemplateList& list, engine::Vec3 at);

    bool off2 = false;  // "Bomb" and "Nuke"
    bool off3 = false;  // "AAA"; only Clear re-arms it
};

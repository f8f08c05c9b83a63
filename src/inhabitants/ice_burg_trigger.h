// An iceberg: the first time a ship runs into it, it switches on a linked
// object (broken water, a splash, the ship's sinking).
#pragma once

#include <string_view>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/registry.h"

class IceBurgTrigger : public engine::Component {
  public:
    static constexpr std::string_view kType = "IceBurgTrigger";
    engine::ObjectHandle BrakeWater;  // switched on when a ship hits the iceberg
    static void describe(engine::Fields<IceBurgTrigger>& f);

    void on_trigger_begin(engine::SceneObject& other) override;

  private:
    bool onoff = true;  // each iceberg reacts once
};

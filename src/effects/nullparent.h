// Frees a body from its parent 3 s after it starts: gravity on, kinematic off,
// mass 1, its GetHeavy switched on, and detached where it stands in the world.
#pragma once

#include <string_view>

#include "platform/component.h"
#include "platform/registry.h"

class Nullparent : public engine::Component {
  public:
    static constexpr std::string_view kType = "Nullparent";

    void on_start() override;

  private:
    engine::Routine Perantnull();
};

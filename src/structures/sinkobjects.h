// Lets debris sink out of sight: after a while it stops resting on anything
// and falls through, then it is removed.
#pragma once

#include <string_view>

#include "platform/component.h"
#include "platform/registry.h"

class Sinkobjects : public engine::Component {
  public:
    static constexpr std::string_view kType = "Sinkobjects";

    void on_create() override;

  private:
    engine::Routine Quit();
};

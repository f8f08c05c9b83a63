// The back key in a level scene: straight back to the level select.
#pragma once

#include <string_view>

#include "platform/component.h"
#include "platform/registry.h"

class ExitGame : public engine::Component {
  public:
    static constexpr std::string_view kType = "ExitGame";

    // Looks at the back key in each physics step, so the load takes effect at
    // the end of that same step.
    void on_step(float dt) override;
};

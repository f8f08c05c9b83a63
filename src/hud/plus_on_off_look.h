// Marks an extra that is left out while the "PLUSSS" setting is off: the
// object removes itself at the start of a scene.
#pragma once

#include <string_view>

#include "platform/component.h"
#include "platform/registry.h"

class PlusOnOfflook : public engine::Component {
  public:
    static constexpr std::string_view kType = "PlusOnOfflook";
    static void describe(engine::Fields<PlusOnOfflook>& f);

    void on_start() override;
};

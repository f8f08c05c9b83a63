// An empty marker some HUD objects carry; it has no behaviour of its own.
#pragma once

#include <string_view>

#include "platform/component.h"
#include "platform/registry.h"

class BackCompEnable : public engine::Component {
  public:
    static constexpr std::string_view kType = "BackCompEnable";
    static void describe(engine::Fields<BackCompEnable>& f);
};

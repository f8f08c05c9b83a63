// A marker that level content puts on some effects; it does nothing by itself.
#pragma once

#include <string_view>

#include "platform/component.h"
#include "platform/registry.h"

class EmitStop : public engine::Component {
  public:
    static constexpr std::string_view kType = "EmitStop";
};

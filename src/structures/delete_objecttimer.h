// Clears debris and effects a fixed time after they come into being.
#pragma once

#include <string_view>

#include "platform/component.h"
#include "platform/registry.h"

class DeleteObjecttimer : public engine::Component {
  public:
    static constexpr std::string_view kType = "DeleteObjecttimer";
    float timerdel = 11;  // seconds until removal
    static void describe(engine::Fields<DeleteObjecttimer>& f);

    void on_start() override;
};

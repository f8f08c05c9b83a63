// A marker that person templates carry: whether the person is a civilian, and
// how keen it is to keep away. Nothing in the game reads it yet; it keeps the
// designers' notes on the template.
#pragma once

#include <string_view>

#include "platform/component.h"
#include "platform/registry.h"

class ThisBugDie : public engine::Component {
  public:
    static constexpr std::string_view kType = "ThisBugDie";
    bool Civilian = false;
    bool CivilianSingle = false;
    float Avoid = 1;
    static void describe(engine::Fields<ThisBugDie>& f);
};

// Keeps the screen awake for the rest of the run and opens the two web pages
// of the menu: the privacy policy and the maker's other games.
#pragma once

#include <string_view>

#include "platform/component.h"
#include "platform/registry.h"

class Appdontsleep : public engine::Component {
  public:
    static constexpr std::string_view kType = "Appdontsleep";

    static void describe(engine::Fields<Appdontsleep>& f);

    void on_start() override;

    void PrivacyPo();
    void MoreGames();
};

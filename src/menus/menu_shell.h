// The menu's shell: the back key quits the game, and the first four levels
// can be started from menu buttons.
#pragma once

#include <string_view>

#include "platform/component.h"
#include "platform/registry.h"

class MenuShell : public engine::Component {
  public:
    static constexpr std::string_view kType = "MenuShell";

    static void describe(engine::Fields<MenuShell>& f);

    void on_frame(float dt) override;

    void GameStartL1();
    void GameStartL2();
    void GameStartL3();
    void GameStartL4();
};

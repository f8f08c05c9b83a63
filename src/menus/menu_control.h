// The level-select menu: lights the buttons of the levels the player has
// opened, shows the tornado picture that fits the progress, and starts levels.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/component.h"
#include "platform/registry.h"

class MenuControl : public engine::Component {
  public:
    static constexpr std::string_view kType = "MenuControl";

    // Level buttons, named after the tornado stages: levels 1-4, 5-7, 8-10, 11-12.
    engine::ObjectHandle EF21, EF22, EF23, EF24;
    engine::ObjectHandle EF31, EF32, EF33;
    engine::ObjectHandle EF41, EF42, EF43;
    engine::ObjectHandle EF51, EF52;
    // Tornado pictures for early, middle and late progress.
    engine::ObjectHandle TOR2, TOR3, TOR4;
    // Highest completed level; read from the store before the first frame.
    std::int32_t Levelcount = 0;

    static void describe(engine::Fields<MenuControl>& f);

    void on_start() override;

    void Level1start();
    void Level2start();
    void Level3start();
    void Level4start();
    void Level5start();
    void Level6start();
    void Level7start();
    void Level8start();
    void Level9start();
    void Level10start();
    void Level11start();
    void Level12start();

  private:
    void light(const engine::ObjectHandle& button) const;
};

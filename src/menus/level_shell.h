// A level's shell: the back key leaves for the level select a moment later,
// and level content can send the player to the main menu with DoneSinking.
#pragma once

#include <string_view>

#include "platform/component.h"
#include "platform/registry.h"
#include "platform/routine.h"

class LevelShell : public engine::Component {
  public:
    static constexpr std::string_view kType = "LevelShell";

    static void describe(engine::Fields<LevelShell>& f);

    void on_frame(float dt) override;

    void DoneSinking();
    engine::Routine QuitS();
};

// The results screen's count-up: shows the time recorded at the finish line,
// counting up one whole second per step.
#pragma once

#include <string_view>

#include "platform/component.h"
#include "platform/registry.h"

class LevelScoreTotal : public engine::Component {
  public:
    static constexpr std::string_view kType = "LevelScoreTotal";
    float LevelScore = 0;
    float LevelScoreCountup = 0;
    static void describe(engine::Fields<LevelScoreTotal>& f);

    void on_start() override;
    void on_frame(float dt) override;

  private:
    float Timer = 0;
};

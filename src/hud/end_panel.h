// The end of a level, made plain: once a pop-up starts on the mission's end
// (a mission-complete text, or "Out of time"), a panel comes up over the
// middle of the screen with that text large, the score and the clock as they
// stand, and stays until the next scene loads. It only shows what the pop-ups
// and the HUD already say (the pop-up's own line is hidden meanwhile) and
// changes no timing: the scene ends when the mission controller ends it.
#pragma once

#include <string>
#include <string_view>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/refs.h"
#include "platform/registry.h"

class EndPanel : public engine::Component {
  public:
    static constexpr std::string_view kType = "EndPanel";
    // The pop-up labels whose texts announce the end (with a small pop-up's
    // second line, where its warnings go).
    engine::ObjectList Watch;
    engine::ObjectHandle Panel;      // switched on at the end
    engine::ObjectHandle Title;      // the label the end's text is written on, large
    engine::ObjectHandle Score;      // the label the score is written on
    engine::ObjectHandle ScoreFrom;  // the HUD's score label
    engine::ObjectHandle Time;       // the label the clock is written on
    engine::ObjectHandle TimeFrom;   // the HUD's clock label
    static void describe(engine::Fields<EndPanel>& f);

    void on_frame(float dt) override;

    bool shown() const { return shown_; }
    // Whether `text` is the start of one of the texts that announce the end.
    static bool announces_end(std::string_view text);

  private:
    bool shown_ = false;
    std::string title_;  // the longest of the end's text seen so far (the pop-ups type it out)
};

// The small HUD pop-up on "DesplayTextSMALL": the mission-complete text on its
// own label and the time warnings on a second label ("DesplayTextSMALL2").
// The two labels run independently; each drops a text asked for while busy.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/registry.h"

class TextPopUpSmall : public engine::Component {
  public:
    static constexpr std::string_view kType = "TextPopUpSmall";
    engine::ObjectHandle Distext1;  // its animation controller frames the own label
    engine::ObjectHandle Distext2;  // found by name before the first frame
    static void describe(engine::Fields<TextPopUpSmall>& f);

    void on_start() override;

    void EF3();
    void EF4();
    void EF5();
    void MISSIONcomplete();
    void timeislow();
    void timeisverylow();
    void timeUp();

    // `letterPause` is not used: the pauses per letter are fixed.
    engine::Routine Showtext(std::string message1, float delay, float letterPause);
    engine::Routine Showtextsmall(std::string message1, float delay, float letterPause);

  private:
    // Shows one of `texts` unless one is showing, with the HUD sound `clip`.
    void show_one_of(std::span<const std::string_view> texts, const char* clip);
    void warn_one_of(std::span<const std::string_view> texts, const char* clip);

    bool ShowText = true;   // own label idle
    bool ShowText2 = true;  // second label idle
    engine::ObjectHandle anim;
};

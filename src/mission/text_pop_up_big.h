// The big HUD pop-up on "DesplayTextBIG": announces the tornado's new stage
// (and can show a mission-complete text), typing it out letter by letter,
// holding it and fading it away. A text asked for while one runs is lost.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/registry.h"

class TextPopUpBig : public engine::Component {
  public:
    static constexpr std::string_view kType = "TextPopUpBig";
    engine::ObjectHandle Distext1;  // its animation controller frames the text
    static void describe(engine::Fields<TextPopUpBig>& f);

    void on_start() override;

    void EF3();
    void EF4();
    void EF5();
    void MISSIONcomplete();

    // `letterPause` is not used: the pause per letter is fixed.
    engine::Routine Showtext(std::string message1, float delay, float letterPause);

  private:
    // Shows one of `texts` unless one is showing, with the HUD sound `clip`.
    void show_one_of(std::span<const std::string_view> texts, const char* clip);

    bool ShowText = true;  // no text running
    engine::ObjectHandle anim;
};

// Switches up to four objects on one after another and a fifth off at the
// end: staged effects such as fires spreading through a wreck.
#pragma once

#include <string_view>

#include "platform/component.h"
#include "platform/registry.h"

class EnableTimer : public engine::Component {
  public:
    static constexpr std::string_view kType = "EnableTimer";
    engine::ObjectHandle enablesomething1;
    engine::ObjectHandle enablesomething2;
    engine::ObjectHandle enablesomething3;
    engine::ObjectHandle enablesomething4;
    engine::ObjectHandle Disableomething;  // on at first, off at the end
    float timerEN1 = 0;
    float timerEN2 = 0;
    float timerEN3 = 0;
    float timerEN4 = 0;
    static void describe(engine::Fields<EnableTimer>& f);

    void on_create() override;

  private:
    engine::Routine Timer();
};

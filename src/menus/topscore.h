// The results screen's record label: compares the finished run's time with
// the best time on record, keeps the lower one with its holder's name, and
// shows the record and this run on two lines.
#pragma once

#include <string>
#include <string_view>

#include "platform/component.h"
#include "platform/registry.h"

class TOPSCORE : public engine::Component {
  public:
    static constexpr std::string_view kType = "TOPSCORE";
    static void describe(engine::Fields<TOPSCORE>& f);

    void on_start() override;

  private:
    float score = 0;            // this run: "Fastesttime" + 1
    float highScore = 0;        // the record after the comparison
    std::string space = "  :";  // between a name and a time
};

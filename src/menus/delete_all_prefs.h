// Resets all progress: while its object is active it empties the whole
// preference store every frame (unlocked levels, record, names, play counters,
// the extras setting). The menu keeps it on the confirmed reset panel only.
#pragma once

#include <string>
#include <string_view>

#include "platform/component.h"
#include "platform/registry.h"

class DeleteAllPrefs : public engine::Component {
  public:
    static constexpr std::string_view kType = "DeleteAllPrefs";

    std::string Attention;  // a note for the designer; the code never reads it

    static void describe(engine::Fields<DeleteAllPrefs>& f);

    void on_frame(float dt) override;
};

// The help panel's text, naming the keys as the player has bound them: in
// `Text`, "{forward}", "{back}", "{left}", "{right}" and "{pause}" become the
// bound keys' names when the label's object first comes on (rebinding
// happens in the pause menu, so the next scene shows it).
#pragma once

#include <string>
#include <string_view>

#include "platform/component.h"
#include "platform/registry.h"
#include "platform/settings.h"

class KeyHelp : public engine::Component {
  public:
    static constexpr std::string_view kType = "KeyHelp";
    std::string Text;
    static void describe(engine::Fields<KeyHelp>& f);

    // `text` with the key names of `keys` put in.
    static std::string fill(const std::string& text, const engine::KeyBindings& keys);
    void on_start() override;
};

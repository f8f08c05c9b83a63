// How the mission HUD writes numbers and types messages: the score and the
// category counts as a designer expects to read them, the mission clock in
// its two-digit form, and messages split into whole characters.
#pragma once

#include <string>
#include <vector>

namespace mission {

// Whole values without decimals ("35"), others in their shortest exact form ("1.5").
std::string number_text(float value);

// The clock: rounded half away from zero, padded to two digits ("07", "123",
// "-03"); a value that rounds to zero shows "00" without a sign.
std::string clock_text(float seconds);

// The message cut into whole characters, each one complete UTF-8 sequence, so
// a message typed out letter by letter never shows a broken character. A byte
// that starts no valid sequence becomes U+FFFD.
std::vector<std::string> characters_of(const std::string& utf8);

}  // namespace mission

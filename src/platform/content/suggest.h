// "Did you mean": the nearest of the names content may use to a name it got
// wrong, for the loader's messages about unknown types, fields and templates.
#pragma once

#include <string>
#include <vector>

namespace engine {

// " (did you mean \"Label\"?)" for the candidate closest to `word` in edits
// (case ignored), when it is close enough to be a slip of the keys; else "".
std::string did_you_mean(const std::string& word, const std::vector<std::string>& candidates);

}  // namespace engine

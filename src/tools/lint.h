// Content checks: every scene and template compiles, and each level holds what
// the game's code expects of it.
#pragma once

#include <string>
#include <vector>

namespace tools {

std::vector<std::string> lint_content(const std::string& content_dir);

}  // namespace tools

// Content checks: every scene and template compiles, and each level holds what
// the game's code expects of it.
#pragma once

#include <string>
#include <vector>

#include "platform/content/compiled.h"

namespace tools {

// All problems of the content in `content_dir`, each "FILE:JSON-POINTER: what".
std::vector<std::string> lint_content(const std::string& content_dir);

// The level checks of one compiled scene named LEVELn (n = `level`): the
// objects the game looks up by name, the five bonus sets, and enough scoring
// breakables for each goal. Appends to `out`.
void lint_level(const engine::SceneDef& scene, int level, std::vector<std::string>& out);

}  // namespace tools

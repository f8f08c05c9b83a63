// Content checks: every scene and template compiles, and the rules under
// tools/lint/ (one per file) find what the game's code expects of content:
// the objects it looks up by name, the level flags, enough scoring breakables
// for each goal.
#pragma once

#include <string>
#include <vector>

#include "platform/content/compiled.h"
#include "platform/registry.h"

namespace engine {
class Host;
}

namespace tools {

// All problems of the content in `content_dir`, each "FILE:JSON-POINTER: what",
// sorted, with the component types of `registry` (the game's when not given);
// FILE names the folder as `shown` ("content/scenes/LEVEL1.json").
std::vector<std::string> lint_content(const std::string& content_dir);
// `host` reads the content (null: the standard library's; a packed file's
// host reads the pack).
std::vector<std::string> lint_content(const std::string& content_dir,
                                      const engine::ComponentRegistry& registry,
                                      const std::string& shown = "content",
                                      const std::vector<std::string>& overlays = {},
                                      const engine::Host* host = nullptr);
// With folders whose scenes/ and templates/ are checked with the content's (as
// `--overlay` adds them to a game): their scenes replace shipped ones of the same name.
std::vector<std::string> lint_content(const std::string& content_dir,
                                      const std::vector<std::string>& overlays);

// The problems the scene rules find in one compiled scene (the level editor
// runs them on the scene as it is being edited), sorted.
std::vector<std::string> lint_scene(const engine::SceneDef& scene,
                                    const engine::ComponentRegistry& registry);

}  // namespace tools

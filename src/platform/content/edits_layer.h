// A designer's edits to a generated scene, kept in a layer file beside it
// (scenes/NAME.edits.json) and applied when the scene loads, so the generated
// file stays as its generator writes it. The layer is keyed by object path,
// the names from the top of the scene down ("Farm/Barn (2)"):
//
//   { "scene": "LEVEL1",
//     "objects": { "House (2)": { "position": [x, y, z], "rotation": [x, y, z],
//                                 "scale": [x, y, z], "active": true,
//                                 "fields": { "Countdown": { "SetTIMEtogo": 90 } } },
//                  "Pine (3)": { "removed": true } },
//     "added": [ { ...an object entry as in a scene... } ] }
//
// Fields of a template copy become its "overrides"; those of a plain object
// change its first component of that type. The edited scene is compiled like
// any other, so every value passes the loader's own checks.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/content/content.h"

namespace engine::edits {

using json = nlohmann::json;

// The layer file's name beside a scene's.
inline constexpr const char* kLayerExtension = ".edits.json";

// The name an entry is known by in paths: its "name", else its template's.
std::string entry_name(const json& entry);
// "Farm/Barn (2)" as its names; an empty path has none.
std::vector<std::string> split_path(const std::string& path);
// The entry at `path` in a scene's JSON (the first of that name at each
// step, as lookups by name find them), or nullptr.
json* find_entry(json& scene, const std::string& path);
const json* find_entry(const json& scene, const std::string& path);

// Applies `layer` (from `layer_file`, as messages name it) to the scene's
// JSON. A malformed layer is an error naming the file and the place, and
// nothing is applied; an edit whose object is gone is one warning naming it,
// and the rest apply.
bool apply(const json& layer, const std::string& layer_file, json& scene, ContentErrors& errors,
           std::vector<std::string>& warnings);

// The layer that turns `base` into `edited`: moved, removed and changed
// objects by path, and top-level objects that `base` does not hold as added.
json diff(const json& base, const json& edited, const std::string& scene_name);

// True when a layer holds no edit.
bool empty(const json& layer);

}  // namespace engine::edits

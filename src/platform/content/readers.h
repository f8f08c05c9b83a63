// Reading content files: whole files, JSON with syntax errors placed by line
// and column, the small values all content files share (vectors, colours), and
// the JSON pointers that say where in a file a value sits.
#pragma once

#include <cstddef>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/content/content.h"

namespace engine::content_detail {

// `base` + "/" + key, with '~' and '/' escaped as JSON pointers want.
std::string ptr_join(const std::string& base, const std::string& key);
std::string ptr_join(const std::string& base, std::size_t index);

bool read_file(const std::string& path, std::string& out);
// Parses JSON, turning a syntax error into "FILE:LINE:COLUMN: what".
bool parse_json(const std::string& text, const std::string& file, nlohmann::json& out,
                ContentErrors& errors);
// Reads and parses `path`; `shown` names it in messages. A missing optional
// file is no error.
bool read_json_file(const std::string& path, const std::string& shown, nlohmann::json& out,
                    ContentErrors& errors, bool optional);

bool read_vec3(const nlohmann::json& j, Vec3& out);
// A colour: [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
bool read_color(const nlohmann::json& j, Color& out, std::string& why);

inline const char* type_name_of(const nlohmann::json& j) { return j.type_name(); }

}  // namespace engine::content_detail

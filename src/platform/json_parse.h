// Parsing the JSON of content files without exceptions escaping: a syntax
// error and a number too large for a double alike come back as one line
// "FILE:LINE:COLUMN: what".
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace engine {

bool parse_json_text(const std::string& text, const std::string& file, nlohmann::json& out,
                     std::string& error);

// `text` as one printable line: control characters as \n, \t or \u00XX and
// bytes that are not UTF-8 as \xNN. Keys and names quoted from a file may
// hold anything.
std::string printable_text(const std::string& text);

}  // namespace engine

// Reading content files and the values they share: files, JSON, vectors,
// colours and JSON pointers.
#include "platform/content/readers.h"

#include <cmath>
#include <fstream>
#include <sstream>

namespace engine::content_detail {

using nlohmann::json;

std::string ptr_join(const std::string& base, const std::string& key) {
    std::string k;
    for (char c : key) {
        if (c == '~') k += "~0";
        else if (c == '/') k += "~1";
        else k += c;
    }
    return base + "/" + k;
}
std::string ptr_join(const std::string& base, std::size_t index) {
    return base + "/" + std::to_string(index);
}

bool read_file(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

// Parses JSON, turning a syntax error into "FILE:LINE:COLUMN: what".
bool parse_json(const std::string& text, const std::string& file, json& out, ContentErrors& errors) {
    try {
        out = json::parse(text);
        return true;
    } catch (const json::parse_error& e) {
        std::size_t byte = e.byte > 0 ? e.byte - 1 : 0;
        std::size_t line = 1, col = 1;
        for (std::size_t i = 0; i < byte && i < text.size(); ++i) {
            if (text[i] == '\n') {
                ++line;
                col = 1;
            } else {
                ++col;
            }
        }
        std::string what = e.what();
        auto p = what.find("parse error");
        errors.lines.push_back(file + ":" + std::to_string(line) + ":" + std::to_string(col) + ": " +
                               (p != std::string::npos ? what.substr(p) : what));
        return false;
    }
}

bool read_json_file(const std::string& path, const std::string& shown, json& out, ContentErrors& errors,
                    bool optional) {
    std::string text;
    if (!read_file(path, text)) {
        if (!optional) errors.lines.push_back(shown + ": cannot read the file");
        return false;
    }
    return parse_json(text, shown, out, errors);
}

bool read_vec3(const json& j, Vec3& out) {
    if (!j.is_array() || j.size() != 3) return false;
    for (int i = 0; i < 3; ++i) {
        if (!j[i].is_number()) return false;
        double v = j[i].get<double>();
        if (!std::isfinite(v)) return false;
        out[i] = static_cast<float>(v);
    }
    return true;
}

namespace {

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

// A colour: [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
bool read_color(const json& j, Color& out, std::string& why) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if (s.size() != 7 && s.size() != 9) {
            why = "a colour string is \"#rrggbb\" or \"#rrggbbaa\"";
            return false;
        }
        if (s[0] != '#') {
            why = "a colour string starts with '#'";
            return false;
        }
        int v[4] = {0, 0, 0, 255};
        for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
            int hi = hex_digit(s[i + 1]), lo = hex_digit(s[i + 2]);
            if (hi < 0 || lo < 0) {
                why = "bad hex digit in colour";
                return false;
            }
            v[i / 2] = hi * 16 + lo;
        }
        out = Color::from_bytes(v[0], v[1], v[2], v[3]);
        return true;
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) {
        why = "a colour is [r, g, b], [r, g, b, a] (0 to 1) or \"#rrggbb(aa)\"";
        return false;
    }
    float c[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) {
            why = "colour components are numbers";
            return false;
        }
        double v = j[i].get<double>();
        if (!(v >= 0.0 && v <= 1.0)) {
            why = "colour components lie between 0 and 1";
            return false;
        }
        c[i] = static_cast<float>(v);
    }
    out = {c[0], c[1], c[2], c[3]};
    return true;
}

}  // namespace engine::content_detail

// Reading content files and the values they share: files, JSON, vectors,
// colours and JSON pointers.
#include "platform/content/readers.h"

#include <cmath>
#include <vector>

#include "platform/host.h"
#include "platform/json_parse.h"

namespace engine::content_detail {

using nlohmann::json;

}  // namespace engine::content_detail

namespace engine {
// Text goes through printable_text before it is kept, so whatever a message quotes from a content
// file takes the same route as the engine's own words.
void ContentErrors::line(const std::string& text) {
    lines.push_back(printable_text(text));
}
}  // namespace engine

namespace engine::content_detail {

std::string JsonPlace::pointer() const {
    std::vector<const JsonPlace*> chain;
    // The links run from leaf to root, so they are gathered first and joined in reverse. The root
    // has no parent and adds nothing: for root / "objects" / 3 the chain is 3, objects and the
    // result "/objects/3". Parents are followed by address, so they must still be alive here.
    for (const JsonPlace* at = this; at && at->parent_; at = at->parent_) chain.push_back(at);
    std::string out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        out = (*it)->is_index_ ? ptr_join(out, (*it)->index_)
                               : ptr_join(out, std::string((*it)->key_));
    return out;
}

std::string ptr_join(const std::string& base, const std::string& key) {
    std::string k;
    // Escaping in one pass over the key keeps the '~' of a fresh "~1" from being escaped again:
    // "a/b~c" becomes "a~1b~0c".
    for (char c : key) {
        if (c == '~')
            k += "~0";
        else if (c == '/')
            k += "~1";
        else
            k += c;
    }
    return base + "/" + k;
}
std::string ptr_join(const std::string& base, std::size_t index) {
    return base + "/" + std::to_string(index);
}

bool read_file(const Host& host, const std::string& path, const std::string& shown,
               std::string& out, ContentErrors& errors, bool optional) {
    FileRead r = host.read_file(path, kMaxContentFileBytes, out);
    // A missing optional file adds no error, yet the result is still false, so a caller that must
    // tell absence from failure has to look at `errors`.
    if (!r.ok && !(optional && r.missing)) errors.line(shown + ": cannot read the file: " + r.why);
    return r.ok;
}

bool parse_json(const std::string& text, const std::string& file, json& out,
                ContentErrors& errors) {
    std::string error;
    if (parse_json_text(text, file, out, error)) return true;
    errors.line(error);
    return false;
}

bool read_json_file(const Host& host, const std::string& path, const std::string& shown, json& out,
                    ContentErrors& errors, bool optional) {
    std::string text;
    return read_file(host, path, shown, text, errors, optional) &&
           parse_json(text, shown, out, errors);
}

std::string number_text(double v) {
    // Whole numbers print without fraction or exponent, 1000000.0 as "1000000". The bound keeps
    // the cast within long long and sends infinity on to dump().
    if (v == std::floor(v) && std::abs(v) < 1e15) return std::to_string(static_cast<long long>(v));
    return json(v).dump();
}

bool read_number(const json& j, double lo, double hi, double& out, std::string& why) {
    auto range = [&] {
        return "expected a number from " + number_text(lo) + " to " + number_text(hi);
    };
    if (!j.is_number()) {
        why = range() + ", got " + type_name_of(j);
        return false;
    }
    double v = j.get<double>();
    if (!std::isfinite(v) || v < lo || v > hi) {
        why = range() + ", got " + j.dump();
        return false;
    }
    // Written after the last test, so the caller's own default survives a refused value.
    out = v;
    return true;
}

bool read_vec3(const json& j, Vec3& out, double limit) {
    if (!j.is_array() || j.size() != 3) return false;
    // Filled apart from `out`, so a bad third number does not leave a half-changed vector behind.
    Vec3 v;
    for (int i = 0; i < 3; ++i) {
        if (!j[i].is_number()) return false;
        double d = j[i].get<double>();
        if (!std::isfinite(d) || std::abs(d) > limit) return false;
        v[i] = static_cast<float>(d);
    }
    out = v;
    return true;
}

std::string vec3_limit_text(double limit) {
    return "each number from " + number_text(-limit) + " to " + number_text(limit);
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
        // These two lengths give whole pairs of digits after the '#', which keeps s[i + 2] in the
        // loop below inside the string.
        if (s.size() != 7 && s.size() != 9) {
            why = "a colour string is \"#rrggbb\" or \"#rrggbbaa\"";
            return false;
        }
        if (s[0] != '#') {
            why = "a colour string starts with '#'";
            return false;
        }
        // Alpha starts at 255, so the six-digit form comes out opaque.
        int v[4] = {0, 0, 0, 255};
        for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
            int hi = hex_digit(s[i + 1]), lo = hex_digit(s[i + 2]);
            if (hi < 0 || lo < 0) {
                why = "bad hex digit in colour";
                return false;
            }
            // For "#ff8000" i runs 0, 2, 4 and gives v[0] = 15 * 16 + 15 = 255, v[1] = 8 * 16 + 0
            // = 128 and v[2] = 0.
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
        // A negated range test also refuses NaN, which fails both comparisons.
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

#include "platform/json_parse.h"

#include <cstdio>
#include <optional>
#include <unordered_map>
#include <vector>

namespace engine {

namespace {

using nlohmann::json;

// Builds the document as json::parse does, but keeps the byte where parsing
// stopped and why, for every kind of error the parser reports (a number out of
// range included), instead of throwing.
class PlacedSax : public nlohmann::detail::json_sax_dom_parser<json> {
  public:
    explicit PlacedSax(json& out) : json_sax_dom_parser(out, false) {}
    bool parse_error(std::size_t position, const std::string& token,
                     const nlohmann::detail::exception& ex) {
        failed = true;
        // A syntax error stops at the byte that broke the syntax; a number too
        // large stops past it, so point at the number's start.
        bool number = ex.id == 406;
        byte = number ? (position >= token.size() ? position - token.size() : 0)
                      : (position > 0 ? position - 1 : 0);
        what = ex.what();
        return false;
    }
    // A key given twice in one object is an error, not last-one-wins: the
    // designer meant one of them and we cannot tell which. Keys are counted in
    // document order so that both can be found in the text afterwards.
    bool start_object(std::size_t len) {
        open_keys.emplace_back();
        return json_sax_dom_parser::start_object(len);
    }
    bool end_object() {
        open_keys.pop_back();
        return json_sax_dom_parser::end_object();
    }
    bool key(std::string& val) {
        const std::size_t index = keys_seen++;
        auto [at, fresh] = open_keys.back().emplace(val, index);
        if (!fresh) {
            failed = true;
            duplicate = val;
            first_key = at->second;
            second_key = index;
            return false;
        }
        return json_sax_dom_parser::key(val);
    }
    bool failed = false;
    std::size_t byte = 0;
    std::string what;
    std::vector<std::unordered_map<std::string, std::size_t>> open_keys;
    std::size_t keys_seen = 0;
    std::optional<std::string> duplicate;
    std::size_t first_key = 0, second_key = 0;
};

// The byte where the n-th key of the document (counted from 0, in document
// order) starts: a string is a key when it opens an object's entry. Only
// strings and the structural characters matter; numbers and literals hold
// none of them.
std::size_t key_start(const std::string& text, std::size_t n) {
    std::vector<char> open;  // '{' or '['
    bool entry_start = false;
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            const std::size_t start = i;
            for (++i; i < text.size() && text[i] != '"'; ++i)
                if (text[i] == '\\') ++i;
            if (entry_start && !open.empty() && open.back() == '{') {
                if (count == n) return start;
                ++count;
            }
            entry_start = false;
        } else if (c == '{' || c == '[') {
            open.push_back(c);
            entry_start = true;
        } else if (c == '}' || c == ']') {
            if (!open.empty()) open.pop_back();
            entry_start = false;
        } else if (c == ',') {
            entry_start = true;
        }
    }
    return text.size();
}

std::string line_and_column(const std::string& text, std::size_t byte) {
    std::size_t line = 1, col = 1;
    for (std::size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            col = 1;
        } else {
            ++col;
        }
    }
    return std::to_string(line) + ":" + std::to_string(col);
}

}  // namespace

std::string printable_text(const std::string& s) {
    std::string out;
    char buf[8];
    for (std::size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c == '\n' || c == '\t') {
            out += c == '\n' ? "\\n" : "\\t";
            ++i;
            continue;
        }
        if (c < 0x20 || c == 0x7F) {
            std::snprintf(buf, sizeof buf, "\\u%04X", c);
            out += buf;
            ++i;
            continue;
        }
        std::size_t n = c < 0x80             ? 1
                        : (c & 0xE0) == 0xC0 ? 2
                        : (c & 0xF0) == 0xE0 ? 3
                        : (c & 0xF8) == 0xF0 ? 4
                                             : 0;
        bool ok = n > 0 && i + n <= s.size() && (n == 1 || c >= 0xC2);
        for (std::size_t k = 1; ok && k < n; ++k)
            ok = (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
        if (ok) {
            out.append(s, i, n);
            i += n;
        } else {
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
            ++i;
        }
    }
    return out;
}

bool parse_json_text(const std::string& text, const std::string& file, json& out,
                     std::string& error) {
    json doc;
    PlacedSax sax(doc);
    bool parsed = false;
    try {
        parsed = json::sax_parse(text, &sax);
    } catch (const json::exception& e) {  // the parser reports through `sax`; this is a last guard
        sax.failed = true;
        sax.what = e.what();
    }
    if (parsed && !sax.failed) {
        out = std::move(doc);
        return true;
    }
    if (sax.duplicate) {
        error = file + ":" + line_and_column(text, key_start(text, sax.second_key)) + ": key " +
                "\"" + printable_text(*sax.duplicate) + "\"" +
                " is given twice in one object (first at " +
                line_and_column(text, key_start(text, sax.first_key)) + ")";
        return false;
    }
    // "[json.exception.parse_error.101] parse error at ...": the bracket is for us, not for
    // designers.
    std::string what = sax.what;
    if (auto p = what.find("] "); what.rfind("[json.exception.", 0) == 0 && p != std::string::npos)
        what = what.substr(p + 2);
    if (what.empty()) what = "not valid JSON";
    error = file + ":" + line_and_column(text, sax.byte) + ": " + printable_text(what);
    return false;
}

}  // namespace engine

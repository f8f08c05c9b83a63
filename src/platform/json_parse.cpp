#include "platform/json_parse.h"

#include <cstdio>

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
    bool failed = false;
    std::size_t byte = 0;
    std::string what;
};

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
    std::size_t line = 1, col = 1;
    for (std::size_t i = 0; i < sax.byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            col = 1;
        } else {
            ++col;
        }
    }
    // "[json.exception.parse_error.101] parse error at ...": the bracket is for us, not for
    // designers.
    std::string what = sax.what;
    if (auto p = what.find("] "); what.rfind("[json.exception.", 0) == 0 && p != std::string::npos)
        what = what.substr(p + 2);
    if (what.empty()) what = "not valid JSON";
    error =
        file + ":" + std::to_string(line) + ":" + std::to_string(col) + ": " + printable_text(what);
    return false;
}

}  // namespace engine

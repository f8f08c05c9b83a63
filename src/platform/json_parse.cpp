#include "platform/json_parse.h"

namespace engine {

namespace {

using nlohmann::json;

// Builds the document as json::parse does, but keeps the byte where parsing
// stopped and why, for every kind of error the parser reports (a number out of
// range included), instead of throwing.
class PlacedSax : public nlohmann::detail::json_sax_dom_parser<json> {
public:
    explicit PlacedSax(json& out) : json_sax_dom_parser(out, false) {}
    bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& ex) {
        failed = true;
        // A syntax error stops at the byte that broke the syntax; a number too
        // large stops past it, so point at the number's start.
        bool number = ex.id == 406;
        byte = number ? (position >= token.size() ? position - token.size() : 0) : (position > 0 ? position - 1 : 0);
        what = ex.what();
        return false;
    }
    bool failed = false;
    std::size_t byte = 0;
    std::string what;
};

}  // namespace

bool parse_json_text(const std::string& text, const std::string& file, json& out, std::string& error) {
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
    // "[json.exception.parse_error.101] parse error at ...": the bracket is for us, not for designers.
    std::string what = sax.what;
    if (auto p = what.find("] "); what.rfind("[json.exception.", 0) == 0 && p != std::string::npos) what = what.substr(p + 2);
    if (what.empty()) what = "not valid JSON";
    error = file + ":" + std::to_string(line) + ":" + std::to_string(col) + ": " + what;
    return false;
}

}  // namespace engine

/*
 * Turns floats and UTF-8 messages into text for display, with a fixed answer for input that has no
 * normal form. The functions keep no state between calls that could change a result, so they can
 * be used in any order.
 */
#include "mission/mission_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <system_error>

namespace mission {

std::string number_text(float value) {
    if (value == 0.0f) return "0";  // also -0
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // The fixed form with the fewest digits that reads back as the same float:
    // a whole value has no decimals at all.
    char buf[64];
    // 64 bytes are enough for any float: the largest has 39 digits before the point, and the
    // smallest needs 45 decimals.
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    if (r.ec != std::errc()) return "0";
    return std::string(buf, r.ptr);
}

std::string clock_text(float seconds) {
    if (!std::isfinite(seconds)) return "00";
    double rounded = std::round(static_cast<double>(seconds));  // half away from zero
    // Negative zero compares equal too, so -0.4 gives "00".
    if (rounded == 0.0) return "00";
    bool negative = rounded < 0;
    char buf[64];
    // The sign is added after padding because the width would count it: -2.5 rounds to -3 and
    // becomes "-03", where formatting -3 directly would give "-3".
    std::snprintf(buf, sizeof buf, "%02.0f", std::fabs(rounded));
    return negative ? "-" + std::string(buf) : std::string(buf);
}

std::vector<std::string> characters_of(const std::string& utf8) {
    static const std::string kReplacement = "\xEF\xBF\xBD";
    std::vector<std::string> out;
    const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
    const std::size_t n = utf8.size();
    std::size_t i = 0;
    while (i < n) {
        unsigned char c = s[i];
        std::size_t len = 0;
        // The smallest code point that needs this length; a lower result is an overlong form and
        // is refused.
        std::uint32_t min = 0;
        if (c < 0x80)
            len = 1;
        else if ((c & 0xE0) == 0xC0) {
            len = 2;
            min = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3;
            min = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4;
            min = 0x10000;
        }
        // len is still 0 for a stray continuation byte or an impossible lead byte. The second test
        // keeps a sequence cut off at the end from being read past the string.
        bool ok = len > 0 && i + len <= n;
        // The mask keeps the lead byte's payload bits: 0x1F for two bytes, 0x0F for three, 0x07
        // for four.
        std::uint32_t cp = len == 1 ? c : (c & (0x7F >> len));
        for (std::size_t k = 1; ok && k < len; ++k) {
            if ((s[i + k] & 0xC0) != 0x80)
                ok = false;
            else
                cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        if (ok && len > 1 && (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)))
            ok = false;
        if (ok) {
            out.emplace_back(utf8, i, len);
            i += len;
        } else {
            out.push_back(kReplacement);
            // Only one byte is skipped, so a valid character after a broken one survives: E2 41
            // gives U+FFFD, then "A".
            ++i;
        }
    }
    return out;
}

}  // namespace mission

/*
 * Measures a wrong name against the candidates by edit distance, within a limit set from its
 * length, and turns the nearest into the tail of a message.
 */
#include "platform/content/suggest.h"

#include <algorithm>
#include <cctype>

namespace engine {

namespace {

// Edits (insert, delete, replace, swap of neighbours) from a to b, case
// ignored; stops counting past `limit`.
std::size_t distance(const std::string& a, const std::string& b, std::size_t limit) {
    auto low = [](char c) {
        return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    };
    const std::size_t n = a.size(), m = b.size();
    // An edit changes the length by at most one, so a length gap over the limit settles it.
    if ((n > m ? n - m : m - n) > limit) return limit + 1;
    std::vector<std::size_t> prev2(m + 1), prev(m + 1), cur(m + 1);
    for (std::size_t j = 0; j <= m; ++j) prev[j] = j;
    for (std::size_t i = 1; i <= n; ++i) {
        cur[0] = i;
        std::size_t best = cur[0];
        for (std::size_t j = 1; j <= m; ++j) {
            const bool same = low(a[i - 1]) == low(b[j - 1]);
            cur[j] = std::min({prev[j] + 1, cur[j - 1] + 1, prev[j - 1] + (same ? 0 : 1)});
            // Swapped neighbours, as in "Lable" for "Label", cost 1 edit here instead of 2
            // replacements.
            if (i > 1 && j > 1 && low(a[i - 1]) == low(b[j - 2]) && low(a[i - 2]) == low(b[j - 1]))
                cur[j] = std::min(cur[j], prev2[j - 2] + 1);
            best = std::min(best, cur[j]);
        }
        // Later rows cannot get back within the limit: even a swap, reaching back two rows, adds 1
        // to a value of at least `limit`.
        if (best > limit) return limit + 1;
        prev2.swap(prev);
        prev.swap(cur);
    }
    return prev[m];
}

}  // namespace

std::string did_you_mean(const std::string& word, const std::vector<std::string>& candidates) {
    // Names far longer than any designer's are not worth the work.
    if (word.empty() || word.size() > 200) return "";
    // A word of 5 letters allows 2 edits, one of 12 allows 4.
    const std::size_t limit = std::max<std::size_t>(2, word.size() / 3);
    std::size_t best = limit + 1;
    const std::string* found = nullptr;
    for (const std::string& c : candidates) {
        if (c == word) continue;
        const std::size_t d = distance(word, c, limit);
        // Strictly less, so on a tie the earlier candidate stays.
        if (d < best) {
            best = d;
            found = &c;
        }
    }
    return found ? " (did you mean \"" + *found + "\"?)" : "";
}

}  // namespace engine

// The spread of a benchmark's repeated figures: minimum, median, maximum.
#pragma once

#include <algorithm>
#include <vector>

// min, median and max of a list of figures.
struct Spread {
    double min = 0, median = 0, max = 0;
};
inline Spread spread_of(std::vector<double> v) {
    Spread s;
    if (v.empty()) return s;
    std::sort(v.begin(), v.end());
    s.min = v.front();
    s.max = v.back();
    s.median = v.size() % 2 ? v[v.size() / 2] : 0.5 * (v[v.size() / 2 - 1] + v[v.size() / 2]);
    return s;
}

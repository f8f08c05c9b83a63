// What the first debris emitter's rate should be a given time into each debris set.
#pragma once

#include <cmath>
#include <initializer_list>

namespace structures_test {

struct RateSpan {
    double until;  // seconds from the set's start
    float rate;
};

// Rate of Particals1 `t` seconds into set `n` (1 to 6).
inline float set_rate1(int n, double t) {
    auto pick = [t](std::initializer_list<RateSpan> spans) {
        for (const RateSpan& s : spans)
            if (t < s.until) return s.rate;
        return 0.0f;
    };
    switch (n) {
        case 1:
            return pick({{2, 2}, {4, 1}, {9, 1}, {14, 0.3f}});
        case 2:
            return pick({{5, 1}, {10, 0.3f}});
        case 3:
            return pick({{2, 3}, {4, 2}, {9, 1}, {14, 0.3f}});
        case 4:
            return pick({{1, 1}, {2, 0.3f}});
        default:
            return 0.0f;
    }
}

// True when `t` lies within `slack` of a step change of set `n`, where a
// sample taken at frame granularity may show either side.
inline bool near_step_change(int n, double t, double slack = 0.06) {
    for (double b : {1.0, 2.0, 4.0, 5.0, 9.0, 10.0, 14.0})
        if (std::abs(t - b) < slack && set_rate1(n, b - slack) != set_rate1(n, b + slack))
            return true;
    return std::abs(t) < slack;
}

}  // namespace structures_test

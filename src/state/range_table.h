// Lookup in constant tables of inclusive number ranges sorted by number: each entry has the
// members `von` and `bis`; ranges do not overlap.
#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>

// True when the ranges are well formed and sorted without overlap (for static_assert).
template <typename T, std::size_t N>
constexpr bool BereicheSortiert(const T (&t)[N]) {
    for (std::size_t i = 0; i < N; ++i) {
        if (t[i].von > t[i].bis) return false;
        if (i > 0 && t[i - 1].bis >= t[i].von) return false;
    }
    return true;
}

// The entry whose range holds nr, or null.
template <typename T, std::size_t N>
const T* BereichSuchen(const T (&t)[N], int nr) {
    const T* it =
        std::upper_bound(std::begin(t), std::end(t), nr, [](int n, const T& e) { return n < e.von; });
    if (it == std::begin(t)) return nullptr;
    --it;
    return nr <= it->bis ? it : nullptr;
}

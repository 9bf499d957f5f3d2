// Constant tables of number ranges: rows with the fields `von` and `bis` (first and last parameter
// number of the row), sorted and without overlap, searched by parameter number.
#pragma once

#include <algorithm>
#include <cstddef>

// True when every row's range is ordered and the rows are ascending without overlap (for static_assert).
template <typename T, std::size_t N>
constexpr bool BereicheSortiert(const T (&t)[N]) {
    for (std::size_t i = 0; i < N; ++i) {
        if (t[i].von > t[i].bis) return false;
        if (i > 0 && t[i - 1].bis >= t[i].von) return false;
    }
    return true;
}

// The row whose range holds nr, or null.
template <typename T, std::size_t N>
const T* BereichSuchen(const T (&t)[N], int nr) {
    const T* p = std::lower_bound(t, t + N, nr, [](const T& e, int n) { return e.bis < n; });
    return p != t + N && p->von <= nr ? p : nullptr;
}

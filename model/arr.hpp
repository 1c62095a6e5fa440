// 1-based vectors and column-major matrices, so that a formula in the code reads
// like the formula on paper: x(i), a(i, j), u(k, i, j).
//
// Owning types (fixed size, static or stack storage, no heap):
//   Arr<T, N>            x(1..N)
//   Mat<T, LD, NC>       a(i, j) at position (i-1) + (j-1)*LD
//   Arr3<T, D1, D2, D3>  u(k, i, j) at position (k-1) + (i-1)*D1 + (j-1)*D1*D2
// Views over caller storage (p points at element 1):
//   V1<T>                x(i) = p[i-1]
//   M1<T>                a(i, j) = p[(i-1) + (j-1)*ld]
// All are aggregates; owning types zero-initialise in static storage and can be
// brace-initialised from a table.
#pragma once

#include <cstddef>

namespace merux {

template <class T, int N>
struct Arr {
    T a[N];
    constexpr T& operator()(int i) { return a[i - 1]; }
    constexpr const T& operator()(int i) const { return a[i - 1]; }
    constexpr T* data() { return a; }
    constexpr const T* data() const { return a; }
    static constexpr int size() { return N; }
};

template <class T, int LD, int NC>
struct Mat {
    T a[LD * NC];
    constexpr T& operator()(int i, int j) { return a[(i - 1) + (j - 1) * LD]; }
    constexpr const T& operator()(int i, int j) const { return a[(i - 1) + (j - 1) * LD]; }
    constexpr T* data() { return a; }
    constexpr const T* data() const { return a; }
    // pointer to element (1, j): the start of column j
    constexpr T* col(int j) { return a + (j - 1) * LD; }
    constexpr const T* col(int j) const { return a + (j - 1) * LD; }
    static constexpr int ld() { return LD; }
};

template <class T, int D1, int D2, int D3>
struct Arr3 {
    T a[D1 * D2 * D3];
    constexpr T& operator()(int k, int i, int j) { return a[(k - 1) + (i - 1) * D1 + (j - 1) * D1 * D2]; }
    constexpr const T& operator()(int k, int i, int j) const {
        return a[(k - 1) + (i - 1) * D1 + (j - 1) * D1 * D2];
    }
    constexpr T* data() { return a; }
    constexpr const T* data() const { return a; }
};

template <class T>
struct V1 {
    T* p;
    constexpr T& operator()(int i) const { return p[i - 1]; }
};

template <class T>
struct M1 {
    T* p;
    int ld;
    constexpr T& operator()(int i, int j) const { return p[(i - 1) + (j - 1) * ld]; }
};

}  // namespace merux

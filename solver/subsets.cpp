// Subsets of the candidate phases: how many sets of a size there are, and the set
// of a given rank in lexicographic order of the candidate positions.
#include "solver/solver.hpp"

#include <cstdint>

namespace merux {

namespace {

constexpr int KMAXSUB = 10;  // largest subset size

// Any count above the largest rank an int can hold is as good as infinite.
constexpr std::int64_t CHOOSECAP = std::int64_t{1} << 31;

// C(n, k) for 0 <= k <= KMAXSUB, saturated at CHOOSECAP; 0 when n < k.
// Pascal's rule for the small n that the search meets, the multiplicative form
// C(n-k+i, i) = C(n-k+i-1, i-1) (n-k+i) / i, exact at every step, beyond.
constexpr int NPASCAL = 64;
struct PascalTable {
    std::int64_t c[NPASCAL + 1][KMAXSUB + 1];
};
constexpr PascalTable makepascal() {
    PascalTable t{};
    for (int n = 0; n <= NPASCAL; ++n) {
        t.c[n][0] = 1;
        for (int k = 1; k <= KMAXSUB; ++k) t.c[n][k] = n == 0 ? 0 : t.c[n - 1][k - 1] + t.c[n - 1][k];
    }
    return t;
}
constexpr PascalTable PASCAL = makepascal();

std::int64_t choose(int n, int k) {
    if (n < k) return 0;
    if (n <= NPASCAL) return PASCAL.c[n][k] < CHOOSECAP ? PASCAL.c[n][k] : CHOOSECAP;
    std::int64_t c = 1;
    for (int i = 1; i <= k; ++i) {
        c = c * (n - k + i) / i;  // c <= CHOOSECAP and n - k + i < 2^31: no overflow
        if (c >= CHOOSECAP) return CHOOSECAP;  // C(n-k+i, i) grows with i
    }
    return c;
}

}  // namespace

void NTHSUBSET(int M, int K, int N, int* OUT, const int* CAND) {
    V1<int> out{OUT};
    V1<const int> cand{CAND};
    if (K < 1 || K > KMAXSUB) return;
    if (M < 1 || std::int64_t{M} > choose(N, K)) return;

    // Unranking in the combinatorial number system: r counts the tuples still to
    // be passed over. With positions i_1 .. i_(p-1) fixed, the tuples whose p-th
    // position is c number C(N - c, K - p); skip whole blocks of them until the
    // block that holds rank r is found.
    std::int64_t r = M - 1;
    int c = 0;  // the previous position
    for (int p = 1; p <= K; ++p) {
        ++c;
        for (std::int64_t block = choose(N - c, K - p); r >= block; block = choose(N - c, K - p)) {
            r -= block;
            ++c;
        }
        out(p) = cand(c);
    }
    out(K + 1) = 0;
}

int BINOMIAL(int K, int N) {
    // x! as the double product 1 x 2 x ... x x, 1 for x <= 0
    auto fact = [](int x) {
        double f = 1.0;
        for (int i = 1; i <= x; ++i) f = f * i;
        return f;
    };
    const double q = fact(N) / (fact(K) * fact(N - K));
    // the quotient truncated towards zero; one too large for an int (or NaN from
    // overflowing factorials) is capped rather than converted
    if (!(q < 2147483647.0)) return 2147483647;
    return static_cast<int>(q);
}

}  // namespace merux

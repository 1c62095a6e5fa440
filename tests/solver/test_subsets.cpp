// Subset counting and unranking of the candidate phase sets.
#include <gtest/gtest.h>

#include <array>

#include "solver/solver.hpp"

using namespace merux;

namespace {

constexpr int SENTINEL = -7;

// OUT pre-filled with a sentinel, so that "nothing written" is visible.
std::array<int, 12> sentinelled() {
    std::array<int, 12> out;
    out.fill(SENTINEL);
    return out;
}

// Reference: the tuples 1 <= i_1 < ... < i_K <= N in lexicographic order, by
// stepping from each tuple to the next (the last position that can still move
// advances, the ones after it restart right behind it).
bool nexttuple(std::array<int, 11>& t, int K, int N) {
    int p = K;
    while (p >= 1 && t[p] == N - K + p) --p;
    if (p < 1) return false;
    ++t[p];
    for (int q = p + 1; q <= K; ++q) t[q] = t[q - 1] + 1;
    return true;
}

}  // namespace

TEST(Subsets, RanksOfThreeOfFive) {
    const int cand[5] = {10, 12, 15, 17, 24};
    struct Case {
        int M;
        std::array<int, 4> expect;
    };
    for (const Case& c : {Case{1, {10, 12, 15, 0}}, Case{4, {10, 15, 17, 0}}, Case{10, {15, 17, 24, 0}}}) {
        auto out = sentinelled();
        NTHSUBSET(c.M, 3, 5, out.data(), cand);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(out[i], c.expect[i]) << "M = " << c.M << ", entry " << i + 1;
        EXPECT_EQ(out[4], SENTINEL);  // nothing written after the ending 0
    }
}

TEST(Subsets, SingletonsAndWholeList) {
    const int cand[5] = {10, 12, 15, 17, 24};
    auto out = sentinelled();
    NTHSUBSET(2, 1, 5, out.data(), cand);
    EXPECT_EQ(out[0], 12);
    EXPECT_EQ(out[1], 0);
    EXPECT_EQ(out[2], SENTINEL);

    out = sentinelled();
    NTHSUBSET(1, 5, 5, out.data(), cand);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(out[i], cand[i]);
    EXPECT_EQ(out[5], 0);
}

TEST(Subsets, OutOfRangeWritesNothing) {
    const int cand[12] = {10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21};
    struct Case {
        int M, K, N;
    };
    for (const Case& c : {Case{11, 3, 5}, Case{0, 3, 5}, Case{-4, 3, 5}, Case{1, 0, 5}, Case{1, 11, 12},
                          Case{1, -1, 5}, Case{1, 4, 3}, Case{1, 2, 0}, Case{1, 2, -3},
                          // singletons: the rank must name a candidate
                          Case{0, 1, 5}, Case{6, 1, 5}, Case{-1, 1, 5}, Case{1, 1, 0}}) {
        auto out = sentinelled();
        NTHSUBSET(c.M, c.K, c.N, out.data(), cand);
        for (int v : out) EXPECT_EQ(v, SENTINEL) << "M " << c.M << " K " << c.K << " N " << c.N;
    }
}

TEST(Subsets, BinomialValues) {
    struct Case {
        int K, N, C;
    };
    for (const Case& c : {Case{0, 5, 1}, Case{3, 5, 10}, Case{5, 5, 1}, Case{6, 5, 0}, Case{8, 17, 24310},
                          Case{10, 18, 43758}, Case{1, 18, 18}, Case{9, 18, 48620}, Case{11, 22, 705432}}) {
        EXPECT_EQ(BINOMIAL(c.K, c.N), c.C) << "C(" << c.N << ", " << c.K << ")";
    }
}

// Unranking agrees with counting the tuples in lexicographic order for every rank,
// and BINOMIAL with the number of tuples; the rank after the last writes nothing.
TEST(Subsets, UnrankingEqualsLexicographicCounting) {
    int cand[80];
    for (int i = 0; i < 80; ++i) cand[i] = 100 + 3 * i;  // distinct, not equal to positions
    struct Case {
        int K, N;
    };
    for (const Case& c : {Case{1, 1}, Case{1, 9}, Case{2, 2}, Case{2, 7}, Case{3, 9}, Case{4, 18}, Case{6, 13},
                          Case{9, 17}, Case{10, 10}, Case{10, 18}, Case{2, 70}, Case{3, 66}}) {
        std::array<int, 11> t{};
        for (int p = 1; p <= c.K; ++p) t[p] = p;
        int M = 0;
        bool mismatch = false;
        do {
            ++M;
            auto out = sentinelled();
            NTHSUBSET(M, c.K, c.N, out.data(), cand);
            for (int p = 1; p <= c.K; ++p) mismatch = mismatch || out[p - 1] != cand[t[p] - 1];
            mismatch = mismatch || out[c.K] != 0 || (c.K < 11 && out[c.K + 1] != SENTINEL);
            if (mismatch) {
                ADD_FAILURE() << "K " << c.K << " N " << c.N << ": rank " << M << " differs";
                break;
            }
        } while (nexttuple(t, c.K, c.N));
        if (mismatch) continue;
        if (c.N <= 18) {
            EXPECT_EQ(BINOMIAL(c.K, c.N), M) << "K " << c.K << " N " << c.N;
        }
        auto out = sentinelled();
        NTHSUBSET(M + 1, c.K, c.N, out.data(), cand);
        for (int v : out) EXPECT_EQ(v, SENTINEL) << "K " << c.K << " N " << c.N << " rank " << M + 1;
    }
}

// Far beyond the candidate counts of the search: counts that do not fit an int,
// and the largest rank an int can hold.
TEST(Subsets, LargeCandidateCounts) {
    static int cand[100000];
    for (int i = 0; i < 100000; ++i) cand[i] = i + 1;

    auto out = sentinelled();
    NTHSUBSET(166167000, 3, 1000, out.data(), cand);  // the last of C(1000, 3)
    EXPECT_EQ(out[0], 998);
    EXPECT_EQ(out[1], 999);
    EXPECT_EQ(out[2], 1000);
    EXPECT_EQ(out[3], 0);

    // K = 10 of 100000: ranks up to 2^31 - 1 lie among the sets that begin
    // 1, ..., 8; of those, the sets with 9th position c number N - c, and the
    // 10th position then runs over c + 1 .. N.
    const long long N = 100000;
    long long r = 2147483646;  // rank - 1
    long long c9 = 9;
    while (r >= N - c9) r -= N - c9++;
    out = sentinelled();
    NTHSUBSET(2147483647, 10, 100000, out.data(), cand);
    for (int p = 1; p <= 8; ++p) EXPECT_EQ(out[p - 1], p) << p;
    EXPECT_EQ(out[8], c9);
    EXPECT_EQ(out[9], c9 + 1 + r);
    EXPECT_EQ(out[10], 0);
}

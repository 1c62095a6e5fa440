// Phase-assemblage search: which pure phases coexist with the solution of a
// dissolved feed. A fixed sequence of attempts, each ending the search when it
// succeeds: a single-substance feed, a dry feed, the caller's previous assemblage,
// then every set of up to 10 phases drawn first from the supersaturated phases and
// then from every phase within a factor e^2 of saturation, smaller sets first.
// A set is accepted when no pure phase, inside or outside it, is left
// supersaturated (largest saturation index at most 1e-10).
#include "model/model.hpp"
#include "solver/solver.hpp"

namespace merux {

// the dry-feed path: allocation to the simple salts, compacted into a phase list
void DRYFEED(const double* XFEED, double* XAQ, double* PHAMT, int& NPH, int* IPHLIST);

void MATCHCOMP(int N, const double* XFEED, int& MATCH, int& KPOS) {
    V1<const double> xfeed{XFEED};
    double T = 0.0;  // total amount of the feed
    for (int i = 1; i <= N; ++i) T = T + xfeed(i);

    for (int j = N + 1; j <= NCOMP && MATCH == 0; ++j) {
        if (T <= 0.0 || PHASETYPE(j) == 3) continue;
        double S = 0.0;  // sum of the magnitudes of the column
        for (int i = 1; i <= N; ++i) S = S + (STOICH(i, j) < 0 ? -STOICH(i, j) : STOICH(i, j));
        // distance between the normalised column and the normalised feed
        double D = 0.0;
        for (int i = 1; i <= N; ++i) {
            const double d = STOICH(i, j) / S - xfeed(i) / T;
            D = D + (d < 0.0 ? -d : d);
        }
        for (int i = 1; i <= N; ++i)
            if (STOICH(i, j) > 0) KPOS = i;
        if (D < 1e-5) MATCH = j;
    }
}

namespace {

constexpr int KMAXSET = 10;  // largest set size tried

// The working data of one search.
struct Search {
    V1<const double> xfeed;
    V1<double> xaq;
    double* XAQ;
    double* PHAMT;
    int& NPH;
    int* IPHLIST;
    int& ISTAT;
    Arr<int, NCOMP> ICAND;  // candidates of the current stage
    double SBEST;           // smallest SMAX of the stage's solved, not accepted sets
    int MBEST, KBEST;       // rank and size of that set

    void fromfeed() {
        for (int i = 1; i <= NAQ; ++i) xaq(i) = xfeed(i);
    }

    // one phase-set solve from the feed, with rejection of a failed or negative result
    double solve(int k) {
        int IMAX = 0;
        double SMAX = 0.0;
        ISTAT = 1;
        PHASESOLVE(XAQ, PHAMT, 1, k, IPHLIST, ISTAT, IMAX, SMAX);
        return SMAX;
    }

    // Every subset of sizes klo..khi of ICAND(1..NPH), sizes ascending, ranks in
    // lexicographic order. True when the search is over: a set accepted (NPH = its
    // size) or the time limit reached.
    bool trials(int klo, int khi) {
        SBEST = 1e12;
        MBEST = 0;
        KBEST = 0;
        for (int k = klo; k <= khi; ++k) {
            const int NSUB = BINOMIAL(k, NPH);
            for (int m = 1; m <= NSUB; ++m) {
                fromfeed();
                NTHSUBSET(m, k, NPH, IPHLIST, ICAND.data());
                const double SMAX = solve(k);
                if (MS.ITIMEOUT == 1) return true;
                if (ISTAT == 1) continue;  // rejected
                if (SMAX <= 1e-10) {
                    NPH = k;
                    return true;
                }
                if (SMAX < SBEST) {  // the earlier set stays on a tie
                    SBEST = SMAX;
                    MBEST = m;
                    KBEST = k;
                }
            }
        }
        return false;
    }

    // Solution without phases, then every set drawn from the pure phases whose
    // index in it exceeds theta. True when the search is over.
    bool stage(double theta) {
        fromfeed();
        ISTAT = 1;
        NPH = 0;
        V1<double>{PHAMT}(1) = 0.0;
        solve(0);
        if (ISTAT == 1) return true;
        if (MS.ITIMEOUT == 1) return true;

        int NC = 0;    // candidates
        int NSUP = 0;  // of them supersaturated
        for (int j = NAQ + 1; j <= NCOMP; ++j) {
            if (PHASETYPE(j) == 2 && MS.LNSATR(j) > theta) {
                NC = NC + 1;
                ICAND(NC) = j;
                if (MS.LNSATR(j) > 0.0) NSUP = NSUP + 1;
            }
        }
        NPH = NC;
        if (NSUP == 0) {  // the solution alone is the result
            NPH = 0;
            return true;
        }
        return trials(1, NC < KMAXSET ? NC : KMAXSET);
    }
};

}  // namespace

namespace {

void search(const double* XFEED, double* XAQ, double* PHAMT, int& NPH, int* IPHLIST, int& ISTAT) {
    V1<const double> xfeed{XFEED};
    V1<double> xaq{XAQ};
    V1<double> phamt{PHAMT};
    V1<int> iphlist{IPHLIST};

    ISTAT = 0;
    for (int j = 1; j <= NCOMP; ++j) phamt(j) = 0.0;
    NPH = 0;
    Search s{xfeed, xaq, XAQ, PHAMT, NPH, IPHLIST, ISTAT, {}, 1e12, 0, 0};
    double T = 0.0;  // feed total
    for (int i = 1; i <= NAQ; ++i) T = T + xfeed(i);

    if (MS.ITIMEOUT == 1) return;

    // indices of the feed solution, from the speciation the caller ran last
    Arr<double, NCOMP> SIFEED;
    const bool wet = xfeed(1) > 1e-10;
    if (wet) SATINDEX(XFEED, SIFEED.data());

    // A feed of the composition of one pure substance becomes that substance,
    // in the amount its last constituent species gives; with water present only
    // when the substance is at least nearly saturated in the feed.
    int MATCH = 0;
    int KPOS = 0;
    MATCHCOMP(NAQ, XFEED, MATCH, KPOS);
    if (MATCH > 0) {
        bool single = true;
        if (wet) {
            s.fromfeed();
            single = SIFEED(MATCH) >= -0.01;
        }
        if (single) {
            NPH = 1;
            iphlist(1) = MATCH;
            phamt(1) = xfeed(KPOS) / STOICH(KPOS, MATCH);
            for (int i = 1; i <= NAQ; ++i) xaq(i) = 0.0;
            if (T < 1e-10) NPH = 0;
            ISTAT = 0;
            return;
        }
    } else if (xfeed(1) < 1e-10) {
        DRYFEED(XFEED, XAQ, PHAMT, NPH, IPHLIST);
        return;
    }

    // The previous assemblage as one set, in its own order. A component number
    // beyond the tables cannot be a phase: such a list counts as none.
    int NC = 0;
    bool valid = true;
    while (NC < 9 && iphlist(NC + 1) > 0) {
        NC = NC + 1;
        valid = valid && iphlist(NC) <= NCOMP;
    }
    if (NC > 0 && valid) {
        NPH = NC;
        for (int i = 1; i <= NC; ++i) s.ICAND(i) = iphlist(i);
        s.fromfeed();
        if (s.trials(NC, NC)) return;
    }

    // the supersaturated phases, then every phase above an index of -2
    if (s.stage(0.0)) return;
    if (s.stage(-2.0)) return;

    // None accepted: the set of the last stage with the smallest largest index,
    // solved again.
    if (s.MBEST == 0) {
        NPH = 0;
        ISTAT = 1;
        return;
    }
    NTHSUBSET(s.MBEST, s.KBEST, NPH, IPHLIST, s.ICAND.data());
    s.fromfeed();
    s.solve(s.KBEST);
    if (MS.ITIMEOUT == 1) return;
    NPH = s.KBEST;
}

}  // namespace

void PHASESEARCH(const double* XFEED, double* XAQ, double* PHAMT, int& NPH, int* IPHLIST, int& ISTAT) {
    PAIRRESET(true);  // the opening pair of the phase-set solves, kept for this search alone
    search(XFEED, XAQ, PHAMT, NPH, IPHLIST, ISTAT);
    PAIRRESET(false);
}

}  // namespace merux

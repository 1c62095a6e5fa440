// Equilibrium of an aqueous solution with a given list of pure phases: the
// solution is speciated, a starting amount of each phase is bracketed by trial
// speciations, the amounts are precipitated, and all conditions are solved
// together by the Newton iteration.
#include <cmath>
#include <cstring>

#include "model/model.hpp"
#include "solver/solver.hpp"

namespace merux {

namespace {

// The single-precision 0.9 of the scaling of the starting amounts.
constexpr double F09 = static_cast<double>(0.9f);  // 0.8999999761581421

// The opening pair of a solve from the amounts n as passed in (saved in
// XSAVED) with status statin, when a pair from the same bits is kept: the
// amounts, the reaction count and list, the status and the solution state
// the pair left.
bool restorepair(double* np, int statin, int& status, int& count, int* listp) {
    auto& P = SS.PAIR;
    if (P.kept == 0 || P.statin != statin || std::memcmp(&P.nin, &SS.XSAVED, sizeof P.nin) != 0) return false;
    for (int i = 0; i < NAQ; ++i) np[i] = P.nout.a[i];
    count = P.count;
    for (int r = 0; r < count; ++r) listp[r] = P.list.a[r];
    status = P.status;
    EVALRESTORE(P.eval);
    return true;
}

// Keeps the pair just made, inside a search and when its last activity
// evaluation (one of its own: evals0 is the count before it) formed its indices.
void keeppair(const double* np, int statin, int status, int count, const int* listp, unsigned long evals0) {
    auto& P = SS.PAIR;
    if (P.active == 0 || MS.NEVAL == evals0 || MS.EVALDONE == 0 || count < 0 || count > NAQ) return;
    P.nin = SS.XSAVED;
    P.statin = statin;
    for (int i = 0; i < NAQ; ++i) P.nout.a[i] = np[i];
    P.count = count;
    for (int r = 0; r < count; ++r) P.list.a[r] = listp[r];
    P.status = status;
    EVALSAVE(P.eval);
    P.kept = 1;
}

}  // namespace

void PAIRRESET(bool on) {
    SS.PAIR.kept = 0;
    SS.PAIR.active = on ? 1 : 0;
}

void CANDLIST(const double* np, int nph, const int* phlistp, int& count, int* candp) {
    const V1<const double> n{np};
    const V1<const int> phase{phlistp};
    const V1<int> cand{candp};
    auto& flag = SS.ISPFLAG;

    for (int i = 1; i <= NAQ; ++i) {
        flag(i) = 0;
        cand(i) = 1;
    }
    count = 0;

    // flag 1 for a constituent ion of a listed phase, plus 1 for an ion of the
    // feed that is still above 1e-8
    for (int k = 1; k <= nph; ++k)
        for (int i = 2; i <= NAQ; ++i)
            if (STOICH(i, phase(k)) > 0) flag(i) = 1;
    for (int m = 1; m <= SS.NPRESENT; ++m) {
        const int i = SS.IPRESENT(m);
        if (n(i) > 1e-8) flag(i) = flag(i) + 1;
    }
    if (MS.NSIMPLE < 1) return;

    // a simple component qualifies when both its ions carry the flag asked for
    auto unmatched = [&](int c, int need) {
        int r = 2;
        for (int i = 2; i <= NAQ; ++i)
            if (STOICH(i, c) > 0 && (need == 2 ? flag(i) == 2 : flag(i) > 0)) --r;
        return r;
    };
    auto append = [&](int c) {
        if (count < NAQ) {  // the list holds nine entries
            ++count;
            cand(count) = c;
        }
    };
    for (int p = 1; p <= MS.NSIMPLE; ++p) {
        const int c = MS.SIMPLELIST(p);
        if (unmatched(c, 2) == 0) append(c);
    }
    for (int p = 1; p <= MS.NSIMPLE; ++p) {
        const int c = MS.SIMPLELIST(p);
        if (unmatched(c, 1) != 0) continue;
        bool there = false;
        for (int m = 1; m <= count; ++m)
            if (cand(m) == c) there = true;
        if (!there) append(c);
    }
}

bool SCALETRIAL(const double* np, int nph, const int* phlistp, const double* amtp, double* chgp, double& F) {
    const V1<const double> n{np};
    const V1<const int> phase{phlistp};
    const V1<const double> amt{amtp};
    const V1<double> chg{chgp};

    // Scale all trial amounts by one factor until every species they take
    // from keeps a positive amount. A species used up exactly counts as one
    // that goes negative: two trial amounts of 0.2 and 0.8 of one limit sum
    // to exactly that limit for most limits, and a solution without that
    // species leaves every condition holding it without a row.
    //
    // The loop must end on its own (it holds no activity evaluation, so the
    // time limit cannot end it). A species that is negative already and still
    // negative at this factor stays negative at every smaller one; and below
    // the floor of 1e-20 every amount taken lies far under the rounding of
    // the species it is taken from, so a species still left at or below 0
    // there (one at exactly 0 that a trial amount consumes) is never cleared
    // either. Repeated products with 0.9f never reach 0 but settle on a
    // subnormal value, so a bound on F is needed in any case.
    constexpr double FLOOR = 1e-20;
    F = 1.0;
    for (;;) {
        bool shortfall = false;
        bool hopeless = false;
        for (int i = 1; i <= NAQ; ++i) {
            double s = 0.0;
            for (int k = 1; k <= nph; ++k) s = s + STOICH(i, phase(k)) * F * amt(k);
            chg(i) = -s;
            const double left = n(i) + chg(i);
            if (left < 0.0 || (left == 0.0 && chg(i) < 0.0)) {
                shortfall = true;
                if (n(i) < 0.0) hopeless = true;
            }
        }
        if (!shortfall) return true;
        F = F * F09;
        if (hopeless || F < FLOOR) return false;
    }
}

void PHASESOLVE(double* np, double* phamtp, int mode, int nph, int* phlistp, int& status, int& IMAX,
                double& SMAX) {
    if (nph < 0) nph = 0;  // a negative count would place the reactions before the list
    const V1<double> n{np};
    const V1<double> phamt{phamtp};
    const V1<int> phase{phlistp};
    auto& rlist = SS.ISOLVLIST;
    auto& amt = SS.TRIALAMT;
    auto& lim = SS.TRIALLIM;
    auto& flag = SS.IBRACKET;
    auto& xt = SS.XTRIAL;
    auto& chg = SS.PRECCHG;

    const int statin = status;  // 1: reject a failed or negative result
    double mass0 = 0.0;         // mass of the feed, g
    for (int i = 1; i <= NAQ; ++i) mass0 = mass0 + n(i) * MOLMASS(i);
    for (int i = 1; i <= NAQ; ++i) SS.XSAVED(i) = n(i);
    for (int k = 1; k <= NAQ; ++k) phamt(k) = 0.0;

    // homogeneous reactions into the list after the phases
    int J2 = 0;
    if (!restorepair(np, statin, status, J2, phlistp + nph)) {
        const unsigned long evals0 = MS.NEVAL;
        SPECIATE(np, J2, phlistp + nph, status);
        SPECIATE(np, J2, phlistp + nph, status);
        if (MS.ITIMEOUT == 1) return;
        keeppair(np, statin, status, J2, phlistp + nph, evals0);
    }
    if (mode != 1) return;

    // reaction list of the Newton runs
    if (statin != 0) {
        for (int p = 1; p <= nph + J2; ++p) rlist(p) = phase(p);
    } else if (nph <= 0) {
        for (int p = 1; p <= J2; ++p) rlist(p) = phase(p);
    } else {
        // candidate mode: reactions chosen among the simple components; positions
        // beyond the ninth keep the conditions' own reactions
        for (int p = 1; p <= NAQ; ++p) rlist(p) = 1;
        int ncand = 0;
        CANDLIST(np, nph, phlistp, ncand, rlist.data());
        for (int p = NAQ + 1; p <= nph + J2; ++p) rlist(p) = phase(p);
    }

    double D = 0.0;  // mass lost between the feed and the precipitated starting state
    if (nph > 0) {
        // largest amount of each phase the solution can give; start at a tenth of it
        for (int p = 1; p <= 50; ++p) {
            amt(p) = 1e30;
            flag(p) = 1;
        }
        for (int k = 1; k <= nph; ++k) {
            const int ph = phase(k);
            for (int i = 1; i <= NAQ; ++i) {
                const int nu = STOICH(i, ph);
                if (nu > 0 && amt(k) * nu > n(i)) amt(k) = n(i) / nu;
            }
            lim(k) = amt(k);
            amt(k) = 0.1 * lim(k);
        }

        // Bracketing, one phase at a time: double the trial amount while the
        // solution stays supersaturated without it, halve it once it is not.
        // Every pass ends a phase or moves its amount by a factor 2, and a
        // trial run need not reach an activity evaluation (no water left, or
        // a time-out), so the amounts alone must end the loop: a finite
        // positive amount passes half its limit or falls below 1e-10 within
        // some 1100 passes, a negative one ends at once, and a zero or
        // infinite one (a constituent that is absent or, after a run-away
        // step, -Inf) cannot move and ends as it is.
        for (;;) {
            int k = 0;
            for (int p = 1; p <= nph; ++p) {
                if (flag(p) < 2) {
                    k = p;
                    break;
                }
            }
            if (k == 0) break;
            const int ph = phase(k);
            for (int i = 1; i <= NAQ; ++i) xt(i) = n(i) - STOICH(i, ph) * amt(k);
            NEWTONEQ(xt.data(), phamtp, mode, 0, J2, phlistp + nph, rlist.data() + nph, status, IMAX, SMAX);
            const double S = MS.LNSATR(ph);
            if (S > 0.0) {
                amt(k) = amt(k) * 2.0;
                if (flag(k) == -1)
                    flag(k) = 2;
                else if (amt(k) > 0.5 * lim(k) || amt(k) == 0.0 || std::isinf(amt(k)))  // cannot grow further
                    flag(k) = 2;
            } else {
                amt(k) = amt(k) * 0.5;
                flag(k) = -1;
                if (amt(k) < 1e-10) flag(k) = 2;
            }
        }

        double F = 1.0;
        if (!SCALETRIAL(np, nph, phlistp, amt.data(), chg.data(), F)) {
            status = 1;
            for (int k = 1; k <= NAQ; ++k) phamt(k) = 0.0;
            if (statin == 1)
                for (int i = 1; i <= NAQ; ++i) n(i) = SS.XSAVED(i);
            return;
        }

        // precipitate the scaled amounts
        for (int k = 1; k <= NAQ; ++k) phamt(k) = 0.0;
        double mph = 0.0;  // mass of the precipitated phases, g
        for (int k = 1; k <= nph; ++k) {
            const int ph = phase(k);
            phamt(k) = F * amt(k);
            mph = mph + MOLMASS(ph) * F * amt(k);
        }
        for (int i = 1; i <= NAQ; ++i) {
            double s = 0.0;
            for (int k = 1; k <= nph; ++k) s = s + STOICH(i, phase(k)) * F * amt(k);
            n(i) = n(i) - s;
        }
        double msol = 0.0;  // mass of the remaining solution, g
        for (int i = 1; i <= NAQ; ++i) msol = msol + n(i) * MOLMASS(i);
        D = mass0 - mph - msol;
    }

    // all conditions together; the collecting row is folded in when nph > 0
    NEWTONEQ(np, phamtp, mode, nph, J2, phlistp, rlist.data(), status, IMAX, SMAX);
    if (MS.ITIMEOUT == 1) return;

    if (statin == 1) {
        for (int k = 1; k <= nph; ++k)
            if (phamt(k) < -1e-10) status = 1;  // a phase amount below -1e-10
        if (status == 1) {
            for (int i = 1; i <= NAQ; ++i) n(i) = SS.XSAVED(i);
            for (int k = 1; k <= NAQ; ++k) phamt(k) = 0.0;
        }
    }

    // relative mass loss; a gain is not tested, and an empty feed's 0/0 compares false
    if (D / mass0 > 1e-10) status = 1;
}

}  // namespace merux

// Homogeneous equilibrium of the aqueous solution (dissociation of water and of
// the dependent species such as HSO4-), and the re-speciation at a new temperature.
#include <cmath>

#include "model/model.hpp"
#include "solver/solver.hpp"

namespace merux {

namespace {

// A dependent species dissociates by its own STOICH column (negative diagonal).
inline bool dependent(int i) { return STOICH(i, i) < 0; }

bool listed(const V1<int>& list, int count, int j) {
    for (int r = 1; r <= count; ++r)
        if (list(r) == j) return true;
    return false;
}

// Formation seeds: a little of every dependent species j is formed back from each
// present constituent v (not H+ or OH-), unless another constituent of j is absent.
void listformation(const V1<double>& n, const V1<int>& list, int& count) {
    const int ih = MS.IHPLUS;
    const int ioh = MS.IOHMINUS;
    for (int v = 2; v <= NAQ; ++v) {
        if (!(n(v) > 1e-30) || v == ih || v == ioh) continue;
        for (int j = 2; j <= NAQ; ++j) {
            if (!dependent(j) || STOICH(v, j) == 0 || listed(list, count, j)) continue;
            bool blocked = false;
            for (int k = 2; k <= NAQ; ++k) {
                if (STOICH(k, j) != 0 && k != ih && k != ioh && k != j && n(k) < 1e-30) blocked = true;
            }
            if (blocked) continue;
            ++count;
            list(count) = j;
            SS.SEED(count) = -1e-6 * n(v);  // runs the dissociation backwards
        }
    }
}

// Moves the amounts along every listed reaction by its seed extent.
void applyseeds(const V1<double>& n, const V1<int>& list, int count) {
    for (int r = 1; r <= count; ++r) {
        const int j = list(r);
        const double xi = SS.SEED(r);
        for (int i = 1; i <= NAQ; ++i) n(i) = n(i) + STOICH(i, j) * xi;
    }
}

}  // namespace

void SPECIATE(double* np, int& count, int* listp, int& status) {
    const V1<double> n{np};
    const V1<int> list{listp};
    auto& seed = SS.SEED;
    const int ih = MS.IHPLUS;
    const int ioh = MS.IOHMINUS;

    for (int i = 1; i <= NAQ; ++i) SS.TALLY(i) = 0.0;
    const bool water = n(1) > 0.0;  // the solution has water to speciate in

    // Water seed: when the H+ and OH- molalities multiply to less than Kw, start
    // the dissociation ten times sqrt(Kw) mol/kg forward.
    const double kgw = 0.001 * MOLMASS(1) * n(1);  // kilograms of water
    const double Kw = std::exp(MS.LNK(1));         // ion product of water, molality scale
    seed(1) = (n(ih) * n(ioh) < kgw * Kw * kgw) ? 10.0 * std::sqrt(Kw) * kgw : 0.0;

    list(1) = 1;
    count = 1;

    // first listing, on the amounts as passed in
    for (int i = 2; i <= NAQ; ++i) {
        if (dependent(i) && n(i) > 1e-30) {
            ++count;
            list(count) = i;
            seed(count) = 1e-6 * n(i);
        }
    }
    listformation(n, list, count);
    applyseeds(n, list, count);

    // second listing, on the seeded amounts
    for (int k = 2; k <= NAQ; ++k) {
        if (dependent(k) && std::fabs(n(k)) > 1e-30 && !listed(list, count, k)) {
            ++count;
            list(count) = k;
            seed(count) = 1e-6 * n(k);
        }
    }
    listformation(n, list, count);
    // all listed reactions once more: a first-listing seed acts twice
    applyseeds(n, list, count);

    // H+/OH- repair: the more negative of the two is lifted to 1 % of its former
    // size above zero, at the expense of water.
    double& w = seed(1);
    w = 0.0;
    if (n(ih) < 0.0) w = 1.01 * n(ih);
    if (n(ioh) < 0.0 && n(ioh) < n(ih)) w = 1.01 * n(ioh);
    n(1) = n(1) + w;
    n(ih) = n(ih) - w;
    n(ioh) = n(ioh) - w;

    // The seeds are 1e-6 of the ion amounts: ions in such excess over the
    // water (some 3e7 mol of SO4-- per kg) that the repair takes more water
    // than there is leave a solution without water, which has no speciation.
    if (water && !(n(1) > 0.0)) {
        status = 1;
        return;
    }

    int imax = 0;
    double smax = 0.0;
    NEWTONEQ(np, SS.TALLY.data(), -1, 0, count, listp, listp, status, imax, smax);  // ideal
    if (MS.ITIMEOUT == 1) return;
    NEWTONEQ(np, SS.TALLY.data(), 1, 0, count, listp, listp, status, imax, smax);  // activities
}

void AQEQLBT(double T, const double* source, int mode, double* target) {
    for (int i = 0; i < NAQ; ++i) target[i] = source[i];  // source may be target
    UNIQPSI(2, NAQ, T);
    STDSTATE(NAQ, T);  // reads PSI: after UNIQPSI
    if (target[0] > 1e-15) {
        int status = 0;
        int imax = 0;
        double smax = 0.0;
        PHASESOLVE(target, SS.NOPHAMT.data(), mode, 0, SS.NOPHLIST.data(), status, imax, smax);
    }
}

}  // namespace merux

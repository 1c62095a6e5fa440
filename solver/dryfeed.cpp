// Bookkeeping on the 9 species amounts that solves no equilibrium: a feed without
// water combined into the simple salts, and amounts rewritten in the basis species.
#include "model/model.hpp"
#include "solver/solver.hpp"

namespace merux {

namespace {

// H+ and OH- neutralised into water, as far as the scarcer of the two goes
void neutralise(V1<double> w) {
    const double a = w(MS.IHPLUS) < w(MS.IOHMINUS) ? w(MS.IHPLUS) : w(MS.IOHMINUS);
    w(1) = w(1) + a;
    w(MS.IHPLUS) = w(MS.IHPLUS) - a;
    w(MS.IOHMINUS) = w(MS.IOHMINUS) - a;
}

}  // namespace

void SALTCOMBINE(const double* XFEED, double* PHAMT) {
    V1<const double> xfeed{XFEED};
    V1<double> phamt{PHAMT};

    for (int j = 1; j <= NCOMP; ++j) phamt(j) = 0.0;
    Arr<double, NAQ> W;  // the amounts not yet placed
    for (int i = 1; i <= NAQ; ++i) W(i) = xfeed(i);
    V1<double> w{W.data()};

    neutralise(w);

    // Each simple component in list order takes as much as its scarcest
    // constituent allows; components of water alone (Ice, H2O(g)) are passed over.
    for (int p = 2; p <= MS.NSIMPLE; ++p) {
        const int j = MS.SIMPLELIST(p);
        bool ionic = false;  // some species other than water in the column
        for (int i = 2; i <= NAQ; ++i) ionic = ionic || STOICH(i, j) != 0;
        if (!ionic) continue;

        double r = 1e35;  // amount of component j the remaining species allow
        for (int i = 1; i <= NAQ; ++i) {
            if (STOICH(i, j) >= 1e-15) {
                const double ri = W(i) / STOICH(i, j);
                if (ri < r) r = ri;
            }
        }
        if (r > 1e-15 && r < 1e35) {
            for (int i = 1; i <= NAQ; ++i)
                if (STOICH(i, j) != 0) W(i) = W(i) - STOICH(i, j) * r;
            phamt(p) = r;
        }
    }

    // Leftover ions, taken as mu units of one salt: its apparent molar mass L/mu
    // names the simple component it stands for, if any.
    double L = 0.0;  // mass of the leftover ions, g
    for (int i = 2; i <= NAQ; ++i) L = L + W(i) * MOLMASS(i);
    if (L >= 1e-15) {
        double Aplus = 1e-15;   // largest cation amount left
        double Aminus = 1e-15;  // largest anion amount left
        for (int i = 2; i <= NAQ; ++i) {
            if (CHARGE(i) > 0 && W(i) > 1e-15 && W(i) > Aplus) Aplus = W(i);
            if (CHARGE(i) < 0 && W(i) > 1e-15 && W(i) > Aminus) Aminus = W(i);
        }
        const double mu = Aplus < Aminus ? Aplus : Aminus;
        const double x = L / mu;  // apparent molar mass of the leftover, g/mol
        for (int p = 1; p <= MS.NSIMPLE; ++p) {
            const double dev = x - MOLMASS(MS.SIMPLELIST(p));
            if ((dev < 0.0 ? -dev : dev) < 0.001) {
                phamt(p) = phamt(p) + mu;
                break;
            }
        }
    }

    // the feed's water and the water of the neutralisation
    phamt(1) = phamt(1) + W(1);
}

void DRYFEED(const double* XFEED, double* XAQ, double* PHAMT, int& NPH, int* IPHLIST) {
    V1<const double> xfeed{XFEED};
    V1<double> xaq{XAQ};
    V1<double> phamt{PHAMT};
    V1<int> iphlist{IPHLIST};

    SALTCOMBINE(XFEED, PHAMT);

    // compact the allocated components into the phase list, in list order
    NPH = 0;
    for (int p = 1; p <= MS.NSIMPLE; ++p) {
        if (phamt(p) > 1e-10) {
            NPH = NPH + 1;
            phamt(NPH) = phamt(p);
            iphlist(NPH) = MS.SIMPLELIST(p);
            if (p != NPH) phamt(p) = 0.0;
        }
    }

    for (int i = 1; i <= NAQ; ++i) xaq(i) = 0.0;
    double T = 0.0;  // feed total
    for (int i = 1; i <= NAQ; ++i) T = T + xfeed(i);
    if (T < 1e-10) NPH = 0;
}

void BASISREDUCE(const double* SRC, double* DST) {
    V1<const double> src{SRC};
    V1<double> dst{DST};

    for (int i = 1; i <= NAQ; ++i) dst(i) = src(i);
    if (NAQ < 2) return;

    for (int j = 2; j <= NAQ; ++j) {
        if (STOICH(j, j) < 0) {
            // a dependent species: split as far as its scarcest reactant (in SRC) goes
            bool first = true;
            double m = 0.0;
            for (int i = 1; i <= NAQ; ++i) {
                if (STOICH(i, j) < 0 && (first || src(i) < m)) {
                    m = src(i);
                    first = false;
                }
            }
            for (int i = 1; i <= NAQ; ++i) dst(i) = dst(i) + STOICH(i, j) * m;
        }
        neutralise(dst);
    }
}

}  // namespace merux

// Equilibrium solver: the dense linear solver, the Newton iteration on reaction
// extents, the aqueous speciation, the equilibrium of a solution with a given set
// of pure phases, the phase-assemblage search and the dry-feed bookkeeping.
//
// Amounts are mol per kilogram of water; species and component numbers are
// 1-based (1 H2O, 2 Na+, 3 H+, ..., 9 NN-, 10..27 the non-aqueous components).
// Arrays are passed as a pointer to their element 1; matrices by column.
#pragma once

#include "model/arr.hpp"
#include "model/model.hpp"
#include "model/tables.hpp"

namespace merux {

struct SolverState {
    // Newton matrix (leading dimension 50): rows 1..J the conditions, columns 1..J
    // the extents, column J+1 minus the saturation indices, row J+1 the collecting row.
    Mat<double, 50, 50> JACRHS;

    // Phase amounts and phase list of every phase-free caller of PHASESOLVE.
    Arr<double, 12> NOPHAMT;
    Arr<int, 12> NOPHLIST;

    // Aqueous species present in the dissolved feed (written by the driver):
    // their number and species numbers in IPRESENT(1..NPRESENT).
    int NPRESENT;
    Arr<int, NCOMP> IPRESENT;

    // NEWTONEQ: full Newton change of each species, sum_j STOICH(i, reaction(j)) x_j
    Arr<double, NAQ> DELTAN;

    // NEWTONEQ: the amounts at the start of each of the last NREPEAT
    // iterations, a hash of them and the extent steps H x_j applied in them,
    // by iteration number modulo NREPEAT; NOREPEATJUMP 1 evaluates every
    // iteration of a run that repeats itself.
    static constexpr int NREPEAT = 16;
    double REPN[NREPEAT][NAQ];
    unsigned long long REPKEY[NREPEAT];
    double REPHX[NREPEAT][50];
    int NOREPEATJUMP;

    // SPECIATE: reaction tallies (the reactant amounts of its Newton runs) and the
    // seed extents of the listed reactions (SEED(1) doubles as scratch of the H+/OH- repair)
    Arr<double, NAQ> TALLY;
    Arr<double, NAQ> SEED;

    // PHASESOLVE work storage
    Arr<double, NAQ> XSAVED;     // the feed as passed in
    Arr<double, 50> TRIALAMT;    // trial amount per phase position
    Arr<double, 50> TRIALLIM;    // largest amount the solution can give per phase position
    Arr<int, 50> IBRACKET;       // 1 not yet bracketed, -1 halved at least once, 2 done
    Arr<double, NAQ> XTRIAL;     // the solution minus one trial amount
    Arr<double, 50> PRECCHG;     // species changes of the scaled trial amounts (1..9 used)
    Arr<int, 12> ISOLVLIST;      // reaction list of the Newton runs
    Arr<int, NAQ> ISPFLAG;       // species flags of CANDLIST

    // The opening speciation pair of PHASESOLVE, kept within one phase search
    // (PHASESEARCH switches it on at its entry and off at its exit): every
    // solve of a search starts from the dissolved feed at the search's
    // temperature, and the pair's outcome is a function of the amounts and
    // the status passed in, bit for bit.
    struct {
        int active;             // 1 while a phase search runs
        int kept;               // 1 when the fields below hold a pair
        Arr<double, NAQ> nin;   // amounts passed in
        int statin;             // status passed in
        Arr<double, NAQ> nout;  // amounts after the pair
        int count;              // homogeneous reactions listed
        Arr<int, NAQ> list;     // and their list
        int status;             // status after the pair
        EvalState eval;         // solution state of its last activity evaluation
    } PAIR;

    // phase search (PHASESEARCH, subsets, dry feed)
};

extern SolverState SS;

// Gaussian elimination with partial pivoting (the later row wins a tie) and back
// substitution, in place; right-hand sides in columns n+1..n+nrhs of A.
// status 0 solved, 1 a pivot below 1e-30 in magnitude.
void GAUSSSOLVE(int ld, int n, int nrhs, double* A, int& status);

// Newton iteration on the extents of the reactions react(1..J) that drive the
// saturation indices of cond(1..J) to 0; J = J1 + J2, J1 phase conditions first.
// reactamt(j) is lowered by every applied extent step of reaction j.
void NEWTONEQ(double* n, double* reactamt, int actflag, int J1, int J2, const int* cond,
              const int* react, int& status, int& IMAX, double& SMAX);

// Homogeneous equilibrium of the 9 species (water and the dependent species):
// lists the reactions into list(1..count), seeds them, runs NEWTONEQ ideal, then
// with activities. status: that of the last NEWTONEQ run, or 1 without a run
// when the seeds drive the water of the solution to or below 0.
void SPECIATE(double* n, int& count, int* list, int& status);

// Sets the temperature state to T and re-speciates source into target (which may be
// the same array); mode 1 adds the Newton solve with activities.
void AQEQLBT(double T, const double* source, int mode, double* target);

// The kept opening pair of the phase-set solves off, and on again (empty)
// when on is true.
void PAIRRESET(bool on);

// Equilibrium of the solution n with the nph pure phases phlist(1..nph);
// phlist needs nph + 2 entries, phamt at least max(9, nph + 2).
// status in: 1 reject a failed or negative result, 0 candidate mode with phases.
void PHASESOLVE(double* n, double* phamt, int mode, int nph, int* phlist, int& status, int& IMAX,
                double& SMAX);

// The common factor F of the trial amounts amt(1..nph) of the phases
// phlist(1..nph): the first of 1, 0.9f, 0.9f^2, ... at which every species of
// n that the scaled amounts take from keeps a positive amount; chg(1..9) the
// species changes at that factor. False when no factor down to a floor passes.
bool SCALETRIAL(const double* n, int nph, const int* phlist, const double* amt, double* chg, double& F);

// Candidate reactions among the simple components for the phases phlist(1..nph).
void CANDLIST(const double* n, int nph, const int* phlist, int& count, int* cand);

// Phase-assemblage search from the dissolved, speciated feed XFEED(1..9).
// IPHLIST needs 12 entries; PHAMT 27.
void PHASESEARCH(const double* XFEED, double* XAQ, double* PHAMT, int& NPH, int* IPHLIST, int& ISTAT);

// First component N+1..NCOMP (not vapour) whose normalised composition matches the
// feed's; KPOS its last constituent species. Runs only while MATCH is 0.
void MATCHCOMP(int N, const double* XFEED, int& MATCH, int& KPOS);

// The M-th K-element subset (lexicographic in positions) of CAND(1..N) into
// OUT(1..K), then OUT(K+1) = 0.
void NTHSUBSET(int M, int K, int N, int* OUT, const int* CAND);

// Number of K-element subsets of N elements.
int BINOMIAL(int K, int N);

// Allocation of a dry feed to the simple components; PHAMT(p) by SIMPLELIST position.
void SALTCOMBINE(const double* XFEED, double* PHAMT);

// Species amounts rewritten in the basis species (dependent species split,
// H+ neutralised with OH-).
void BASISREDUCE(const double* SRC, double* DST);

}  // namespace merux

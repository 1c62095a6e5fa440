// Thermodynamic model of the aqueous Na-H-Cl-SO4-OH-H2O solution: the per-
// computation set-up, the temperature-dependent parameters (ln K, Debye-Hueckel
// A(T), UNIQUAC interaction terms), the activity evaluation (UNIQUAC plus an
// extended Debye-Hueckel term, ions referred to infinite dilution in water),
// saturation indices with the Newton rows of the equilibrium conditions, and the
// Soave-Redlich-Kwong fugacities of the vapour.
//
// All working state of the model lives in one static record, MS, zero when the
// library is loaded. Species and component numbers are 1-based; matrices are
// stored by column (leading dimension 9 for the species matrices).
#pragma once

#include "model/arr.hpp"
#include "model/tables.hpp"

namespace merux {

// Work storage of the UNIQUAC evaluation, shared by UNIQLNGAM and UNIQGAM2 and
// overwritten by every call of either.
struct UniqWork {
    Arr<double, NAQ> thetap;  // theta'_i = q_i / s_q   (theta_i / x_i)
    Arr<double, NAQ> phip;    // phi'_i   = r_i / s_r   (Phi_i / x_i)
    Arr<double, NAQ> v;       // v_i      = r'_i / s_v
    Arr<double, NAQ> rho;     // rho_i    = 1 - phi'_i / theta'_i
    Arr<double, NAQ> lngam;   // ln gamma accumulator (combinatorial + residual)
    Arr<double, NAQ> A;       // A_l = sum_k QMAT(l, k) x_k
    Arr<double, NAQ> B;       // B_l = sum_k SMAT(l, k) x_k
    Arr<double, NAQ> lnB;     // ln B_l
    Arr<double, NAQ> D;       // D_l = d ln B_l / dT
    Mat<double, NAQ, NAQ> E;  // E(l, i) = SMAT(l, i) / B_l
    Mat<double, NAQ, NAQ> F;  // F(l, i) = E(l, i) A_l - QMAT(l, i)
};

struct ModelState {
    // --- set-up (MODELSETUP): follows from the tables alone ---
    Mat<double, NAQ, NAQ> QMAT;           // UNIQUAC surface matrix, diag(q)
    Arr<double, NAQ> RVEC;                // r of the combinatorial term (copy of RPAR)
    Arr<double, NAQ> GINFCOMB;            // combinatorial ln gamma of ion i (2..9) at infinite dilution in water
    int IHPLUS;                           // species number of H+ (cation of the water dissociation)
    int IOHMINUS;                         // species number of OH- (anion of the water dissociation)
    double OMEGAA;                        // Soave-Redlich-Kwong Omega_a
    double OMEGAB;                        // Soave-Redlich-Kwong Omega_b
    Arr<int, 1 + NCOMP - NAQ> SIMPLELIST; // water, then the components made of at most two species
    int NSIMPLE;                          // entries of SIMPLELIST

    // --- temperature set (UNIQPSI, STDSTATE) ---
    Mat<double, NAQ, NAQ> PSI;     // exp(-(u0 + uT (T - Tr))/T), clamped to exp(+-50)
    Mat<double, NAQ, NAQ> DPSIDT;  // d PSI / dT, 1/K
    Mat<double, NAQ, NAQ> SMAT;    // residual sums: SMAT(l, j) = sum_m QMAT(m, j) PSI(m, l)
    Mat<double, NAQ, NAQ> LNSMAT;  // ln SMAT
    Arr<double, NAQ> CVEC;         // pure-species constant 1 + sum_m QMAT(m, j) LNSMAT(m, j)
    Mat<double, NAQ, NAQ> DLNSDT;  // d ln SMAT(l, j) / dT, 1/K
    Arr<double, NCOMP> LNK;        // ln K (molality scale) of each component's reaction, factor included
    double ADH;                    // Debye-Hueckel A(T)
    double BDH;                    // Debye-Hueckel b (1.5)
    double DADT;                   // dA/dT, 1/K
    Arr<double, NAQ> GINFRES;      // residual ln gamma of solute i (2..9) at infinite dilution in water
    Arr<double, NCOMP> LNKFAC;     // ln of the caller's factors on K (components 10..27; 0 for 1..9)

    UniqWork UNIQWORK;             // work storage of UNIQLNGAM / UNIQGAM2

    // --- solution state of the last activity evaluation (ACTRESID) ---
    Arr<double, NAQ> XMOLE;          // mole fractions
    Arr<double, NAQ> LNGAM;          // ln gamma (asymmetric convention for the ions)
    Mat<double, NAQ, NAQ> DLNGDN;    // N d ln gamma_i / d n_j
    Arr<double, NAQ> DLNGDT;         // d ln gamma_i / dT, 1/K
    Arr<double, NCOMP> LNSATR;       // saturation index of every component
    Arr<double, NAQ> LNX;            // ACTRESID work: ln x_i of species 2..9 (-170 at or below 1e-75)
    Arr<double, NAQ> DHWORK;         // DEBYEHUCKEL work: temperature derivative of each Debye-Hueckel term
    struct {
        int pending;        // 1: LNSATR(10..27) of the last evaluation not yet formed
        Arr<double, NAQ> lna;  // ln activity of each species in that evaluation
        unsigned absent;    // bit i set for each ion i absent from it
    } DEFERRED;                      // indices left by a phase-free Newton evaluation (ACTRESID, PHASEINDICES)
    unsigned long NEVAL;             // ACTRESID calls so far (wraps)
    int EVALDONE;                    // 1: the last ACTRESID call formed its indices

    // --- CPU-time limit ---
    double CPUSTART;  // process CPU time at the start of the computation, s
    double CPULIMIT;  // the caller's limit, s
    int ITIMEOUT;     // 1 once the limit has been exceeded

    // --- vapour ---
    double TSYS;                    // system temperature, K
    double PSYS;                    // system pressure, bar
    int IVAPFLAG;                   // 1: subtract the vapour ln fugacity from the index of vapour components
    Arr<int, NAQ> IVAPLIST;         // component number at each vapour-list position
    int NVAPLIST;                   // members of the vapour list
    Arr<double, NAQ> YVAP;          // vapour mole fractions by list position
    Arr<double, NAQ> LNFVAP;        // ln fugacity (bar) by list position
    Arr<double, NAQ> LNPHIVAP;      // ln fugacity coefficient by list position
    Arr<double, NAQ> SRKA;          // pure-component attraction parameter a_p, K^2/bar
    Arr<double, NAQ> SRKB;          // pure-component co-volume b_p, K/bar
    Arr<double, 6> ZROOTS;          // real parts of the three cubic roots, then their imaginary parts
};

extern ModelState MS;

// The solution state that an activity evaluation leaves for later steps to
// read: mole fractions, ln gamma, composition derivatives, saturation indices
// and ln x.
struct EvalState {
    Arr<double, NAQ> XMOLE;
    Arr<double, NAQ> LNGAM;
    Mat<double, NAQ, NAQ> DLNGDN;
    Arr<double, NCOMP> LNSATR;
    Arr<double, NAQ> LNX;
};

// Copies of that state (every index formed), out of MS and back into it.
void EVALSAVE(EvalState& s);
void EVALRESTORE(const EvalState& s);

// Set-up of a computation: UNIQUAC surface matrix and volume copy, infinite-
// dilution combinatorial terms, H+/OH- indices, SRK constants, molar masses of
// components 10..27 from the stoichiometry, list of simple components.
void MODELSETUP();

// UNIQUAC interaction terms PSI, residual sums SMAT/LNSMAT/CVEC for columns
// 1..nrow, and (mode >= 2) their temperature derivatives DPSIDT/DLNSDT, at T (K).
void UNIQPSI(int mode, int nrow, double T);

// ln K of every component's reaction (species 1..n), ADH/BDH/DADT and GINFRES(2..n) at T (K).
void STDSTATE(int n, double T);

// UNIQUAC ln gamma (combinatorial + residual, symmetric convention) of species
// 1..n at mole fractions x; mode 0 none, 1 composition (dlngdn, ld 9), 2 temperature
// (dlngdt), 3 both.
void UNIQLNGAM(int mode, int n, const double* x, double* lngam, double* dlngdn, double* dlngdt);

// The same with the activity-model mode numbering (0/1 ln gamma, 2 +T, 3 +composition, 4 both).
void UNIQGAM(int n, int mode, const double* x, double* lngam, double* dlngdt, double* dlngdn);

// UNIQUAC variant returning by selector gamma (0), x gamma (1) or ln gamma (2),
// with the composition (ld 9) and temperature derivatives of that quantity.
void UNIQGAM2(int mode, int sel, int n, const double* x, double* value, double* dvdn, double* dvdt);

// Debye-Hueckel term and move of the ions to infinite dilution in water, added to
// lngam (and dlngdt, dlngdn ld 9 by mode); status -10 for a non-neutral solution.
void DEBYEHUCKEL(int n, int mode, const double* x, double* lngam, double* dlngdt, double* dlngdn, int& status);

// Activity evaluation of the 9 species amounts n: time limit, mole fractions,
// ln gamma, saturation indices LNSATR and (mode 3, 4) the Newton rows of the J
// conditions into A (ld 50). phasefree: rows for a Newton run without phase
// conditions, which reads no collecting row (it stays 0) and the indices of
// components 10..27 only after its last evaluation: with aqueous conditions
// and the vapour term off these are formed by PHASEINDICES.
void ACTRESID(const double* n, int mode, const int* cond, const int* react, int J, double* A, int actflag,
              int& status, bool phasefree = false);

// LNSATR(10..27) of the last phase-free evaluation that got as far as its
// indices, when ACTRESID left them unformed; nothing otherwise.
void PHASEINDICES();

// Saturation-index vector SI(1..27) of components 10..27 from LNSATR, -50 where a
// constituent ion is missing.
void SATINDEX(const double* n, double* SI);

// Soave-Redlich-Kwong fugacities: comp <= 0 computes LNFVAP/LNPHIVAP of the vapour
// list at TSYS, PSYS, YVAP; comp >= 1 looks up the ln fugacity of that component.
void SRKFUG(int comp, double& value);

// Largest real root (at least 1e-10) of Z^3 + a2 Z^2 + a1 Z + a0 = 0.
void CUBICROOT(double a2, double a1, double a0, double& Z);

// First position of value in list(1..n); n + 1 (1 when n <= 0) and false when absent.
bool IFIND(int n, const int* list, int value, int& position);

// Process CPU time (user plus kernel), seconds.
double CPUTIME();

// The process CPU time as the activity evaluation's time limit reads it: the last
// CPUTIME reading, refreshed when it may be stale; never later than CPUTIME.
double CPUTIMECACHED();

}  // namespace merux

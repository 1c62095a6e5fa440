/*
 * merux: thermodynamic equilibrium of aqueous Na-H-Cl-SO4-OH-H2O solutions.
 *
 * The C interface of the shared libraries libmerux64.so / merux64.dll (64-bit)
 * and libmerux32.so / merux32.dll (32-bit). Every argument is passed by address; no function
 * returns a value. Arrays are plain C arrays whose element 0 is the first
 * entry (component 1, species 1, ...); sizes are given beside each argument.
 *
 * Component order of every 27-entry array (9-entry arrays: the first nine):
 *   1 H2O, 2 Na+, 3 H+, 4 NN+, 5 Cl-, 6 HSO4-, 7 SO4--, 8 OH-, 9 NN-,
 *   10 NaCl, 11 NaCl.2H2O, 12 NaHSO4, 13 NaHSO4.H2O, 14 Na2SO4.NaHSO4,
 *   15 Na2SO4, 16 Na2SO4.10H2O, 17 NaOH, 18 NaOH.H2O, 19 NaOH.2H2O,
 *   20 2NaOH.7H2O, 21 NaOH.4H2O, 22 NaOH.5H2O, 23 NaOH.7H2O, 24 Ice,
 *   25 H2SO4(l), 26 HCl(g), 27 H2O(g).
 * The 18 K factors and each half of the 36 saturation ratios belong to
 * components 10..27.
 *
 * The library keeps its working state in static storage: calls must not
 * overlap. One computation at a time per process, also across threads: two
 * threads calling at once get wrong results and can hang; a multithreaded
 * host serialises its calls (one lock around every call).
 */
#ifndef MERUX_H
#define MERUX_H

/* Calling convention of every export: callee-pops (stdcall) in the 32-bit
 * x86 build, the platform's standard convention elsewhere. */
#if defined(__i386__) || defined(_M_IX86)
#  if defined(_MSC_VER)
#    define MERUX_CALL __stdcall
#  else
#    define MERUX_CALL __attribute__((stdcall))
#  endif
#else
#  define MERUX_CALL
#endif

/* Export marker: the library is built with MERUX_BUILDING defined and hidden
 * default visibility; hosts see plain declarations. On Windows the export
 * table of the DLL comes from its module-definition file alone; hosts import. */
#if defined(_WIN32)
#  if defined(MERUX_BUILDING)
#    define MERUX_API
#  else
#    define MERUX_API __declspec(dllimport)
#  endif
#elif defined(MERUX_BUILDING) && defined(__GNUC__)
#  define MERUX_API __attribute__((visibility("default")))
#else
#  define MERUX_API
#endif

/* Length of the caller's buffer of the four list functions: they always
 * write exactly this many bytes, with no terminating NUL. */
#define MERUX_LISTBUF 20000

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Equilibrium computations --------------------------------------------
 *
 * TEMP   temperature, degrees C
 * KFAC   double[18], factor on the equilibrium constant of components 10..27
 *        (1 leaves the model unchanged); entries below 1e-11 are raised to
 *        1e-11 in place
 * XAQ    double[9] out, equilibrium amounts of the aqueous species, mol
 *        (WAQ: g)
 * XPH    double[27] out, amount of each component present as a separate
 *        phase, mol (WPH: g)
 * IPHASE int[9] in/out, phase list: in, a starting assemblage of component
 *        numbers ended by the first entry that is not positive; out, the
 *        phases found followed by zeros. After a time-out (TLIM set to 0) it
 *        may hold the search's working list instead (a trial set and the
 *        reactions after it, e.g. 17 18 19 22 23 1 6 22 23): not an
 *        assemblage, not to be passed back as a starting list
 * SATR   double[36] out, saturation ratios of components 10..27, first in
 *        the feed solution, then in the equilibrium solution
 * PROPS  double[20] out, properties record: 1 specific enthalpy of the
 *        solution (J/g), 2 of the separate phases (J/g), 3 specific heat
 *        capacity of the solution (J/(g K)), 4 bubble pressure (bar), 5 pH,
 *        6 mean molal activity coefficient, 7 water activity, 8 ionic
 *        strength (mol/kg), 9 solution density (kg/m3), 10 mean density of
 *        the solids (kg/m3), 11..20 zero
 * TLIM   CPU-time limit, s; set to 0 when the computation is abandoned. The
 *        CPU time is compared in whole seconds: a limit of 0.2 lets a call
 *        run about 1 s, a limit of L about L + 1 s
 * IERR   status: 0 success, 1 failure
 */

/* Moles of all 27 components. XIN is overwritten with the dissolved feed per
 * kilogram of water. */
MERUX_API void MERUX_CALL EQLBMM(const double *TEMP, double *XIN, double *KFAC,
                                 double *XAQ, double *XPH, int *IPHASE,
                                 double *SATR, double *PROPS, double *TLIM,
                                 int *IERR);

/* Moles of the 9 aqueous species (XIN double[9], not written), no starting
 * phase list. */
MERUX_API void MERUX_CALL EQLBM(const double *TEMP, const double *XIN,
                                double *KFAC, double *XAQ, double *XPH,
                                double *SATR, double *PROPS, double *TLIM,
                                int *IERR);

/* As EQLBM with grams (WIN double[9], not written); WAQ and WPH in grams,
 * zero unless IERR is 0. */
MERUX_API void MERUX_CALL EQLB(const double *TEMP, const double *WIN,
                               double *KFAC, double *WAQ, double *WPH,
                               double *SATR, double *PROPS, double *TLIM,
                               int *IERR);

/* Grams of all 27 components (WIN double[27], not written) with a starting
 * phase list; WAQ and WPH in grams, zero unless IERR is 0. The grams of the
 * salts are divided by the molar masses as they stand when EQLBX is called:
 * the table's in the first computation of the process, the sums of the
 * formula's species masses after it, so the results of a first EQLBX call
 * differ from later ones with the same input in about the ninth digit. */
MERUX_API void MERUX_CALL EQLBX(const double *TEMP, const double *WIN,
                                double *KFAC, double *WAQ, double *WPH,
                                int *IPHASE, double *SATR, double *PROPS,
                                double *TLIM, int *IERR);

/* ---- Version and component lists ----------------------------------------- */

/* Library version: 3 and 0. */
MERUX_API void MERUX_CALL MERUXVERSION(int *MAJOR, int *MINOR);

/* The 27 component names, or formulas, without trailing blanks, joined by
 * ","; the rest of BUF[MERUX_LISTBUF] is blanks. The middle dot of the
 * formulas is the ISO 8859-1 byte 0xB7. The "2" forms replace, within the
 * list text, blanks and hyphens by "_" (FORMLIST2 keeps the hyphens of the
 * ion formulas), 0xB7 by "*" and 0xDF by "b". IDUMMY is never read (it may
 * be NULL). */
MERUX_API void MERUX_CALL COMPNAMES(char *BUF);
MERUX_API void MERUX_CALL COMPNAMES2(char *BUF);
MERUX_API void MERUX_CALL FORMLIST(char *BUF, const int *IDUMMY);
MERUX_API void MERUX_CALL FORMLIST2(char *BUF, const int *IDUMMY);

#ifdef __cplusplus
}
#endif

#endif /* MERUX_H */

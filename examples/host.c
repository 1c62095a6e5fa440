/* A host program of the merux library: one equilibrium computation for a
 * feed given on the command line,
 *
 *     merux_host TEMP FORMULA=GRAMS ...      e.g.  merux_host 25 H2O=1000 NaCl=400
 *
 * with the temperature in degrees C and the grams of each component by its
 * formula as the library lists them (FORMLIST); "*" or "." stands for the
 * middle dot of the hydrates (NaCl*2H2O, Na2SO4.10H2O). It calls EQLBX with
 * the grams of all 27 components and an empty starting phase list, and prints
 * the phase assemblage, the solution, the saturation ratios above 1, the
 * properties record and the status. It uses only the public header. */
#include <ctype.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "merux.h"

#define NCOMP 27
#define NAQ 9
#define NSAT (NCOMP - NAQ)
#define MIDDOT '\xB7' /* the middle dot of the formulas, ISO 8859-1 */

/* Molar masses of the 9 aqueous species, g/mol, as the library counts them
 * (the placeholder ions NN+ and NN- carry a nominal 199). */
static const double MOLMASS[NAQ] = {18.01528, 22.9897693, 1.00794, 199.0, 35.453,
                                    97.07054, 96.0626,    17.00734, 199.0};

static char formlist[MERUX_LISTBUF];  /* formulas, middle dot as 0xB7 */
static char formlist2[MERUX_LISTBUF]; /* formulas, middle dot as "*" */
static char namelist[MERUX_LISTBUF];

static char form[NCOMP][41];  /* formula j+1, as the library writes it */
static char shown[NCOMP][41]; /* formula j+1 for printing */
static char name[NCOMP][41];  /* name j+1 */

/* Splits a blank-padded comma-separated list into its NCOMP entries. */
static void splitList(const char *buf, char out[NCOMP][41]) {
    int len = MERUX_LISTBUF, k = 0, j;
    while (len > 0 && buf[len - 1] == ' ') --len;
    for (j = 0; j < NCOMP; ++j) {
        int n = 0;
        for (; k < len && buf[k] != ','; ++k)
            if (n < 40) out[j][n++] = buf[k];
        out[j][n] = '\0';
        ++k; /* past the comma */
    }
}

static void usage(const char *prog) {
    int j;
    fprintf(stderr,
            "usage: %s TEMP FORMULA=GRAMS ...\n"
            "  TEMP     temperature, degrees C\n"
            "  FORMULA  a component (\"*\" or \".\" for the middle dot), GRAMS its mass in g (>= 0)\n"
            "  example: %s 25 H2O=1000 NaCl=400\n"
            "components:",
            prog, prog);
    for (j = 0; j < NCOMP; ++j) fprintf(stderr, " %s", shown[j]);
    fputc('\n', stderr);
}

/* A finite number filling the whole text, or 0. */
static int number(const char *s, double *x) {
    char *end;
    if (*s == '\0' || isspace((unsigned char)*s)) return 0;
    *x = strtod(s, &end);
    return *end == '\0' && isfinite(*x);
}

/* Component number (1..NCOMP) of a formula typed by the user, or 0. The
 * middle dot may be typed as "*", "." or the UTF-8 sequence of U+00B7. */
static int component(const char *s, size_t len) {
    char f[41];
    size_t n = 0, k;
    int j;
    for (k = 0; k < len; ++k) {
        char c = s[k];
        if (c == '*' || c == '.') {
            c = MIDDOT;
        } else if ((unsigned char)c == 0xC2 && k + 1 < len && (unsigned char)s[k + 1] == 0xB7) {
            c = MIDDOT;
            ++k;
        }
        if (n == 40) return 0;
        f[n++] = c;
    }
    f[n] = '\0';
    for (j = 0; j < NCOMP; ++j)
        if (n > 0 && strcmp(f, form[j]) == 0) return j + 1;
    return 0;
}

int main(int argc, char **argv) {
    double TEMP, WIN[NCOMP] = {0}, KFAC[NSAT], WAQ[NAQ], WPH[NCOMP], SATR[2 * NSAT], PROPS[20];
    double TLIM = 60.0; /* CPU seconds */
    int IPHASE[9] = {0}; /* no starting assemblage */
    int IERR = -1, major = 0, minor = 0, i, j, k, nph = 0, nsat = 0;
    const int idummy = 0;

    MERUXVERSION(&major, &minor);
    FORMLIST(formlist, &idummy);
    FORMLIST2(formlist2, &idummy);
    COMPNAMES(namelist);
    splitList(formlist, form);
    splitList(formlist2, shown);
    splitList(namelist, name);

    if (argc < 3 || !number(argv[1], &TEMP)) {
        usage(argv[0]);
        return 2;
    }
    for (i = 2; i < argc; ++i) {
        const char *eq = strchr(argv[i], '=');
        double g;
        if (!eq || !(j = component(argv[i], (size_t)(eq - argv[i])))) {
            fprintf(stderr, "%s: unknown component in \"%s\"\n", argv[0], argv[i]);
            usage(argv[0]);
            return 2;
        }
        if (!number(eq + 1, &g) || g < 0) {
            fprintf(stderr, "%s: not a mass in grams in \"%s\"\n", argv[0], argv[i]);
            usage(argv[0]);
            return 2;
        }
        WIN[j - 1] += g; /* a component named twice counts twice */
    }
    for (k = 0; k < NSAT; ++k) KFAC[k] = 1.0; /* the model as it stands */
    for (k = 0; k < 2 * NSAT; ++k) SATR[k] = 0.0;

    EQLBX(&TEMP, WIN, KFAC, WAQ, WPH, IPHASE, SATR, PROPS, &TLIM, &IERR);

    printf("merux %d.%d, %g degC, feed:", major, minor, TEMP);
    for (j = 0, k = 0; j < NCOMP; ++j)
        if (WIN[j] != 0) printf("%s %s %g g", k++ ? "," : "", shown[j], WIN[j]);
    printf("\n\n");

    printf("Separate phases                                          g\n");
    for (i = 0; i < 9 && IPHASE[i] > 0; ++i) {
        j = IPHASE[i] - 1;
        if (j >= NCOMP) continue;
        printf("  %-14s %-36s %12.6g\n", shown[j], name[j], WPH[j]);
        ++nph;
    }
    if (nph == 0) printf("  none\n");

    printf("\nSolution                                                 g       mol/kg\n");
    for (i = 0; i < NAQ; ++i) {
        printf("  %-14s %-36s %12.6g", shown[i], name[i], WAQ[i]);
        if (WAQ[0] > 0)
            printf(" %12.6g\n", WAQ[i] / MOLMASS[i] / (WAQ[0] / 1000.0));
        else
            printf("            -\n");
    }

    printf("\nSaturation ratios above 1                              feed  equilibrium\n");
    for (k = 0; k < NSAT; ++k)
        if (SATR[k] > 1.0 || SATR[NSAT + k] > 1.0) {
            printf("  %-14s %-36s %12.6g %12.6g\n", shown[NAQ + k], name[NAQ + k], SATR[k], SATR[NSAT + k]);
            ++nsat;
        }
    if (nsat == 0) printf("  none\n");

    {
        static const char *const what[10][2] = {
            {"specific enthalpy of the solution", "J/g"},
            {"specific enthalpy of the separate phases", "J/g"},
            {"specific heat capacity of the solution", "J/(g K)"},
            {"bubble pressure of the solution", "bar"},
            {"pH", ""},
            {"mean molal activity coefficient", ""},
            {"water activity", ""},
            {"ionic strength", "mol/kg"},
            {"density of the solution", "kg/m3"},
            {"mean density of the solid phases", "kg/m3"},
        };
        printf("\nProperties\n");
        for (k = 0; k < 10; ++k) printf("  %2d %-42s %14.8g%s%s\n", k + 1, what[k][0], PROPS[k], *what[k][1] ? " " : "", what[k][1]);
    }

    printf("\nStatus %d: %s\n", IERR,
           IERR == 0   ? "success"
           : TLIM == 0 ? "failure, abandoned on the CPU-time limit"
                       : "failure (no water, no solvable phase set or bubble pressure not converged; "
                         "amounts not returned)");
    return IERR == 0 ? 0 : 1;
}

// The C boundary of the shared libraries: each export takes every argument by
// address, as the host passes it, and hands it to the library routine of the
// same name. Scalars that are pure inputs are read here; in/out and output
// scalars are passed on as references to the caller's cells. Nothing of the
// chemistry lives here.
//
// In the 32-bit build MERUX_CALL makes every export callee-pops (4 bytes per
// argument); the linker's version script (on Windows the module-definition
// file) lets exactly these names, and the decorated aliases of the 32-bit
// build, into the export table.
#define MERUX_BUILDING
#include "merux.h"

#include "interface/driver.hpp"
#include "interface/lists.hpp"

extern "C" {

MERUX_API void MERUX_CALL EQLBMM(const double* TEMP, double* XIN, double* KFAC, double* XAQ, double* XPH,
                                 int* IPHASE, double* SATR, double* PROPS, double* TLIM, int* IERR) {
    merux::EQLBMM(*TEMP, XIN, KFAC, XAQ, XPH, IPHASE, SATR, PROPS, *TLIM, *IERR);
}

MERUX_API void MERUX_CALL EQLBM(const double* TEMP, const double* XIN, double* KFAC, double* XAQ, double* XPH,
                                double* SATR, double* PROPS, double* TLIM, int* IERR) {
    merux::EQLBM(*TEMP, XIN, KFAC, XAQ, XPH, SATR, PROPS, *TLIM, *IERR);
}

MERUX_API void MERUX_CALL EQLB(const double* TEMP, const double* WIN, double* KFAC, double* WAQ, double* WPH,
                               double* SATR, double* PROPS, double* TLIM, int* IERR) {
    merux::EQLB(*TEMP, WIN, KFAC, WAQ, WPH, SATR, PROPS, *TLIM, *IERR);
}

MERUX_API void MERUX_CALL EQLBX(const double* TEMP, const double* WIN, double* KFAC, double* WAQ, double* WPH,
                                int* IPHASE, double* SATR, double* PROPS, double* TLIM, int* IERR) {
    merux::EQLBX(*TEMP, WIN, KFAC, WAQ, WPH, IPHASE, SATR, PROPS, *TLIM, *IERR);
}

MERUX_API void MERUX_CALL MERUXVERSION(int* MAJOR, int* MINOR) { merux::MERUXVERSION(*MAJOR, *MINOR); }

MERUX_API void MERUX_CALL COMPNAMES(char* BUF) { merux::COMPNAMES(BUF); }

MERUX_API void MERUX_CALL COMPNAMES2(char* BUF) { merux::COMPNAMES2(BUF); }

MERUX_API void MERUX_CALL FORMLIST(char* BUF, const int* IDUMMY) { merux::FORMLIST(BUF, IDUMMY); }

MERUX_API void MERUX_CALL FORMLIST2(char* BUF, const int* IDUMMY) { merux::FORMLIST2(BUF, IDUMMY); }

}  // extern "C"

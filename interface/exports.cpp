// The C boundary of the shared libraries: each export takes every argument by
// address, as the host passes it, and hands it to the library routine of the
// same name. Scalars that are pure inputs are read here; in/out and output
// scalars are passed on as references to the caller's cells. Nothing of the
// chemistry lives here.
//
// In the 32-bit build MERUX_CALL makes every export callee-pops (4 bytes per
// argument); the linker's version script lets exactly these names into the
// dynamic symbol table.
#define MERUX_BUILDING
#include "merux.h"

#include "interface/lists.hpp"

extern "C" {

MERUX_API void MERUX_CALL MERUXVERSION(int* MAJOR, int* MINOR) { merux::MERUXVERSION(*MAJOR, *MINOR); }

MERUX_API void MERUX_CALL COMPNAMES(char* BUF) { merux::COMPNAMES(BUF); }

MERUX_API void MERUX_CALL COMPNAMES2(char* BUF) { merux::COMPNAMES2(BUF); }

MERUX_API void MERUX_CALL FORMLIST(char* BUF, const int* IDUMMY) { merux::FORMLIST(BUF, IDUMMY); }

MERUX_API void MERUX_CALL FORMLIST2(char* BUF, const int* IDUMMY) { merux::FORMLIST2(BUF, IDUMMY); }

}  // extern "C"

// libFuzzer target: EQLBM, moles of the 9 aqueous species.
#include "fuzz_run.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) { return fuzzargs::initialize(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzzargs::fuzzOne<fuzzargs::Eqlbm>(data, size);
}

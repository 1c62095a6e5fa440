// libFuzzer target: EQLBX, grams of all 27 components with a starting phase list.
#include "fuzz_run.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) { return fuzzargs::initialize(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzzargs::fuzzOne<fuzzargs::Eqlbx>(data, size);
}

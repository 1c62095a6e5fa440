// libFuzzer target: EQLBM, moles of the 9 aqueous species.
#include "fuzz_run.hpp"

namespace {

struct Export {
    static constexpr int NIN = 9;
    static constexpr bool GRAMS = false;
    static constexpr bool LIST = false;
    static constexpr bool INPLACE = false;
    static void call(fuzzargs::Args<NIN>& a) {
        using namespace fuzzargs;
        callEQLBM(a.TEMP.p(), a.XIN.p(), a.KFAC.p(), a.XAQ.p(), a.XPH.p(), a.SATR.p(), a.PROPS.p(), a.TLIM.p(), a.IERR.p());
    }
};

}  // namespace

// The molar masses of components 10..27 settle with the first set-up of the
// process; settle them before the first input so that every input meets the
// same library.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    merux::MODELSETUP();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzargs::fuzzOne<Export>(data, size);
    return 0;
}

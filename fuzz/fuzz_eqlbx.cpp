// libFuzzer target: EQLBX, grams of all 27 components with a starting phase list.
#include "fuzz_run.hpp"

namespace {

struct Export {
    static constexpr int NIN = 27;
    static constexpr bool GRAMS = true;
    static constexpr bool LIST = true;
    static constexpr bool INPLACE = false;
    static void call(fuzzargs::Args<NIN>& a) {
        using namespace fuzzargs;
        callEQLBX(a.TEMP.p(), a.XIN.p(), a.KFAC.p(), a.XAQ.p(), a.XPH.p(), a.IPHASE.p(), a.SATR.p(), a.PROPS.p(),
                  a.TLIM.p(), a.IERR.p());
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

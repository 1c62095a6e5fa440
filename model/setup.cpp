// Per-computation set-up of the model: everything that follows from the tables
// alone. Every run writes the same values.
#include <cmath>

#include "model/model.hpp"

namespace merux {

void MODELSETUP() {
    auto& QMAT = MS.QMAT;
    auto& RVEC = MS.RVEC;
    auto& GINFCOMB = MS.GINFCOMB;
    auto& SIMPLELIST = MS.SIMPLELIST;
    const int nsp = NION + 1;  // aqueous species, water first

    // UNIQUAC surface matrix: the surface parameters on the diagonal.
    for (int j = 1; j <= NAQ; ++j)
        for (int i = 1; i <= NAQ; ++i) QMAT(i, j) = 0.0;
    for (int i = 1; i <= nsp; ++i) QMAT(i, i) = QPAR(i);

    // Volume parameters of the combinatorial term.
    for (int i = 1; i <= nsp; ++i) RVEC(i) = RPAR(i);

    const double rw = RPAR(1);  // r of water
    const double qw = QPAR(1);  // q of water
    for (int i = 2; i <= nsp; ++i) {
        // Ions formed by the dissociation of water; the last match wins, and a
        // cell without a match keeps what it held.
        if (STOICH(i, 1) > 0) {
            if (CHARGE(i) > 0) MS.IHPLUS = i;
            if (CHARGE(i) < 0) MS.IOHMINUS = i;
        }
        // Combinatorial ln gamma of ion i at infinite dilution in water (z/2 = 5).
        const double rho = RPAR(i) * (1.0 / rw);      // Phi_i / x_i in pure water
        const double phi = (qw / QPAR(i)) * rho;      // Phi_i / theta_i in pure water
        GINFCOMB(i) = std::log(rho) + 1.0 - rho - 5.0 * QPAR(i) * (std::log(phi) + 1.0 - phi);
    }

    // Soave-Redlich-Kwong constants, (2^(1/3) - 1)/3 and 1/(9 (2^(1/3) - 1)) as
    // double arithmetic gives them.
    MS.OMEGAB = 0.08664034996495773;
    MS.OMEGAA = 0.4274802335403413;

    // Molar masses of the non-aqueous components from their species.
    if (NCOMP >= NION + 2) {
        for (int j = NION + 2; j <= NCOMP; ++j) {
            double m = 0.0;
            for (int i = 1; i <= nsp; ++i) m += STOICH(i, j) * MOLMASS(i);
            MOLMASS(j) = m;
        }
    }

    // Simple components: water, then every non-aqueous component made of at most
    // two species.
    SIMPLELIST(1) = 1;
    MS.NSIMPLE = 1;
    if (NCOMP >= NION + 2) {
        for (int j = NION + 2; j <= NCOMP; ++j) {
            int nspec = 0;
            for (int i = 1; i <= nsp; ++i)
                if (STOICH(i, j) != 0) ++nspec;
            if (nspec <= 2) {
                MS.NSIMPLE = MS.NSIMPLE + 1;
                SIMPLELIST(MS.NSIMPLE) = j;
            }
        }
    }
}

}  // namespace merux

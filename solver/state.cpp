// The solver's working state: one instance, static storage, zero at load.
#include "solver/solver.hpp"

namespace merux {

SolverState SS;

}  // namespace merux

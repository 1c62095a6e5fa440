// The working state of the property calculations: one static record, zero when
// the library is loaded.
#include "properties/properties.hpp"

namespace merux {

PropState PS;

}  // namespace merux

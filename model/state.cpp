// The model's working state: one static record, zero when the library is loaded.
#include "model/model.hpp"

namespace merux {

ModelState MS;

}  // namespace merux

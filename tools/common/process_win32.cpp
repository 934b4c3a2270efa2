// Windows has no file-size signal, and its heap returns large blocks of
// itself: nothing to set up.

#include "tools/common/process.h"

namespace zelmar {

void PrepareProcess() {}

}  // namespace zelmar

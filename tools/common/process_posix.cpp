// SIGXFSZ ignored, so that write(2) fails with EFBIG; glibc's threshold for
// mapping a block of its own fixed at 1 MiB (it would otherwise rise after
// the first large free, and freed blocks would stay resident).

#include <malloc.h>
#include <signal.h>

#include "tools/common/process.h"

namespace zelmar {

void PrepareProcess() {
  signal(SIGXFSZ, SIG_IGN);
#ifdef M_MMAP_THRESHOLD
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
}

}  // namespace zelmar

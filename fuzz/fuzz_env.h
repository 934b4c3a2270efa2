// The fuzz targets' environment: files in memory, a clock the target sets,
// no program started. One per process, handed to the loaded plug-in.

#ifndef FUZZ_FUZZ_ENV_H_
#define FUZZ_FUZZ_ENV_H_

#include "stats/plugin.h"
#include "stats/test_support/memory_env.h"

namespace zelmar_fuzz {

inline stats::testing::MemoryEnv& FuzzEnv() {
  static stats::testing::MemoryEnv env;
  return env;
}

// Gives the loaded plug-in the in-memory environment; for
// LLVMFuzzerInitialize.
inline int UseFuzzEnv() {
  stats::LoadedPlugin().set_env(&FuzzEnv());
  return 0;
}

}  // namespace zelmar_fuzz

#endif  // FUZZ_FUZZ_ENV_H_

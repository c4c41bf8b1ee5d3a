/*
 * Makes the process undumpable and sets the core size limit to zero, trying both even when the
 * first fails.
 */
#include "platform/ProcessHardening.h"

#include <sys/prctl.h>
#include <sys/resource.h>

namespace quorvel {

bool KeepSecretsOutOfDumps() {
  const bool undumpable = prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) == 0;
  struct rlimit none {};
  const bool noCore = setrlimit(RLIMIT_CORE, &none) == 0;
  return undumpable && noCore;
}

}  // namespace quorvel

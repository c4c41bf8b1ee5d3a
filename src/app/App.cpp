#include "app/App.h"

#include <cstdio>

#include "app/BuildInfo.h"
#include "app/Messages.h"

namespace quorvel {

int RunQuorvel(int argc, char** argv) {
  (void)argc;
  (void)argv;
  std::fprintf(stderr, "%s %s\n", QUORVEL_PRODUCT_NAME, QUORVEL_VERSION);
  return 0;
}

}  // namespace quorvel

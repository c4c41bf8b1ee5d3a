// Where secrets live: pages that are locked in RAM and left out of core dumps, as the kernel
// reports them for this process (/proc/self/smaps), and wiped all at once at an early end.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/SecretHeap.h"
#include "platform/SecureMemory.h"

namespace quorvel {
namespace {

// The VmFlags line of the mapping that holds address p; empty when none does.
std::string VmFlagsOf(const void* p) {
  const auto at = reinterpret_cast<std::uintptr_t>(p);
  std::ifstream smaps("/proc/self/smaps");
  std::string line;
  bool inside = false;
  while (std::getline(smaps, line)) {
    std::uintptr_t from = 0, to = 0;
    char dash = 0;
    std::istringstream head(line);
    if (head >> std::hex >> from >> dash >> to && dash == '-') {
      inside = from <= at && at < to;
      continue;
    }
    if (inside && line.rfind("VmFlags:", 0) == 0) return line;
  }
  return {};
}

TEST(SecretHeap, SecretsLiveInLockedPagesLeftOutOfCoreDumps) {
  SecretString small("hunter2");
  SecureBytes large(300000, 1);
  for (const void* p : {static_cast<const void*>(small.c_str()), static_cast<const void*>(large.data())}) {
    const std::string flags = VmFlagsOf(p);
    ASSERT_FALSE(flags.empty());
    EXPECT_NE(flags.find(" dd"), std::string::npos) << flags;
    // Tests run as root, where locking is always allowed; elsewhere RLIMIT_MEMLOCK may refuse it.
    if (geteuid() == 0 || SecretMemoryLocked()) {
      EXPECT_NE(flags.find(" lo"), std::string::npos) << flags;
    }
  }
  if (geteuid() == 0) {
    EXPECT_TRUE(SecretMemoryLocked());
  }
}

TEST(SecretHeap, AnEarlyEndWipesBuffersStillInUse) {
  SecretString held("still in use");
  SecureBytes bytes(5000, 0x77);
  WipeAllSecretMemory();
  for (char c : held.view()) EXPECT_EQ(c, '\0');
  for (unsigned char c : bytes) EXPECT_EQ(c, 0);
  // The heap goes on working for whatever the end of the process still frees or takes.
  SecretString after("after");
  EXPECT_EQ(after.view(), "after");
}

}  // namespace
}  // namespace quorvel

// The process that holds secrets is not dumpable and writes no core file. Checked in a child
// process, so that the test program itself stays debuggable.
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/ProcessHardening.h"

namespace quorvel {
namespace {

TEST(ProcessHardening, NotDumpableAndNoCoreFile) {
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    const bool ok = KeepSecretsOutOfDumps();
    struct rlimit core {};
    getrlimit(RLIMIT_CORE, &core);
    const bool held = ok && prctl(PR_GET_DUMPABLE) == 0 && core.rlim_cur == 0 && core.rlim_max == 0;
    _exit(held ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace quorvel

// The input and debug logs are written through the names the user gave: never removed first, so
// that -y /dev/full or -z /dev/stderr (a device, a link) keep working, and a log made new is
// private to the user.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/SpecialFiles.h"
#include "tutor/PromptPositions.h"
#include "tutor/TutorFixture.h"

namespace quorvel::test {
namespace {

TEST_F(TutorTest, LogsAreWrittenThroughTheNamesGiven) {
  const std::string device = Path("full");
  ASSERT_TRUE(MakeCharDevice(device, 1, 7));
  const std::string target = Path("debug-target.log");
  const std::string link = Path("debug-link");
  ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
  WriteFileBytes(dir.path() / "script.txt", "answer\n");
  ASSERT_EQ(tutio(st, Path("script.txt").c_str(), "", device.c_str(), link.c_str(), 1), kTutOk);
  ASSERT_EQ(tutPromptLine(st, kPromptAccount), 1);
  tutClose(st);
  EXPECT_EQ(KindOf(device), 'c');
  EXPECT_EQ(KindOf(link), 'l');
  EXPECT_EQ(ReadFileBytes(target).rfind("Tutor Debug file\nanswer\t", 0), 0u);
  struct stat st2 {};
  ASSERT_EQ(stat(target.c_str(), &st2), 0);
  EXPECT_EQ(st2.st_mode & 0777, 0600u);
}

}  // namespace
}  // namespace quorvel::test

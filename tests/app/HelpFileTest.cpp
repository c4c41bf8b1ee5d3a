// The program's folder, the help file beside it, and the product texts.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/HelpFile.h"
#include "app/ProductInfo.h"
#include "platform/BuildInfo.h"
#include "support/TempDir.h"

namespace quorvel {
namespace {

// FolderOfArgument keeps everything before the last '/' or '\\', whichever comes later, so mixed
// separators work; ':' also counts as a cut point ("C:quorvel" gives "C"), and a bare name or a
// null argument gives the empty string.
TEST(ProgramFolder, CutAtTheLastSeparator) {
  EXPECT_EQ(FolderOfArgument("/usr/local/bin/quorvel"), "/usr/local/bin");
  EXPECT_EQ(FolderOfArgument("a\\b/c\\quorvel"), "a\\b/c");
  EXPECT_EQ(FolderOfArgument("a/b\\quorvel"), "a/b");
  EXPECT_EQ(FolderOfArgument("C:quorvel"), "C");
  EXPECT_EQ(FolderOfArgument("quorvel"), "");
  EXPECT_EQ(FolderOfArgument(nullptr), "");
  // The running test's own folder comes from the system, whatever argv[0] says.
  EXPECT_TRUE(std::filesystem::is_directory(ExecutableFolder("quorvel")));
}

// FindHelpFile fills `path` with the candidate entry page even when it returns false, so callers
// always get the place where the help would be.
TEST(HelpFile, AvailableOnlyWhenTheEntryPageIsAReadableFile) {
  test::TempDir dir;
  std::string path;
  EXPECT_FALSE(FindHelpFile(dir.str(), path));
  EXPECT_EQ(path, dir.str() + "/quorvel-help/index.html");

  // create_directories makes index.html itself a directory, which must not count as an available
  // help file.
  std::filesystem::create_directories(dir.path() / "quorvel-help" / "index.html");  // a folder, not a file
  EXPECT_FALSE(FindHelpFile(dir.str(), path));
  // The directory has to go before a regular file can be written at the same path.
  std::filesystem::remove(dir.path() / "quorvel-help" / "index.html");

  test::WriteFileBytes(dir.path() / "quorvel-help" / "index.html", "<html></html>");
  EXPECT_TRUE(FindHelpFile(dir.str(), path));
  EXPECT_EQ(path, dir.str() + "/quorvel-help/index.html");
}

// The bin folder has an empty quorvel-help, so the search moves on to share/quorvel/help beside
// bin; the reported path is the plain joined form with no ".." step in it.
TEST(HelpFile, InstalledTreeKeepsTheHelpUnderShareBesideBin) {
  test::TempDir dir;
  const std::string bin = dir.str() + "/usr/bin";
  std::filesystem::create_directories(bin + "/quorvel-help");
  std::filesystem::create_directories(dir.path() / "usr/share/quorvel/help");
  std::string path;
  test::WriteFileBytes(dir.path() / "usr/share/quorvel/help/index.html", "<html></html>");
  EXPECT_TRUE(FindHelpFile(bin, path));
  EXPECT_EQ(path, dir.str() + "/usr/share/quorvel/help/index.html");

  // A copy beside the executable (a build folder) comes first.
  test::WriteFileBytes(dir.path() / "usr/bin/quorvel-help/index.html", "<html></html>");
  EXPECT_TRUE(FindHelpFile(bin, path));
  EXPECT_EQ(path, bin + "/quorvel-help/index.html");
}

// GetProductAndVersion still returns true when it cuts a text, and the cut always keeps the
// terminator: a 4-byte buffer gives "My " and a 1-byte buffer gives "".
TEST(ProductTexts, CompiledInAndCutToTheBuffers) {
  char name[kProductTextSize], version[kProductTextSize], copyright[kProductTextSize];
  ASSERT_TRUE(GetProductAndVersion(name, sizeof name, version, sizeof version, copyright, sizeof copyright));
  EXPECT_STREQ(name, "My Vaultrix");
  EXPECT_STREQ(version, QUORVEL_VERSION);
  EXPECT_STREQ(copyright, QUORVEL_COPYRIGHT);

  char shortName[4], shortVersion[2], shortCopyright[1];
  ASSERT_TRUE(GetProductAndVersion(shortName, sizeof shortName, shortVersion, sizeof shortVersion, shortCopyright,
                                   sizeof shortCopyright));
  EXPECT_STREQ(shortName, "My ");
  EXPECT_STREQ(shortCopyright, "");
}

}  // namespace
}  // namespace quorvel

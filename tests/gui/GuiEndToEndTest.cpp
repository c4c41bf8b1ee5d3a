// The built program in GUI mode on a virtual display of its own, driven from outside as a user
// would (xdotool types and presses keys into the real windows), its result checked in brief mode.
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "VirtualDisplay.h"
#include "e2e/E2eHelpers.h"

namespace quorvel::test {
namespace {

using namespace std::chrono_literals;

// What the program runs with: the test's display and folders, and the sanitizers' settings of a
// sanitizer build (with the suppressions for libraries Qt brings along).
// The desktop's "open this page" command stands in for a browser: it notes each page in
// <home>/opened.txt, so help can be checked without starting one.
std::vector<std::string> ProgramEnvironment(const std::string& display, const std::string& home) {
  const std::string bin = home + "/bin";
  std::filesystem::create_directories(bin);
  WriteFileBytes(bin + "/xdg-open", "#!/bin/sh\necho \"$1\" >> '" + home + "/opened.txt'\n");
  std::filesystem::permissions(bin + "/xdg-open", std::filesystem::perms::owner_all);
  const char* path = std::getenv("PATH");
  std::vector<std::string> env = {"DISPLAY=" + display, "QT_QPA_PLATFORM=xcb", "HOME=" + home,
                                  "XDG_CONFIG_DIRS=" + home + "/no-config", "XDG_RUNTIME_DIR=" + home,
                                  "PATH=" + bin + ":" + (path != nullptr ? path : "/usr/bin:/bin"),
                                  "LSAN_OPTIONS=suppressions=" QUORVEL_LSAN_SUPPRESSIONS};
  for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS"}) {
    if (const char* value = std::getenv(name)) env.push_back(std::string(name) + "=" + value);
  }
  return env;
}

class GuiEndToEnd : public ::testing::Test {
 protected:
  Vault vault;
  VirtualDisplay display;
  std::string shots = std::string(QUORVEL_SCREENSHOT_DIR) + "/e2e";

  void SetUp() override {
    ASSERT_TRUE(display.Ok()) << "Xvfb did not start";
    std::filesystem::create_directories(shots);
  }

  std::unique_ptr<Spawned> StartProgram(const std::string& args = "") {
    std::vector<std::string> argv = {QUORVEL_BINARY, "-x", vault.base};
    if (!args.empty()) argv.push_back(args);
    return std::make_unique<Spawned>(argv, ProgramEnvironment(), vault.dir.str() + "/gui.out",
                                     vault.dir.str() + "/gui.err");
  }

  std::vector<std::string> ProgramEnvironment() const {
    return test::ProgramEnvironment(display.Name(), vault.dir.str());
  }

  // Waits for a window, photographs the screen, gives the window the keyboard.
  std::string Reach(const std::string& title, const std::string& shot) {
    std::string w = display.WaitForWindow(title);
    if (w.empty()) {
      display.Photograph(shots + "/missing-" + shot + ".png");
      ADD_FAILURE() << "no window \"" << title << "\" (screen in " << shots << "/missing-" << shot << ".png)";
      return w;
    }
    std::this_thread::sleep_for(300ms);  // let it paint before the picture
    display.Photograph(shots + "/" + shot + ".png");
    display.Focus(w);
    return w;
  }
};

TEST_F(GuiEndToEnd, OpensSearchesDisplaysAddsAndExits) {
  ASSERT_EQ(vault.Text(Create("pw") + "3\n" + AddSecretAnswers("Bank", "https://bank.example", "alice", "b4nk!") +
                       AddSecretAnswers("mail", "", "bob", "m41l") + "5\n5\n")
                .exitCode,
            0);
  auto program = StartProgram();
  ASSERT_TRUE(program->Started());

  ASSERT_FALSE(Reach("Input Master Password", "1-password").empty());
  display.Type("pw");
  display.Keys("Return");

  // The search list opens as the user types; the keyboard stays in the search field.
  ASSERT_FALSE(Reach("My Vaultrix", "2-main").empty());
  display.Type("BAN");
  display.Photograph(shots + "/3-search.png");
  display.Keys("Down Return");

  ASSERT_FALSE(Reach("System Data", "4-system-data").empty());
  display.Keys("alt+d");

  ASSERT_FALSE(Reach("My Vaultrix", "5-main-again").empty());
  display.Keys("alt+e");
  ASSERT_FALSE(Reach("Edit", "6-edit").empty());
  display.Keys("alt+a");
  ASSERT_FALSE(Reach("Add System", "7-add").empty());
  display.Type("Shop");
  display.Keys("Tab");
  display.Type("https://shop.example");
  display.Keys("Tab");
  display.Type("carol");
  display.Keys("Tab");
  display.Type("sh0p-pw");
  display.Photograph(shots + "/8-add-filled.png");
  display.Keys("Return");
  ASSERT_FALSE(Reach("Edit", "9-edit-after-add").empty());
  display.Keys("alt+d");

  ASSERT_FALSE(Reach("My Vaultrix", "10-main-end").empty());
  display.Keys("alt+x");
  EXPECT_EQ(program->Wait(20s), 0) << ReadFileBytes(vault.dir.path() / "gui.err");

  ProgramRun shop = vault.Brief("Shop", "pw");
  EXPECT_EQ(shop.out, "sh0p-pw\n") << shop.err;
  ProgramRun bank = vault.Brief("Bank", "pw");
  EXPECT_EQ(bank.out, "b4nk!\n") << bank.err;
}

TEST_F(GuiEndToEnd, FirstRunCreatesTheDatabaseThroughTheWindows) {
  auto program = StartProgram();
  ASSERT_TRUE(program->Started());
  // The build puts the help pages beside the program: a first run opens their index page in the
  // browser instead of the settings notice.
  ASSERT_FALSE(Reach("Information", "first-2-create-notice").empty());
  EXPECT_TRUE(ReadFileBytes(vault.dir.path() / "opened.txt").ends_with("/quorvel-help/index.html\n"))
      << ReadFileBytes(vault.dir.path() / "opened.txt");
  display.Keys("Return");
  ASSERT_FALSE(Reach("Create a Master Password", "first-3-create").empty());
  display.Type("n3w-master");
  display.Keys("Tab");
  display.Type("n3w-master");
  display.Keys("Return");
  ASSERT_FALSE(Reach("My Vaultrix", "first-4-main").empty());
  display.Keys("F1");  // the main window's help topic
  display.Keys("alt+x");
  EXPECT_EQ(program->Wait(20s), 0) << ReadFileBytes(vault.dir.path() / "gui.err");
  EXPECT_TRUE(vault.Has("PASSWD_0"));
  EXPECT_TRUE(ReadFileBytes(vault.dir.path() / "opened.txt").ends_with("/quorvel-help/EnterMasterPassword.htm\n"))
      << ReadFileBytes(vault.dir.path() / "opened.txt");

  // The new master password opens the new file; nothing is stored under any name yet.
  ProgramRun brief = vault.Brief("anything", "n3w-master");
  EXPECT_EQ(brief.out, "");
  EXPECT_EQ(brief.err, "No secret is named \"anything\".\n");
}

TEST(GuiStart, DisplayThatCannotBeOpenedFallsBackToTextModeWithOneLine) {
  Vault vault;
  WriteFileBytes(vault.dir.path() / "quit.txt", "QUIT\n1\n");
  // A display name that no server answers: Qt cannot start, the run goes on in text mode.
  Spawned program({QUORVEL_BINARY, "-x", vault.base, "-i", vault.dir.str() + "/quit.txt"},
                  ProgramEnvironment(":31999", vault.dir.str()), vault.dir.str() + "/run.out",
                  vault.dir.str() + "/run.err");
  EXPECT_EQ(program.Wait(30s), 0);
  EXPECT_EQ(ReadFileBytes(vault.dir.path() / "run.err"),
            "quorvel: the graphical interface could not start; running in text mode.\n");
  EXPECT_TRUE(ReadFileBytes(vault.dir.path() / "run.out").ends_with("The Vaultrix program is done...\n\npress <return> to continue"));
}

}  // namespace
}  // namespace quorvel::test

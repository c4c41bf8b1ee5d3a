// The option scanner as a pure function: every rule of the scan, every value option and every
// message, compared through a one-line summary of what the scan left behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace quorvel {
namespace {

// Builds one comparable line. Flags come first in the fixed order t g r h, then each value only
// when it is set, then next=. Verbosity shows only when non-zero, so a rejected -v that resets it
// to 0 leaves no v= at all. n= and w= follow the Given flags rather than the text, which is why
// empty values still show as "n= w=".
std::string Summary(const CommandLineResult& r) {
  const CommandLineOptions& o = r.options;
  std::string s;
  if (o.textMode) s += "t ";
  if (o.guiRequest) s += "g ";
  if (o.recoverMode) s += "r ";
  if (o.showUsage) s += "h ";
  if (o.verbosity != 0) s += "v=" + std::to_string(o.verbosity) + " ";
  if (!o.szTutInFilename.empty()) s += "i=" + o.szTutInFilename + " ";
  if (!o.szTutOutFilename.empty()) s += "o=" + o.szTutOutFilename + " ";
  if (!o.szTutlogFilename.empty()) s += "y=" + o.szTutlogFilename + " ";
  if (!o.szTutDebugFilename.empty()) s += "z=" + o.szTutDebugFilename + " ";
  if (!o.dataFolder.empty()) s += "x=" + o.dataFolder + " ";
  if (o.systemNameGiven) s += "n=" + o.systemName + " ";
  // The password is copied out of its secure holder into an ordinary string only so that the
  // summary can compare it.
  if (o.masterPasswordGiven) s += "w=" + std::string(o.masterPassword.view()) + " ";
  s += "next=" + std::to_string(r.nextArgument);
  return s;
}

// Joins the messages in the order they were produced, so an expected string in the table lists
// them back to back, each with its own newline.
std::string Errors(const CommandLineResult& r) {
  std::string all;
  for (const auto& e : r.errors) all += e;
  return all;
}

// Puts a program name in argv[0] and ends the list with a null pointer, as a real argv is. argc
// leaves out the null, so {"-t"} gives argc 2. nextArgument counts from argv[0], so an empty list
// yields next=1.
CommandLineResult Parse(std::vector<std::string> args) {
  std::vector<const char*> argv{"quorvel"};
  for (const auto& a : args) argv.push_back(a.c_str());
  argv.push_back(nullptr);
  return ParseCommandLine(static_cast<int>(argv.size() - 1), argv.data());
}

// name becomes the test's name; summary and errors are the expected outputs of Summary and Errors.
struct ScanCase {
  const char* name;
  std::vector<std::string> args;
  const char* summary;
  const char* errors;
};

// Worked readings of the table. In "-itg", -i takes the rest "tg" as its value, so neither t nor g
// is set. In "stops at an operand", next=2 points at "file". A lone "-" is left for the caller
// (next=1), while "--" is consumed (next=2). After -h the scan stops, so next=3 indexes the
// unreported "-?". "verbosity 3" drops the earlier 1 as well. In file names each byte of the
// two-byte é becomes '_', whereas -n keeps its bytes.
const ScanCase kScanCases[] = {
    {"none", {}, "next=1", ""},
    {"grouped letters", {"-tg"}, "t g next=2", ""},
    {"slash prefix", {"/t", "/x", "dir"}, "t x=dir next=4", ""},
    {"value in same argument", {"-ifile.in", "-oout"}, "i=file.in o=out next=3", ""},
    {"value in next argument whatever it begins with", {"-i", "-t"}, "i=-t next=3", ""},
    {"grouped flag then value", {"-tidata"}, "t i=data next=2", ""},
    {"value ends the group", {"-itg"}, "i=tg next=2", ""},
    {"stops at an operand", {"-t", "file", "-g"}, "t next=2", ""},
    {"lone dash stops and stays", {"-", "-t"}, "next=1", ""},
    {"double dash stops and is consumed", {"--", "-t"}, "next=2", ""},
    {"lone slash stops", {"/", "-t"}, "next=1", ""},
    {"repeated file option replaces", {"-i", "a", "-i", "bb"}, "i=bb next=5", ""},
    {"log and debug files", {"-y", "log", "-z", "dbg"}, "y=log z=dbg next=5", ""},
    {"unknown letters ignored", {"-kj", "-t"}, "t next=3", ""},
    {"ignored options with values", {"-u", "a", "-s", "b", "-p", "c", "-m", "d", "-f", "e", "-q", "f", "-dca"},
     "next=14", ""},
    {"question mark", {"-?", "-t"}, "t next=3", "Invalid option received\n"},
    {"recover", {"-r"}, "r next=2", "Recover mode set\n"},
    {"usage stops the scan", {"-r", "-h", "-?"}, "r h next=3", "Recover mode set\n"},
    {"missing -i", {"-t", "-i"}, "t next=3", "Missing mandatory input option\n"},
    {"missing -o", {"-o"}, "next=2", "Missing mandatory output option\n"},
    {"missing -n", {"-n"}, "next=2", "Missing mandatory System Search argument\n"},
    {"missing -w", {"-w"}, "next=2", "Missing mandatory Default Master Password argument\n"},
    {"missing -x", {"-x"}, "next=2", "Invalid option received\n"},
    {"missing -v", {"-v"}, "next=2", "Invalid option received\n"},
    {"missing -q", {"-tq"}, "t next=2", "Invalid option received\n"},
    {"verbosity 2", {"-v", "2"}, "v=2 next=3", ""},
    {"verbosity read like %i", {"-v0x1"}, "v=1 next=2", ""},
    {"verbosity 3", {"-v", "1", "-v", "3"}, "next=5",
     "The debug verbosity option value must be 0, 1, or 2. The value found was 3\nDubug output disabled.\n"},
    {"verbosity -1", {"-v-1"}, "next=2",
     "The debug verbosity option value must be 0, 1, or 2. The value found was -1\nDubug output disabled.\n"},
    {"verbosity not a number keeps the old value", {"-v2", "-v", "abc"}, "v=2 next=4",
     "Unable to decode debug verbosity option value. The argument must be a decimal number. Found abc\n"},
    {"brief arguments", {"-n", "Bank", "-wsecret"}, "n=Bank w=secret next=4", ""},
    {"empty -n and -w still count", {"-n", "", "-w", ""}, "n= w= next=5", ""},
    {"empty -n keeps an earlier name", {"-n", "Bank", "-n", ""}, "n=Bank next=5", ""},
    {"-n copied unchanged", {"-n", "A\tb\xc3\xa9"}, "n=A\tb\xc3\xa9 next=3", ""},
    {"file names made printable", {"-i", "a\tb\xc3\xa9", "-x", "d\x01r"}, "i=a_b__ x=d_r next=5", ""},
};

// The fixture only carries the ScanCase parameter; each table row becomes one test.
class ScanTest : public ::testing::TestWithParam<ScanCase> {};

TEST_P(ScanTest, LeavesOptionsAndMessages) {
  const ScanCase& c = GetParam();
  CommandLineResult r = Parse(c.args);
  EXPECT_EQ(Summary(r), c.summary);
  EXPECT_EQ(Errors(r), c.errors);
}

// gtest needs names made of letters, digits and underscores, so every other character becomes '_'.
// For example, "missing -i" becomes "missing__i" and "verbosity -1" becomes "verbosity__1", which
// keeps the rows unique.
INSTANTIATE_TEST_SUITE_P(Rules, ScanTest, ::testing::ValuesIn(kScanCases),
                         [](const ::testing::TestParamInfo<ScanCase>& info) {
                           std::string n;
                           // The cast avoids passing a negative char to isalnum.
                           for (const char* p = info.param.name; *p; ++p) n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return n;
                         });

// A longer value is cut to 260 characters but still counts as given.
TEST(ScanLimits, MasterPasswordTakesAtMost260Characters) {
  CommandLineResult r = Parse({"-w", std::string(300, 'p')});
  EXPECT_EQ(r.options.masterPassword.size(), 260u);
  EXPECT_TRUE(r.options.masterPasswordGiven);
}

// A value of 260 characters is kept, 261 is cut to 260, and 262 or more is dropped whole.
TEST(ScanLimits, DataFolderCutAt260AndIgnoredFrom262) {
  EXPECT_EQ(Parse({"-x", std::string(260, 'a')}).options.dataFolder.size(), 260u);
  EXPECT_EQ(Parse({"-x", std::string(261, 'a')}).options.dataFolder.size(), 260u);
  EXPECT_EQ(Parse({"-x", std::string(262, 'a')}).options.dataFolder, "");
  // A too-long folder leaves the earlier one in place.
  EXPECT_EQ(Parse({"-x", "keep", "-x", std::string(400, 'a')}).options.dataFolder, "keep");
}

// argv here holds no trailing null and includes the program name, so the indexes match. "secret"
// is argument 2 at offset 0 because the value came in the next argument. "-wother" is argument 3
// at offset 2, just past "-w". The last -w supplies the password.
TEST(ScanLimits, PasswordLocationsPointAtTheValues) {
  std::vector<std::string> args{"quorvel", "-tw", "secret", "-wother"};
  std::vector<const char*> argv;
  for (auto& a : args) argv.push_back(a.c_str());
  CommandLineResult r = ParseCommandLine(static_cast<int>(argv.size()), argv.data());
  ASSERT_EQ(r.passwordArguments.size(), 2u);
  EXPECT_EQ(r.passwordArguments[0].argument, 2);
  EXPECT_EQ(r.passwordArguments[0].offset, 0u);
  EXPECT_EQ(r.passwordArguments[1].argument, 3);
  EXPECT_EQ(r.passwordArguments[1].offset, 2u);
  EXPECT_EQ(r.options.masterPassword.view(), "other");
}

// The rows show the precedence. -t wins over everything, -g wins over brief mode, and brief mode
// needs both -n and -w given, even with empty values.
TEST(RunModeRule, TextBriefAndGui) {
  struct Case {
    std::vector<std::string> args;
    RunMode mode;
  } cases[] = {
      {{}, RunMode::Gui},
      {{"-t"}, RunMode::Text},
      {{"-n", "a", "-w", "b"}, RunMode::Brief},
      {{"-n", "a", "-w", "b", "-g"}, RunMode::Gui},
      {{"-n", "a", "-w", "b", "-t"}, RunMode::Text},
      {{"-n", "a", "-w", "b", "-t", "-g"}, RunMode::Text},
      {{"-n", "a"}, RunMode::Gui},
      {{"-n", "", "-w", ""}, RunMode::Brief},
      {{"-n", "a", "-w"}, RunMode::Gui},  // -w without its value was not given
  };
  for (const Case& c : cases) {
    CommandLineResult r = Parse(c.args);
    // Prints the argument list, so a failing row can be told apart from the others.
    EXPECT_EQ(SettleRunMode(r.options), c.mode) << ::testing::PrintToString(c.args);
  }
}

}  // namespace
}  // namespace quorvel

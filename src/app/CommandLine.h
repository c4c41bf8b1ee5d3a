#pragma once
// The command line: a getopt-style scan of "i:o:x:u:s:p:m:f:n:w:q:v:y:z:rtgdhca" with "-" or "/"
// as the option prefix, the run-mode rule and the usage text. Pure functions: the caller prints.
#include <string>
#include <vector>

#include "platform/SecureMemory.h"

namespace quorvel {

inline constexpr const char* kOptionString = "i:o:x:u:s:p:m:f:n:w:q:v:y:z:rtgdhca";
inline constexpr std::size_t kMaxMasterPasswordArg = 260;
inline constexpr std::size_t kMaxDataFolderArg = 260;

struct CommandLineOptions {
  bool textMode = false;    // -t
  bool guiRequest = false;  // -g
  bool recoverMode = false; // -r (reported, nothing depends on it)
  bool showUsage = false;   // -h: scanning stopped there
  int verbosity = 0;        // -v, 0..2
  // Script engine files (-i, -o, -y, -z); empty when not given.
  std::string szTutInFilename;
  std::string szTutOutFilename;
  std::string szTutlogFilename;
  std::string szTutDebugFilename;
  std::string dataFolder;  // -x, at most 260 characters; empty when not given
  bool systemNameGiven = false;
  std::string systemName;  // -n
  bool masterPasswordGiven = false;
  SecretString masterPassword;  // -w, at most 260 characters
};

struct CommandLineResult {
  CommandLineOptions options;
  // What the scan writes to standard error, in order; each entry carries its own line ends.
  std::vector<std::string> errors;
  int nextArgument = 1;  // index of the first argument not read (operands are ignored)
  // Where -w values sit in argv (argument index, offset of the value), so the caller can blank
  // them once copied and the password does not stay readable in the process's command line.
  struct Location {
    int argument;
    std::size_t offset;
  };
  std::vector<Location> passwordArguments;
};

// Scans argv[1..argc-1]. Unknown letters are ignored; only "?" and missing values give errors.
CommandLineResult ParseCommandLine(int argc, const char* const* argv);

// ParseCommandLine, then the -w values are overwritten in argv, so that the master password does
// not stay readable in the process's command line (ps, /proc/PID/cmdline). main calls it first.
CommandLineResult TakeCommandLine(int argc, char** argv);

enum class RunMode { Gui, Text, Brief };

// GUI by default; text with -t; brief with -n and -w unless -t or -g is given.
RunMode SettleRunMode(const CommandLineOptions& options);

// The usage text written to standard error for -h.
std::string UsageText(const char* productName, const char* productVersion, const char* buildDate,
                      const char* buildTime);

// Copy of a file or folder argument with every byte that is not a printable ASCII character
// replaced by "_".
std::string PrintableCopy(std::string_view arg);

}  // namespace quorvel

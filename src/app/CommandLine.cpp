/*
 * Scans argv getopt-style into a CommandLineResult and collects messages in `errors` instead of
 * printing them. ParseCommandLine walks the option letters: value options go through ApplyValue,
 * and -v is checked by ApplyVerbosity. TakeCommandLine must parse first, because the parse records
 * where each -w value sits, and only then can those values be blanked in argv. SettleRunMode and
 * UsageText depend only on their inputs.
 */
#include "app/CommandLine.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace quorvel {

namespace {

// A -x value of 262 characters or more is dropped; a shorter one is cut to kMaxDataFolderArg, so a
// 261-character value keeps 260.
constexpr std::size_t kIgnoredDataFolderArg = 262;  // this long or longer: not taken at all
constexpr int kMaxVerbosity = 2;

// Only value-taking letters reach this; those without a case here (x, y, z, v and the ignored
// ones) get the generic message.
std::string MissingValueMessage(char letter) {
  switch (letter) {
    case 'i': return "Missing mandatory input option\n";
    case 'o': return "Missing mandatory output option\n";
    case 'n': return "Missing mandatory System Search argument\n";
    case 'w': return "Missing mandatory Default Master Password argument\n";
    default: return "Invalid option received\n";
  }
}

void ApplyVerbosity(CommandLineResult& r, const char* value) {
  // Read like "%i": optional blanks and sign, then decimal, 0x hexadecimal or 0 octal digits.
  errno = 0;
  char* end = nullptr;
  // Base 0 reads "0x2" as 2 and "010" as 8; only a value with no leading number is refused, so
  // "1abc" gives 1.
  long long v = std::strtoll(value, &end, 0);
  if (end == value) {
    r.errors.push_back(std::string("Unable to decode debug verbosity option value. The argument must be a decimal "
                                   "number. Found ") + value + "\n");
    return;
  }
  if (v < 0 || v > kMaxVerbosity) {
    // Clamps the value only so it fits %i: "-5" prints -5, while 99999999999 prints INT_MAX;
    // either way verbosity falls back to 0.
    int shown = v < INT_MIN ? INT_MIN : v > INT_MAX ? INT_MAX : static_cast<int>(v);
    char text[160];
    std::snprintf(text, sizeof text,
                  "The debug verbosity option value must be 0, 1, or 2. The value found was %i\nDubug output "
                  "disabled.\n",
                  shown);
    r.errors.push_back(text);
    r.options.verbosity = 0;
    return;
  }
  r.options.verbosity = static_cast<int>(v);
}

void ApplyValue(CommandLineResult& r, char letter, const char* value) {
  CommandLineOptions& o = r.options;
  std::string_view arg(value);
  switch (letter) {
    case 'i': o.szTutInFilename = PrintableCopy(arg); break;
    case 'o': o.szTutOutFilename = PrintableCopy(arg); break;
    case 'y': o.szTutlogFilename = PrintableCopy(arg); break;
    case 'z': o.szTutDebugFilename = PrintableCopy(arg); break;
    case 'x':
      if (arg.size() < kIgnoredDataFolderArg) o.dataFolder = PrintableCopy(arg.substr(0, kMaxDataFolderArg));
      break;
    case 'n':
      o.systemNameGiven = true;
      // An empty -n still counts as given, which matters to SettleRunMode, but leaves the name
      // empty.
      if (!arg.empty()) o.systemName.assign(arg);
      break;
    case 'w':
      o.masterPasswordGiven = true;
      if (!arg.empty()) o.masterPassword.assign(arg.substr(0, kMaxMasterPasswordArg));
      break;
    case 'v': ApplyVerbosity(r, value); break;
    default: break;  // -u -s -p -m -f -q: accepted and ignored
  }
}

}  // namespace

std::string PrintableCopy(std::string_view arg) {
  std::string out(arg);
  for (char& c : out) {
    unsigned char b = static_cast<unsigned char>(c);
    // Each byte outside printable ASCII is replaced on its own, so a two-byte UTF-8 character
    // becomes "__".
    if (b < 0x20 || b > 0x7E) c = '_';
  }
  return out;
}

CommandLineResult ParseCommandLine(int argc, const char* const* argv) {
  CommandLineResult r;
  int i = 1;
  while (i < argc && argv[i] != nullptr) {
    const char* a = argv[i];
    // The first argument without a prefix ends the scan; it and everything after it stay unread.
    if (a[0] != '-' && a[0] != '/') break;
    if (a[1] == '\0') break;  // a lone "-" (or "/") ends the options and is left unread
    ++i;
    if (a[0] == '-' && a[1] == '-' && a[2] == '\0') break;  // "--" ends the options and is consumed
    for (const char* p = a + 1; *p != '\0'; ++p) {
      char letter = *p;
      // ':' is excluded because strchr would otherwise match the value markers inside
      // kOptionString.
      const char* known = letter == ':' ? nullptr : std::strchr(kOptionString, letter);
      if (known == nullptr) {
        if (letter == '?') r.errors.push_back("Invalid option received\n");
        continue;  // other unknown letters are ignored
      }
      if (known[1] == ':') {
        const char* value = nullptr;
        if (p[1] != '\0') {
          // A value may follow its letter in the same argument: "-tifoo" sets text mode, then
          // gives "foo" to -i.
          value = p + 1;
        } else if (i < argc && argv[i] != nullptr) {
          value = argv[i++];
        }
        if (value == nullptr) {
          r.errors.push_back(MissingValueMessage(letter));
        } else {
          // In both value forms, i - 1 is the argument holding the value. The offset is 2 for
          // "-wsecret" and 0 for a separate "secret".
          if (letter == 'w') r.passwordArguments.push_back({i - 1, static_cast<std::size_t>(value - argv[i - 1])});
          ApplyValue(r, letter, value);
        }
        break;  // the value used up the rest of this argument
      }
      switch (letter) {
        case 't': r.options.textMode = true; break;
        case 'g': r.options.guiRequest = true; break;
        case 'r':
          r.options.recoverMode = true;
          r.errors.push_back("Recover mode set\n");
          break;
        case 'h':
          // -h returns at once, so later letters and arguments are never applied.
          r.options.showUsage = true;
          r.nextArgument = i;
          return r;
        default: break;  // -d -c -a: accepted and ignored
      }
    }
  }
  r.nextArgument = i;
  return r;
}

CommandLineResult TakeCommandLine(int argc, char** argv) {
  CommandLineResult r = ParseCommandLine(argc, argv);
  for (const CommandLineResult::Location& at : r.passwordArguments) {
    char* value = argv[at.argument] + at.offset;
    // strlen covers the whole value still in argv, not just the 260 characters copied into
    // masterPassword.
    SecureWipe(value, std::strlen(value));
  }
  return r;
}

RunMode SettleRunMode(const CommandLineOptions& options) {
  if (options.textMode) return RunMode::Text;
  // Brief mode asks only that -n and -w were given; their values may be empty.
  if (options.systemNameGiven && options.masterPasswordGiven && !options.guiRequest) return RunMode::Brief;
  return RunMode::Gui;
}

std::string UsageText(const char* productName, const char* productVersion, const char* buildDate,
                      const char* buildTime) {
  std::string text;
  text += productName;
  text += " ";
  text += productVersion;
  text += " (";
  text += buildDate;
  text += " ";
  text += buildTime;
  text += ")\n";
  text +=
      "usage: quorvel [-i file] [-o file] [-n system] [-w password] [-x folder] [-y file] [-z file] [-v opt] "
      "[-grth]\n"
      " -i               input file name*\n"
      " -o               output file name*\n"
      " -n               system name\n"
      " -w               master password\n"
      " -x               data folder location\n"
      " -g               GUI mode (default)\n"
      " -r               recover mode\n"
      " -t               text mode\n"
      " -y               input log file name*\n"
      " -z               debug log file name*\n"
      " -v               debug log verbosity*\n"
      " -h               give this help\n"
      "note: use of both -n and -w invokes a special \"brief\" mode unless overridden by -t or -g options\n"
      "(* implies options that apply only to text mode)\n\n";
  return text;
}

}  // namespace quorvel

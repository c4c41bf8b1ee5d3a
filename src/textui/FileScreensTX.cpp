// The text-mode open-file and save-file screens.
#include "textui/FileScreensTX.h"

#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "messages/Messages.h"
#include "tutor/PromptPositions.h"
#include "tutor/Tutor.h"

namespace quorvel {

namespace {

// Answer numbers of the file screen's first field, as tutGetFieldValue(st, 1) reports them.
constexpr int kChangeFolder = 1;
constexpr int kListFolder = 2;
constexpr int kChangeName = 3;
constexpr int kAccept = 4;
constexpr int kCancel = 5;

// The only differences between the open and save screens: which prompt is shown, the name used in
// the getcwd error, and whether Accept requires an existing readable file.
struct ScreenKind {
  int menuPosition;
  const char* functionName;
  bool mustExist;
};

constexpr ScreenKind kOpenScreen{kPromptOpenFile, "GetOpenFileNameTX", true};
constexpr ScreenKind kSaveScreen{kPromptSaveFile, "GetSaveFileNameTX", false};

// Adds a '/' only when the folder lacks one. For example, "/tmp" and "a" give "/tmp/a", while "/"
// and "a" give "/a". An empty folder gives the bare name.
std::string JoinPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// The folder `answer` names, taken from `folder` when relative; empty when it is not a folder.
std::string ResolveFolder(const std::string& folder, const std::string& answer) {
  // Requires a non-empty answer, since answer[0] is read; every caller passes a non-empty string.
  // An answer starting with '/' is taken as absolute.
  std::string wanted = answer[0] == '/' ? answer : JoinPath(folder, answer);
  char resolved[PATH_MAX];
  // realpath fails for a path that does not exist and otherwise resolves "..", "." and symbolic
  // links, so the folder kept is always canonical.
  if (::realpath(wanted.c_str(), resolved) == nullptr) return {};
  struct stat info {};
  // A path that resolves but is a file, not a directory, is also refused with an empty result.
  if (::stat(resolved, &info) != 0 || !S_ISDIR(info.st_mode)) return {};
  return resolved;
}

// On failure the message is reported here and `folder` is left as it was; callers only test the
// result.
bool ChangeFolder(std::string& folder, const std::string& answer) {
  std::string next = ResolveFolder(folder, answer);
  if (next.empty()) {
    ReportMessage("The directory change failed.\n");
    return false;
  }
  folder = next;
  return true;
}

// The listing "dir" would give: folders marked, files with their sizes, names in order.
void ListFolder(TutorState& st, const std::string& folder) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) {
    ReportMessage("The folder %s cannot be listed.\n%s", folder.c_str(), ec.message().c_str());
    return;
  }
  struct Entry {
    std::string name;
    bool isFolder;
    std::uintmax_t size;
  };
  std::vector<Entry> entries;
  // A failed step ends the listing early; the entries gathered so far are still sorted and shown.
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    std::error_code e2;
    // An entry whose type or size cannot be read is listed with size 0 instead of being dropped.
    bool isFolder = it->is_directory(e2);
    std::uintmax_t size = isFolder ? 0 : it->file_size(e2);
    if (e2) size = 0;
    entries.push_back({it->path().filename().string(), isFolder, size});
  }
  // Sorted by plain string comparison of the names, so uppercase names come before lowercase ones.
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
  tutPrintString(st, " Directory of " + folder);
  for (const Entry& e : entries) {
    char line[64];
    if (e.isFolder) {
      // Folders and files share one 14-character column, so names line up after it.
      std::snprintf(line, sizeof line, "   %-14s ", "<DIR>");
    } else {
      std::snprintf(line, sizeof line, "   %14ju ", e.size);
    }
    tutPrintString(st, line + e.name);
  }
  char total[64];
  std::snprintf(total, sizeof total, "   %zu entries", entries.size());
  tutPrintString(st, total);
}

// Returns false only when the prompt itself fails. A line that cannot be read counts as an empty
// answer, which callers treat as "no change".
bool AskLine(TutorState& st, int position, std::string& answer) {
  if (tutPromptLine(st, position) != 1) return false;
  char buffer[kTutMaxLine + 2];
  if (tutGetLine(st, buffer, sizeof buffer) != 0) buffer[0] = '\0';
  answer = buffer;
  return true;
}

// Loops until Accept succeeds, Cancel is chosen or the engine fails. `fileName` changes only on an
// accepted name.
int RunFileScreen(TutorState& st, const ScreenKind& kind, std::string& fileName, std::size_t bufferSize) {
  char cwd[PATH_MAX];
  if (::getcwd(cwd, sizeof cwd) == nullptr) {
    std::string text = std::string("getcwd failed in ") + kind.functionName + " with errno = %i";
    ReportMessage(text.c_str(), errno);
    return kDialogFailed;
  }
  std::string folder = cwd;
  std::string name = fileName;
  std::size_t slash = name.rfind('/');
  // A starting name with a folder begins in that folder. For example, "/home/u/x.db" starts in
  // "/home/u" with name "x.db". If the folder does not resolve, the screen stays in the current
  // folder but still uses just the base name.
  if (slash != std::string::npos) {
    std::string start = ResolveFolder(folder, slash == 0 ? std::string("/") : name.substr(0, slash));
    if (!start.empty()) folder = start;
    name = name.substr(slash + 1);
  }

  while (true) {
    // The folder and name are substituted again on every pass, so changes made through options 1
    // and 3 show on the next screen.
    if (tutPromptScan(st, kind.menuPosition, {{"DEFFOLDER", folder}, {"FILENAME", name}}) != 1) return kDialogFailed;
    switch (tutGetFieldValue(st, 1)) {
      case kChangeFolder: {
        std::string answer;
        if (!AskLine(st, kPromptEnterFolder, answer)) return kDialogFailed;
        if (!answer.empty()) ChangeFolder(folder, answer);
        break;
      }
      case kListFolder:
        ListFolder(st, folder);
        break;
      case kChangeName: {
        std::string answer;
        if (!AskLine(st, kPromptEnterFileName, answer)) return kDialogFailed;
        // An empty answer keeps the current name.
        if (answer.empty()) break;
        std::size_t cut = answer.rfind('/');
        std::string base = cut == std::string::npos ? answer : answer.substr(cut + 1);
        // Only the part after the last '/' is checked against the limit; the folder part may be of
        // any length here.
        if (base.size() > kFileNameMaxLength) {
          ReportMessage("The file name entered is too long. Your name is %i characters.\n  The maximum permitted is %i\n"
                        "  Input discarded.",
                        static_cast<int>(base.size()), static_cast<int>(kFileNameMaxLength));
          break;
        }
        // A name with a folder in it moves to that folder as well.
        if (cut != std::string::npos && !ChangeFolder(folder, cut == 0 ? std::string("/") : answer.substr(0, cut)))
          break;
        // An answer ending in '/', such as "docs/", changes only the folder and keeps the name.
        if (!base.empty()) name = base;
        break;
      }
      case kAccept: {
        std::string full = JoinPath(folder, name);
        // The full path must be shorter than bufferSize. With bufferSize 260, at most 259
        // characters are accepted, and 259 is the maximum reported.
        if (full.size() >= bufferSize) {
          ReportMessage("The combination of file name and directory is too long.\n  The maximum permitted is %i\n"
                        "  Try again with a shorter fully qualified name.",
                        static_cast<int>(bufferSize) - 1);
          break;
        }
        // Only the open screen checks the file: it must be a regular file the process can read.
        // The save screen accepts any name in the folder.
        if (kind.mustExist) {
          struct stat info {};
          if (::stat(full.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || ::access(full.c_str(), R_OK) != 0) {
            ReportMessage("***error*** The file does not exist or is not accessible\n  Try again with a different file.");
            break;
          }
        }
        fileName = full;
        return kDialogChosen;
      }
      case kCancel:
        return kDialogCancelled;
      default:
        break;  // the prompt's type line keeps answers in 1..5
    }
  }
}

}  // namespace

int GetOpenFileNameTX(TutorState& st, std::string& fileName, std::size_t bufferSize) {
  return RunFileScreen(st, kOpenScreen, fileName, bufferSize);
}

int GetSaveFileNameTX(TutorState& st, std::string& fileName, std::size_t bufferSize) {
  return RunFileScreen(st, kSaveScreen, fileName, bufferSize);
}

// The hook keeps a reference to `st`, which must stay valid for as long as the hook is used. The
// second field of the result is always 0.
FileDialogHook TextFileDialogHook(TutorState& st) {
  return [&st](const FileDialogSpec& spec, std::string& fileName) {
    int rc = spec.kind == FileDialogKind::OpenDatabase ? GetOpenFileNameTX(st, fileName, spec.bufferSize)
                                                       : GetSaveFileNameTX(st, fileName, spec.bufferSize);
    return FileDialogResult{rc, 0};
  };
}

}  // namespace quorvel

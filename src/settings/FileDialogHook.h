#pragma once
// The seam between the save, merge and write operations and whatever lets the user pick a file:
// the text-mode file screens, the GUI's file dialogs, or a test. The hook only chooses a name;
// the messages and the probing of the chosen file stay with the caller (settings/FileDialogs.h).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace quorvel {

// File dialog results.
inline constexpr int kDialogChosen = 1;
inline constexpr int kDialogCancelled = 64;
inline constexpr int kDialogFailed = 128;
inline constexpr int kDialogCannotOpen = 256;
inline constexpr int kDialogCannotClose = 512;

inline constexpr std::size_t kFileNameBufferSize = 1024;

enum class FileDialogKind { OpenDatabase, SaveDatabase, SaveResetInstructions };

struct FileDialogFilter {
  std::string label;    // "PASSWD Files(passwd*)"
  std::string pattern;  // "passwd*"
};

// What the dialog is to show. `mustExist` asks for an existing file (open); `confirmOverwrite`
// asks before an existing file is replaced (save).
struct FileDialogSpec {
  FileDialogKind kind = FileDialogKind::OpenDatabase;
  std::string title;
  std::string defaultName;
  std::string defaultExtension;
  std::vector<FileDialogFilter> filters;
  bool mustExist = false;
  bool confirmOverwrite = false;
  std::size_t bufferSize = kFileNameBufferSize;  // the chosen path must be shorter
};

struct FileDialogResult {
  int result = kDialogFailed;   // kDialogChosen, kDialogCancelled or kDialogFailed
  std::uint32_t errorCode = 0;  // the dialog's extended error with kDialogFailed
};

// Fills `fileName` (on entry the default name) and says how the dialog ended.
using FileDialogHook = std::function<FileDialogResult(const FileDialogSpec& spec, std::string& fileName)>;

}  // namespace quorvel

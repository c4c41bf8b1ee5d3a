#pragma once
// The program's own folder and the help topics installed beside it.
#include <string>

namespace quorvel {

// Help topics are HTML files in this folder beside the executable; the entry page is checked.
inline constexpr const char* kHelpFolderName = "quorvel-help";
inline constexpr const char* kHelpFileName = "quorvel-help/index.html";
inline constexpr std::size_t kMaxCurrentFolderPath = 260;

// The folder of the running executable (from the system, else from argv0 cut at its last "/" or
// "\", else at its last ":"); empty when neither names a folder.
std::string ExecutableFolder(const char* argv0);

// argv0 cut at its last "/" or "\" (whichever is later), else at its last ":"; else empty.
std::string FolderOfArgument(const char* argv0);

// Sets helpPath to <folder>/quorvel-help/index.html (the current folder when exeFolder is empty)
// and returns true when that is an existing regular file that opens for reading.
bool FindHelpFile(const std::string& exeFolder, std::string& helpPath);

}  // namespace quorvel

#pragma once
// The program's own folder and the help topics installed beside it.
#include <string>

namespace quorvel {

// Help topics are HTML files in one folder, the entry page index.html among them: beside the
// executable in a build folder, under share/ next to bin/ in an installed tree.
inline constexpr const char* kHelpFolderName = "quorvel-help";
inline constexpr const char* kInstalledHelpFolder = "../share/quorvel/help";
inline constexpr const char* kHelpIndexName = "index.html";
inline constexpr std::size_t kMaxCurrentFolderPath = 260;

// The folder of the running executable (from the system, else from argv0 cut at its last "/" or
// "\", else at its last ":"); empty when neither names a folder.
std::string ExecutableFolder(const char* argv0);

// argv0 cut at its last "/" or "\" (whichever is later), else at its last ":"; else empty.
std::string FolderOfArgument(const char* argv0);

// Looks for the entry page in <folder>/quorvel-help/, then in <folder>/../share/quorvel/help/
// (folder: exeFolder, or the current folder when exeFolder is empty). Returns true and sets
// helpPath to the first that is an existing regular file that opens for reading; otherwise
// returns false with helpPath naming the page beside the executable. The topic pages sit beside
// the entry page.
bool FindHelpFile(const std::string& exeFolder, std::string& helpPath);

}  // namespace quorvel

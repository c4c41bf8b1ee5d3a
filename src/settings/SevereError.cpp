// The severe-error dialog and the reset instructions file it can write.
#include "settings/SevereError.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "messages/Messages.h"
#include "settings/FileDialogs.h"
#include "store/TagTime.h"
#include "texts/MemFileSystem.h"

namespace quorvel {

namespace {

constexpr std::uint32_t kSevereErrorStyle = kMbYesNoCancel | kMbIconQuestion;  // 0x23
// "No" means "let me wait and ask me again"; an answer source that can only say No (a script
// run dry, a closed terminal) must not keep the program asking for ever.
constexpr int kMaxSevereErrorQuestions = 100;

constexpr const char* kSevereErrorText =
    "The error that was just encountered is a significant problem. In addition to possibly loosing any changes "
    "that you just made, the program's password database file may just have become scrambled. The most likely "
    "cause is that the Windows File Manager has crashed. If this is the case, you will likely see other "
    "manifestations (such as your desktop disappearing). If you think File Manager crashed, you could wait to "
    "see if it recovers on its own. To do so, press the \"no\" button below.\nIf you would like the program to "
    "save a text file to your desktop that describes how to manually recover your passwords, press the \"yes\" "
    "button.\nPressing the \"Cancel\" button will ignore the error and attempt to continue.\nDo you wish to create "
    "the recover instructions file?%&";

void WriteResetInstructions(SaveContext& ctx) {
  std::string fileName;
  int rc = SaveResetInstructionsDialog(ctx, fileName);
  if (rc == kDialogCancelled) return;
  if (rc != kDialogChosen) {
    ReportMessage("SaveFileDialg for text file failed!\nAborting write...");
    return;
  }
  std::string fileTime;
  if (GetFileTime2(fileName.c_str(), fileTime) != kFileTimeOk) {
    ReportMessage("GetFileTime2 on text file failed!\nAborting write...");
    return;
  }
  const std::string settingsFolder = FolderOf(ctx.paths.settingsPath);
  const std::string executableFolder = ctx.executableFolder.empty() ? std::string("/") : ctx.executableFolder;
  WriteTextResource(kResetInstructionsResource, fileName,
                    {{"SETTINGSLOCATION", settingsFolder}, {"EXECUTABLELOCATION", executableFolder}});
}

}  // namespace

std::string FolderOf(const std::string& path) {
  std::size_t cut = path.rfind('/');
  if (cut == std::string::npos) return "/";
  return path.substr(0, cut);
}

int SevereErrorDialog(SaveContext& ctx) {
  int answer = kIdCancel;
  if (ctx.canAskUser) {
    for (int asked = 0; asked < kMaxSevereErrorQuestions; ++asked) {
      SetMessageCaption("Select Yes, No, or Cancel");
      answer = ReportMessage(kSevereErrorText, kSevereErrorStyle);
      SetMessageCaption(nullptr);
      if (answer != kIdNo) break;
      answer = kIdCancel;
    }
  }
  if (answer == kIdYes) {
    WriteResetInstructions(ctx);
    return kIdYes;
  }
  // Cancel (and any other way out): the newest list entry names the copy that failed.
  ctx.settings.local.RemoveNewest();
  if (ctx.settings.local.Count() == 0) ctx.settings.local.Clear();
  return kIdCancel;
}

int WriteTextResource(const char* resource, const std::string& outFile, const TextPairs& pairs) {
  std::string text = GetMemFile(resource);
  if (text.empty()) return kTextNoResource;
  // The carried text may end in the zero byte of a C string; it has no place in a text file.
  while (!text.empty() && text.back() == '\0') text.pop_back();
  std::optional<SecretString> replaced = ReplaceText2(text, pairs);
  if (!replaced) return kTextNoResource;

  // Written through the name the user gave (a link or a device keeps working); made private when new.
  const int fd = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  std::FILE* f = fd >= 0 ? fdopen(fd, "w") : nullptr;
  if (f == nullptr && fd >= 0) ::close(fd);
  if (f == nullptr) {
    ReportMessage("unable to create the output text file...\nYour disk may be full or you might not have "
                  "permission to write to this folder.\nTry a different location.");
    return kTextCannotCreate;
  }
  bool ok = std::fwrite(replaced->c_str(), 1, replaced->size(), f) == replaced->size();
  ok = (std::fclose(f) == 0) && ok;
  if (!ok) {
    ReportMessage("An error occurred while creating the %s file.\nYour disk may be full or there was an operating "
                  "system or hardware problem...",
                  outFile.c_str());
    return kTextCannotWrite;
  }
  return kTextWritten;
}

}  // namespace quorvel

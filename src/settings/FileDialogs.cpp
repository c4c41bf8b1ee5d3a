// The file dialogs of merge, write and the reset instructions around the SaveContext's hook.
#include "settings/FileDialogs.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "messages/Messages.h"
#include "messages/StringTable.h"

namespace quorvel {

namespace {

// Starts the name at the spec's default so the hook sees it on entry. Without a hook the result is
// kDialogFailed with error code 0, and the caller's failure message then shows 0x0.
FileDialogResult Choose(SaveContext& ctx, const FileDialogSpec& spec, std::string& fileName) {
  fileName = spec.defaultName;
  if (!ctx.fileDialog) return FileDialogResult{kDialogFailed, 0};
  FileDialogResult r = ctx.fileDialog(spec, fileName);
  // A name the buffer could not hold is no choice at all.
  if (r.result == kDialogChosen && fileName.size() >= spec.bufferSize) r = FileDialogResult{kDialogFailed, 0};
  return r;
}

// Opens the chosen file the given way and closes it again: proves the choice can be used.
int Probe(const std::string& fileName, int flags) {
  // The 0600 mode matters only when O_CREAT makes a new file, which is then readable and writable
  // by its owner alone (less any umask). O_CLOEXEC keeps the probe descriptor out of any child
  // process started meanwhile.
  int fd = ::open(fileName.c_str(), flags | O_CLOEXEC, 0600);
  if (fd < 0) {
    ReportMessage("CreateFile Failed!\nUnable to open file for write.");
    return kDialogCannotOpen;
  }
  // An interrupted close is not reported, so EINTR still counts as a usable choice.
  if (::close(fd) != 0 && errno != EINTR) {
    ReportMessage("CloseHandle Failed!\nUnable to close file handle.");
    return kDialogCannotClose;
  }
  return kDialogChosen;
}

// The open and save database dialogs share these filters, so both offer the same "passwd*"
// pattern.
std::vector<FileDialogFilter> DatabaseFilters() {
  return {{"PASSWD Files(passwd*)", "passwd*"}, {"All Files(*.*)", "*.*"}};
}

}  // namespace

FileDialogSpec OpenDatabaseSpec() {
  FileDialogSpec spec;
  spec.kind = FileDialogKind::OpenDatabase;
  spec.title = "Open PASSWD File";
  spec.defaultName = "PASSWD";
  spec.filters = DatabaseFilters();
  spec.mustExist = true;
  return spec;
}

FileDialogSpec SaveDatabaseSpec() {
  FileDialogSpec spec;
  spec.kind = FileDialogKind::SaveDatabase;
  spec.title = "Save Password Database File";
  spec.defaultName = "PASSWD";
  spec.filters = DatabaseFilters();
  spec.confirmOverwrite = true;
  return spec;
}

FileDialogSpec ResetInstructionsSpec() {
  FileDialogSpec spec;
  spec.kind = FileDialogKind::SaveResetInstructions;
  spec.title = "Save Reset Instructions File";
  spec.defaultName = "ResetInstructions.txt";
  spec.defaultExtension = "txt";
  spec.filters = {{"Text Files(ResetInstructions*.txt)", "*.txt"}, {"All Files(*.*)", "*.*"}};
  spec.confirmOverwrite = true;
  return spec;
}

// A cancel and a failure both clear the name, so the caller never acts on a stale default. Any
// hook result other than chosen or cancelled is reported as a failure with the hook's error code.
int OpenDatabaseFileDialog(SaveContext& ctx, std::string& fileName) {
  FileDialogResult r = Choose(ctx, OpenDatabaseSpec(), fileName);
  if (r.result == kDialogCancelled) {
    ReportMessage("The Open File command was cancelled!");
    fileName.clear();
    return kDialogCancelled;
  }
  if (r.result != kDialogChosen) {
    ReportMessage("GetOpenFileName Failed!\nError code returned was 0x%x.", r.errorCode);
    ReportCommonDialogError(r.errorCode);
    fileName.clear();
    return kDialogFailed;
  }
  // A hook may report a choice with an empty name. It is returned as chosen without a probe, and
  // the callers in MergeWrite treat the empty name as nothing to do.
  if (fileName.empty()) return kDialogChosen;
  int rc = Probe(fileName, O_RDONLY);
  if (rc != kDialogChosen) return rc;
  // The file is named only after the read-only probe has succeeded, so a file that cannot be
  // opened is never announced.
  if (ctx.namesChosenFiles) ReportMessage("Opening %s", fileName.c_str());
  return kDialogChosen;
}

int SaveDatabaseFileDialog(SaveContext& ctx, std::string& fileName) {
  FileDialogResult r = Choose(ctx, SaveDatabaseSpec(), fileName);
  if (r.result == kDialogCancelled) {
    ReportMessage("The Save File command was cancelled!");
    fileName.clear();
    return kDialogCancelled;
  }
  if (r.result != kDialogChosen) {
    ReportMessage("GetSaveFileName Failed!\nError code returned was 0x%x.", r.errorCode);
    ReportCommonDialogError(r.errorCode);
    fileName.clear();
    return kDialogFailed;
  }
  // The empty name is returned as chosen here too, without a probe.
  if (fileName.empty()) return kDialogChosen;
  // Created when new, but an existing file is not emptied: if the write fails it keeps its contents.
  return Probe(fileName, O_WRONLY | O_CREAT);
}

int SaveResetInstructionsDialog(SaveContext& ctx, std::string& fileName) {
  FileDialogResult r = Choose(ctx, ResetInstructionsSpec(), fileName);
  if (r.result == kDialogCancelled) {
    ReportMessage("The Save Reset Instructions File command was cancelled!");
    fileName.clear();
    return kDialogCancelled;
  }
  // Unlike the database dialogs, an empty name counts as a failure here, so the reset instructions
  // always get a file.
  if (r.result != kDialogChosen || fileName.empty()) {
    ReportMessage("SaveTextHelpFile Failed!\nError code returned was 0x%x.", r.errorCode);
    ReportCommonDialogError(r.errorCode);
    fileName.clear();
    return kDialogFailed;
  }
  // O_TRUNC empties an existing file already at the dialog, which the database save dialog avoids.
  int rc = Probe(fileName, O_WRONLY | O_CREAT | O_TRUNC);
  if (rc != kDialogChosen) return rc;
  if (ctx.namesChosenFiles)
    ReportMessage("The Save Reset Instructions File will be saved at %s", fileName.c_str());
  return kDialogChosen;
}

}  // namespace quorvel

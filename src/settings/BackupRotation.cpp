// End-of-run rotation of the numbered kept copies.
#include "settings/BackupRotation.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "messages/ErrorText.h"
#include "messages/Messages.h"
#include "platform/FileOps.h"
#include "settings/KeptCopies.h"
#include "settings/SettingsFile.h"
#include "settings/SevereError.h"
#include "store/TagTime.h"

namespace quorvel {

namespace {

constexpr const char* kDigits = "0123456789";
constexpr std::size_t kMaxCounterDigits = 18;  // fits a 64-bit counter with room to add one
constexpr std::size_t kErrorTextSize = 256;

struct TagParts {
  std::int64_t month = 0, day = 0, year = 0, hour = 0, minute = 0;
};

// Read as decimal: "%i" would take "08" and "09" (August, September, the 8th and 9th) for broken
// octal and stop there.
TagParts ReadTagParts(const std::string& tag) {
  int v[5] = {0, 0, 0, 0, 0};
  std::sscanf(tag.c_str(), "%d-%d-%d  %d:%d", &v[0], &v[1], &v[2], &v[3], &v[4]);
  return TagParts{v[0], v[1], v[2], v[3], v[4]};
}

std::string ErrorText(int error) {
  char text[kErrorTextSize];
  GetErrorText(text, sizeof text, error);
  return text;
}

// Deletes the scratch copy of a run that changed nothing.
void DropUnchangedScratch(SaveContext& ctx) {
  const std::string& working = ctx.paths.workingPath;
  // When the run worked on a database file directly (no scratch copy), that file is the data.
  if (working.empty() || working != ctx.paths.scratchPath || !PathExists(working)) return;
  if (!RemoveFile(working)) {
    int error = errno;
    ReportMessage("Unable to delete the scratch file.\nCheck file permisions, ownership, and \"read only\" satatus "
                  "or manually delete the file.\nIt's location is:\n%s\nThe Windows error number is %x\n"
                  "Windows says:\n\"%s\"",
                  working.c_str(), static_cast<unsigned>(error), ErrorText(error).c_str());
  }
}

bool WriteSettings(SaveContext& ctx) {
  return WriteLocalSettings(ctx.paths.settingsPath, ctx.settings) == kSettingsWriteOk;
}

// The copy could not be made: the user decides; Cancel drops the entry that names the missing copy.
void AfterRotationFailure(SaveContext& ctx) {
  if (SevereErrorDialog(ctx) == kIdCancel) WriteSettings(ctx);
}

// A new copy never takes the name of a file already there (a copy the list lost track of, or a
// file of the user's): it moves on to the next free number. Empty when no name fits the path.
std::string FreeBackupName(std::string name) {
  while (name.size() < kLongPathSize && PathExists(name)) name = NextBackupName(name);
  if (name.size() >= kLongPathSize) {
    ReportMessage("Error updating backup file name data.");
    return {};
  }
  return name;
}

}  // namespace

std::int64_t BackupAgeMinutes(const std::string& newestTag, const std::string& nowTag) {
  TagParts n = ReadTagParts(newestTag);
  TagParts c = ReadTagParts(nowTag);
  return (((((c.year - n.year) * 365 - n.month * 28 - n.day) * 24 - n.hour) * 60 - n.minute) +
          (((c.month * 28 + c.day) * 24 + c.hour) * 60 + c.minute));
}

std::string NextBackupName(const std::string& name) {
  const std::size_t cut = name.rfind('_');
  const bool counted = cut != std::string::npos && name.size() - cut - 1 <= kMaxCounterDigits &&
                       name.find_first_not_of(kDigits, cut + 1) == std::string::npos;
  // Without a number of its own the name counts from "_0", so its next name ends in "_1".
  std::string prefix = counted ? name.substr(0, cut + 1) : name + '_';
  unsigned long long number = counted ? std::strtoull(name.c_str() + cut + 1, nullptr, 10) : 0;
  prefix.append(std::to_string(number + 1));
  return prefix;
}

void RotateBackups(SaveContext& ctx) { RotateBackups(ctx, CurrentTagText()); }

void RotateBackups(SaveContext& ctx, const std::string& nowTag) {
  LocalKeptFiles& list = ctx.settings.local;
  // Nothing was saved this run: there is nothing to keep, only the scratch copy to remove. (Going
  // on would list a copy for a file that does not exist.)
  if (!ctx.changesPending) {
    DropUnchangedScratch(ctx);
    return;
  }
  const std::string& working = ctx.paths.workingPath;
  // Copies are only ever named, replaced or deleted inside this run's data folder, whatever
  // paths the list was given.
  if (!ctx.paths.dataFolder.empty()) ResolveKeptCopies(list, ctx.paths.dataFolder);

  std::string backupName;
  if (list.Count() == 0) {
    backupName = FreeBackupName(ctx.paths.databasePath + "_0");
    if (backupName.empty()) {
      ctx.settings.saveFailed = true;
      return;
    }
    list.Append(backupName, nowTag);
    // A list that does not name the new copy would hide it at the next start: keep the scratch
    // file instead, so that start offers to recover it.
    if (!WriteSettings(ctx)) return;
  } else {
    backupName = list.BackupFileName.back();
    std::int64_t age = BackupAgeMinutes(list.BackupFileDate.back(), nowTag);
    if (list.MinAgeDifference == 0 || age > list.MinAgeDifference) {
      backupName = FreeBackupName(NextBackupName(backupName));
      if (backupName.empty()) {
        ctx.settings.saveFailed = true;
        return;
      }
      const int keep = list.NumberOfFilesToKeep > 0 ? list.NumberOfFilesToKeep : 1;
      while (list.Count() >= keep) {
        const std::string oldest = list.BackupFileName.front();
        // Never delete the file this run is about to replace or is working on.
        if (oldest != working && oldest != backupName && PathExists(oldest) && !RemoveFile(oldest)) {
          ReportMessage("Unable to delete old backup file.\nfilename : %s\nYou should check the file permissions)",
                        oldest.c_str());
        }
        list.RemoveOldest();
      }
      list.Append(backupName, nowTag);
      if (!WriteSettings(ctx)) return;
    }
    // Otherwise the newest copy is younger than the minimum age difference: it is replaced and
    // the list stays as it is.
  }

  if (working == backupName) return;
  if (PathExists(backupName) && !IsRegularFile(backupName)) {
    ReportMessage("unable to delete backup file.\nData not saved");
    AfterRotationFailure(ctx);
    return;
  }
  // rename() replaces an existing copy in one step, so there is no moment without either file.
  if (!IsRegularFile(working) || std::rename(working.c_str(), backupName.c_str()) != 0) {
    ReportMessage("unable to copy scratch file to backup file.\nData not saved\n"
                  "Try recovering data from the scratch file by re-executing the program");
    AfterRotationFailure(ctx);
    return;
  }
  FlushFolderOf(backupName);
  ctx.changesPending = false;
}

void EndOfRunBackups(SaveContext& ctx, int runResult) {
  if (ctx.settings.saveFailed) return;
  if (runResult == kEndProgram) {
    // Nothing to keep, but an untouched scratch copy left behind would make the next start ask
    // to recover from a crash that never happened.
    if (!ctx.changesPending) DropUnchangedScratch(ctx);
    return;
  }
  RotateBackups(ctx);
}

}  // namespace quorvel

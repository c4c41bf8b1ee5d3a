// Start-up discovery of the data folder and of the database file the run opens.
#include "app/DataFolder.h"

#include <cerrno>
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <vector>

#include "messages/ErrorText.h"
#include "messages/Messages.h"
#include "platform/AppDataFolder.h"
#include "platform/FileOps.h"
#include "settings/KeptCopies.h"

namespace quorvel {

namespace {

constexpr std::size_t kErrorTextSize = 256;

// A failure reported on the spot may leave nothing in the log: no empty message after it.
void ShowLog(const StartupLog& log) {
  if (!log.text.empty()) ReportMessage("%s", log.text.c_str());
}

// A kept copy counts as present when it is a regular file whose path fits the path buffers.
bool KeptCopyExists(const std::string& path) {
  return path.size() < kLongPathSize && IsRegularFile(path);
}

std::string SettleBaseFolder(const DiscoveryInputs& inputs, StartupLog& log) {
  std::string base;
  if (!inputs.baseOverride.empty()) {
    // Kept copies are listed by full path, so a relative -x folder is pinned to where we start.
    std::error_code ec;
    std::filesystem::path abs = std::filesystem::absolute(inputs.baseOverride, ec);
    base = ec ? inputs.baseOverride : abs.lexically_normal().string();
    if (base.size() > 1 && base.back() == '/') base.pop_back();
    return base;
  }
  base = LocalAppDataFolder();
  if (!base.empty()) return base;
  log.Append(
      "Could not find your local application data folder!\nPossible incompatable Windows version...\nAttempting to "
      "locate the folder that the exe file is in.");
  base = CurrentFolder();
  if (base.empty())
    log.Append(
        "..\nCould not find the folder for the exe file!\nProbable incompatable Windows version or inadequate user "
        "privileges.\nI don't know where to find or create the Vaultrix supporting files.\nTry installing the "
        "program in a different folder or seek help from your local computer expert.");
  return base;
}

// Reads the settings; an empty or unreadable file is replaced by a default one and read again.
// `copiesFound`: database copies lie in the folder, so an empty file is no first run and its
// first-run notice would mislead.
bool ReadSettingsAtStart(const DiscoveryInputs& inputs, SettingsState& settings, const DataLocations& paths,
                         bool copiesFound) {
  SettingsReadOptions options = inputs.settingsOptions;
  if (copiesFound) options.showFirstRunHelp = [] { return true; };
  int rc = ReadSettings(paths.settingsPath, kSettingsKindLocal, settings, options);
  if (rc == kSettingsCannotOpen || rc == kSettingsEmpty) {
    WriteLocalSettings(paths.settingsPath, settings);
    rc = ReadSettings(paths.settingsPath, kSettingsKindLocal, settings, options);
  }
  // A damaged settings file must not be taken for a first run: that would start a new, empty
  // database and lose track of the kept copies.
  return rc == kSettingsOk;
}

// Picks the newest kept copy, or the newest older one that still exists. Empty when none does.
std::string ChooseKeptCopy(const DiscoveryInputs& inputs, const SettingsState& settings) {
  // A copy of the names: the severe-error dialog may drop entries from the list.
  const std::vector<std::string> names = settings.local.BackupFileName;
  const std::string& newest = names.back();
  if (KeptCopyExists(newest)) return newest;
  ReportMessage(
      "Database file does not exsist.\nPossible bad settings file, corrupted file system, or someone attempted to "
      "move the database files.\nThe file should be located at:\n%s",
      newest.c_str());
  if (inputs.showSevereError) inputs.showSevereError();
  ReportMessage("%s will now try to find an older Database file to open.%!", inputs.productName.c_str());
  for (std::size_t i = names.size() - 1; i-- > 0;) {
    if (!KeptCopyExists(names[i])) continue;
    ReportMessage("%s found the following file and will now try to read it:\n%s.%!", inputs.productName.c_str(),
                  names[i].c_str());
    return names[i];
  }
  ReportMessage("%s cound not find an older Database file\n%!", inputs.productName.c_str());
  return {};
}

// Like a loose key file, a data folder that someone else owns or may write to is refused: its
// files could be swapped for ones that capture the master password or the secrets.
bool DataFolderIsPrivate(const std::string& folder) {
  unsigned owner = 0;
  switch (CheckFolderAccess(folder, owner)) {
    case FolderAccess::Private:
      return true;
    case FolderAccess::OtherOwner:
      ReportMessage(
          "The data folder \"%s\" belongs to another user (user id %u).\nIt must belong to the user running the "
          "program: change its owner (chown) or start with -x and a folder of your own.",
          folder.c_str(), owner);
      return false;
    case FolderAccess::WritableByOthers:
      ReportMessage(
          "The data folder \"%s\" can be written by other users.\nRemove their write permission (chmod go-w \"%s\") "
          "and start the program again.",
          folder.c_str(), folder.c_str());
      return false;
    case FolderAccess::Unreadable:
    default:
      ReportMessage("The data folder \"%s\" cannot be examined.\nCheck that it is a folder you own.", folder.c_str());
      return false;
  }
}

}  // namespace

void StartupLog::Append(std::string_view more) {
  std::size_t room = kStartupLogSize - 1 > text.size() ? kStartupLogSize - 1 - text.size() : 0;
  text.append(more.substr(0, room));
}

int CheckSingleInstance(const std::string& dataFolder, InstanceLock& lock) {
  std::string lockPath = dataFolder + kInstanceLockFileName;
  switch (lock.Acquire(lockPath)) {
    case InstanceLock::Result::Acquired:
      return kOnlyInstance;
    case InstanceLock::Result::HeldElsewhere:
      ReportMessage("The program is already open...");
      return kInstanceRefused;
    case InstanceLock::Result::Failed:
    default: {
      int err = errno;
      ReportMessage("CreateEvent %s failed during check for multiple instances, LastError = (%d)", lockPath.c_str(),
                    err);
      return kInstanceRefused;
    }
  }
}

int GetSettingsFileName(const std::string& base, StartupLog& log, DataLocations& paths) {
  if (base.size() >= kBaseFolderLimit) {
    ReportMessage("The length of \"%s\" is too long!\nIt must be shorter than %i", base.c_str(),
                  static_cast<int>(kBaseFolderLimit));
    return kNameBaseTooLong;
  }
  if (!IsDirectory(base)) {
    ReportMessage(
        "The folder \"%s\" does not exist...\nIf you specified a -x calling argument, it is wrong.\nIf you did not "
        "specify -x, then there must be a permission or ownership problem with this folder.",
        base.c_str());
    return kNameBaseMissing;
  }
  log.Append("\nThe path exsists...");

  std::string folder = base + "/" + kDataFolderName;
  if (IsDirectory(folder)) {
    log.Append("\nThe passwdData folder exsists...");
  } else {
    log.Append("\nThe passwdData folder does not exsist.\nAttempting to create it...");
    if (!CreatePrivateFolder(folder)) {
      log.Append(
          "\nFolder creation failed.\nPossible security settings, user privelege problem, or the disk is full...");
      return kNameDataFolderNotCreated;
    }
  }

  if (!DataFolderIsPrivate(folder)) return kNameFolderNotPrivate;
  if (CheckSingleInstance(folder + "/", paths.instanceLock) != kOnlyInstance) return kNameAnotherInstance;

  std::string settings = folder + "/" + kLocalSettingsFileName;
  paths.settingsPath = settings;
  if (PathExists(settings)) {
    log.Append("\nThe PasswdSettings.ini file exsists...");
    CreateResult rc = ProbeWritable(settings);
    if (rc == CreateResult::CreateFailed) {
      log.Append(
          "\nInitialization Failed!\nUnable to open settings file for read.\nIt's possible that the file attributes "
          "or ownership is incorrect.\nRename or delete the file and re-run the program to create an new (default) "
          "settings file.");
      return kNameSettingsNotOpenable;
    }
    if (rc == CreateResult::CloseFailed) {
      ReportMessage("CloseHandle Failed!\nUnable to close settings file handle.");
      return kNameSettingsNotClosed;
    }
    return kNameOk;
  }
  log.Append(
      "\nThe PasswdSettings.ini file does not exsist.\nThis is not normal if the passwdData folder exsists.\n"
      "Attempting to creat an empty settings file...");
  CreateResult rc = CreateEmptyFile(settings);
  if (rc == CreateResult::CreateFailed) {
    log.Append(
        "\nInitialization Failed!\nUnable to create a new settings file.\nIt's possible that the folder attributes "
        "or ownership is incorrect or the disk is full.");
    return kNameSettingsNotCreated;
  }
  if (rc == CreateResult::CloseFailed) {
    ReportMessage("CloseHandle Failed!\nUnable to close settings file handle.");
    return kNameNewSettingsNotClosed;
  }
  return kNameOk;
}

namespace {

// Saves write "<file>.tmpXXXXXX" beside their target and rename it over the target once complete.
// A run killed in between leaves the unfinished file behind; with the data folder locked by this
// run, any such file is stale and holds nothing the target does not.
void RemoveUnfinishedWrites(const std::string& dataFolder) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dataFolder, ec)) {
    std::string name = entry.path().filename().string();
    for (const char* target : {kScratchFileName, kLocalSettingsFileName}) {
      std::string prefix = std::string(target) + ".tmp";
      bool unique = name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0 &&
                    std::all_of(name.end() - 6, name.end(), [](unsigned char c) { return std::isalnum(c) != 0; });
      if (unique && entry.is_regular_file(ec)) {
        std::filesystem::remove(entry.path(), ec);
      }
    }
  }
}

// The settings list was lost while copies remain: list them by their own save dates (the newest
// is then opened) instead of starting a new database whose rotation would write over them.
void AdoptFoundCopies(const LocalKeptFiles& found, SettingsState& settings, const DataLocations& paths) {
  settings.local.BackupFileName = found.BackupFileName;
  settings.local.BackupFileDate = found.BackupFileDate;
  settings.firstRun = false;
  WriteLocalSettings(paths.settingsPath, settings);
  ReportMessage(
      "The settings file listed no database files, but %i were found in %s.\nThe list was rebuilt from their "
      "save dates; the newest, %s, will be opened.%!",
      found.Count(), paths.dataFolder.c_str(), found.BackupFileName.back().c_str());
}

}  // namespace

int DiscoverDatabase(const DiscoveryInputs& inputs, SettingsState& settings, DataLocations& paths) {
  StartupLog log;
  paths.databasePath = kScratchFileName;

  std::string base = SettleBaseFolder(inputs, log);
  if (base.empty()) {
    ShowLog(log);
    return kDiscoveryNotFound;
  }
  paths.base = base;

  int nameRc = GetSettingsFileName(base, log, paths);
  if (nameRc == kNameAnotherInstance || nameRc == kNameFolderNotPrivate) return kDiscoveryStop;
  if (nameRc != kNameOk) {
    ShowLog(log);
    return kDiscoveryNotFound;
  }
  std::size_t cut = paths.settingsPath.find_last_of("\\/");
  paths.dataFolder = paths.settingsPath.substr(0, cut + 1);
  paths.scratchPath = paths.dataFolder + kScratchFileName;
  RemoveUnfinishedWrites(paths.dataFolder);

  LocalKeptFiles found;
  FindKeptCopies(paths.dataFolder, found);
  if (!ReadSettingsAtStart(inputs, settings, paths, found.Count() > 0)) {
    ShowLog(log);
    return kDiscoveryNotFound;
  }
  // The list holds full paths, but a copied or moved folder must work on its own copies only.
  ResolveKeptCopies(settings.local, paths.dataFolder);
  if (settings.local.Count() == 0 && found.Count() > 0) AdoptFoundCopies(found, settings, paths);

  // A scratch file left behind means the last run ended abnormally; it is dealt with before any
  // kept copy is chosen.
  bool readOnly = false;  // nothing may be copied or written: the scratch file is not ours
  if (PathExists(paths.scratchPath)) {
    if (!inputs.canAskUser) {
      // Nobody here can answer the recovery question, but the scratch file holds the newest data:
      // it is read where it lies, nothing is written, and the file and the question stay for the
      // next run that can ask. An empty one (a first run cut short) holds nothing to read.
      readOnly = true;
      std::error_code ec;
      if (std::filesystem::file_size(paths.scratchPath, ec) > 0 && !ec) {
        ReportMessage("The last run ended unexpectedly: this look-up reads the changes it left, which stay for the "
                      "next text or window run of %s to recover.",
                      inputs.productName.c_str());
        paths.databasePath = paths.scratchPath;
        paths.workingPath.clear();
        return kDiscoveryOk;
      }
    }
  }
  if (PathExists(paths.scratchPath) && !readOnly) {
    int answer = ReportMessage(
        "The last execution of the program appears to have ended unexpectedly.\nDo you wish to attempt a recovery "
        "of the last changes?%?");
    if (answer == kIdYes) {
      paths.databasePath = paths.scratchPath;
      paths.workingPath = paths.scratchPath;
      paths.recoveredScratch = true;
      return kDiscoveryOk;
    }
    if (!RemoveFile(paths.scratchPath)) {
      int err = errno;
      char text[kErrorTextSize];
      GetErrorText(text, sizeof text, err);
      ReportMessage(
          "Scratch file delete failed.\nCheck file permisions, ownership, and \"read only\" satatus or manually "
          "delete the file.\nIt's location is:\n%s\nThe Windows error number is %x\nWindows says:\n\"%s\"",
          paths.scratchPath.c_str(), err, text);
      return kDiscoveryStop;
    }
  }

  if (settings.local.Count() == 0) {
    paths.databasePath = paths.scratchPath;  // first run: the new database is created here
  } else {
    std::string chosen = ChooseKeptCopy(inputs, settings);
    if (chosen.empty()) return kDiscoveryNotFound;
    // A look-up (nobody to ask, nothing it may change) reads the newest copy where it lies: no
    // scratch copy is made, so it writes nothing at all.
    if (!inputs.canAskUser) readOnly = true;
    if (!readOnly && !CopyFileNoOverwrite(chosen, paths.scratchPath)) {
      ReportMessage("Copy of database to scratch file location failed.\nCheck file permisions or disk possibly full.");
      return kDiscoveryNotFound;
    }
    paths.databasePath = chosen;
  }
  if (readOnly) {
    paths.workingPath.clear();
  } else {
    paths.workingPath = paths.scratchPath;
  }

  if (PathExists(paths.databasePath)) return kDiscoveryOk;
  CreateResult rc = CreateEmptyFile(paths.databasePath);
  if (rc == CreateResult::CloseFailed) {
    ReportMessage("CloseHandle Failed!\nUnable to close PASSWD file handle.");
    return kDiscoveryNotFound;
  }
  if (rc == CreateResult::CreateFailed) {
    log.Append(
        "\nInitialization Failed!\nUnable to create a new PASSWD file.\nIt's possible that the folder attributes or "
        "ownership is incorrect or the disk is full.");
    ShowLog(log);
    return kDiscoveryNotFound;
  }
  return kDiscoveryOk;
}

}  // namespace quorvel

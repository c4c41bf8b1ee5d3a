#pragma once
// The operations that change secrets: add, the change write-back, delete, and the field rules
// they share. Each one sorts and merges the table afterwards and then calls the save hook
// (the run's SaveDatabase); the saver reports its own failures, and an add tells its caller
// whether the secret reached the file.
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/SecureMemory.h"
#include "store/SecretTable.h"

namespace quorvel {

// Saves the table after a change: kResultOk (1) when the file holds the table. nullptr saves
// nothing (tests, batch callers).
using SaveHook = std::function<int()>;
// Asked before an add is stored (the text-mode summary and question); false declines.
using ConfirmHook = std::function<bool()>;

// Which front end drives an operation: the wording of some messages and the reaction to a
// failed field copy differ.
enum class EditUi { Gui, Text };

// Results of AddSecret.
inline constexpr int kAddFailed = 0;
inline constexpr int kAddDone = 1;
inline constexpr int kAddDeclined = 2;  // text mode: user said No, or a field copy failed
inline constexpr int kAddNotSaved = 3;  // in the table, but the save failed (the saver said why)

// Results of StampIfChanged; 2 and 4 mean "changed".
inline constexpr int kStampNewAbsent = 1;
inline constexpr int kStampOldAbsent = 2;
inline constexpr int kStampEqual = 3;
inline constexpr int kStampDifferent = 4;

// Results of ApplySecretChanges.
inline constexpr int kChangeRefused = 0;
inline constexpr int kChangeDone = 1;

// The four input buffers of a new secret; AddSecret wipes them once the secret is stored.
struct SecretInput {
  SecretString name;
  SecretString location;
  SecretString user;
  SecretString password;
  void Wipe() {
    name.clear();
    location.clear();
    user.clear();
    password.clear();
  }
};

// The four fields of a secret, for the length rule.
enum class SecretField { Name, Location, User, Password };

// A field of kFieldMaxLength characters or fewer passes; a longer one is reported with the
// front end's message and refused.
bool CheckFieldLength(SecretField field, std::string_view value, EditUi ui);

// A value whose characters the file can hold (printable ASCII and TAB) passes; any other is
// reported, naming the field as `what` and listing the allowed characters, and refused. Every
// field a user types is checked where it is typed, so that nothing unstorable reaches the table
// (a save would fail, and every save after it).
bool CheckFieldCharacters(std::string_view value, const char* what);

// True when a live record other than `except` has the name `name`, compared without regard to case
// (the merge would fold the two into one secret) over the first 255 characters.
bool NameInUse(const SecretTable& table, std::string_view name, std::int32_t except = 0);

// 1 new absent, 2 old absent (tag stamped), 3 equal, 4 different (tag stamped).
int StampIfChanged(const SecretString* newValue, const SecretString* oldValue, std::tm& tag);

// Adds a live secret from `input` (name required, unique among live records, every field at most
// 254 characters). kAddDone, kAddFailed, or kAddDeclined when `confirm` says No (text mode);
// kAddNotSaved when `save` does not return kResultOk (the secret must not be reported saved).
int AddSecret(SecretTable& table, SecretInput& input, EditUi ui, const ConfirmHook& confirm,
              const SaveHook& save);

// Marks record r deleted: live flag 0, location, user and password wiped and freed, a new record
// date. Returns r, or 0 after "Error updating change date tag." (or for an r out of range).
std::int32_t DeleteSecret(SecretTable& table, std::int32_t r, const SaveHook& save);

// One auxiliary entry in an edit (entries 2k and 2k + 1 form auxiliary password k): its label,
// value and hide flag.
struct AuxEntryEdit {
  SecretString name;
  SecretString value;
  bool hide = false;
};

// A working copy of a secret for the change dialog and the text-mode change screen.
struct SecretEdit {
  SecretString name;
  SecretString location;
  SecretString user;
  SecretString password;
  bool archived = false;
  bool hideUser = false;
  bool hidePassword = true;
  std::vector<AuxEntryEdit> aux;  // two per auxiliary password, at most 10
};

// Copies live record r into an edit (false when r is out of range or deleted).
bool LoadSecretEdit(const SecretTable& table, std::int32_t r, SecretEdit& edit);

// Writes an edit back into live record r: each field replaced and its tag stamped when it differs,
// the auxiliary list resized to the edit's entries, the archive and hide bits taken over, then a
// new record date whether or not anything differed, sort and merge, save. A name that is empty,
// too long or already used by another live secret is refused with its message, as is a new entry
// count that is odd or above 10 (a count the list already has is kept); nothing changes then.
int ApplySecretChanges(SecretTable& table, std::int32_t r, const SecretEdit& edit, EditUi ui,
                       const SaveHook& save);

}  // namespace quorvel

/*
 * Validates and applies the adding, deleting and editing of secrets in a SecretTable, whose
 * parallel columns are indexed by row from 1 to count. Before touching the table, add and edit
 * check that the name is present, that each field fits the length limit and holds only packable
 * characters, and that the name is not taken ignoring case. After a change the table goes through
 * SortAndMergeTable, which can move rows, and then the optional save hook. LoadSecretEdit copies a
 * row into a SecretEdit and ApplySecretChanges writes one back, stamping only the tags of values
 * that changed.
 */
#include "store/RecordEditing.h"

#include <algorithm>

#include <cstring>
#include <new>
#include <string>

#include "crypto/TextPacking.h"
#include "messages/Messages.h"
#include "messages/ResultCodes.h"
#include "store/AuxPasswords.h"
#include "store/SortAndMerge.h"
#include "store/TagTime.h"

namespace quorvel {
namespace {

// Names are compared over at most their first 255 characters, so two names that agree on those
// count as the same.
constexpr std::size_t kNameCompareLength = 255;

// The message reported when copying the given field into the table fails; values outside the four
// fields get an empty string.
const char* CopyFailureMessage(SecretField field) {
  switch (field) {
    case SecretField::Name: return "Error updating system name data.";
    case SecretField::Location: return "Error updating web location data.";
    case SecretField::User: return "Error updating system user account data.";
    case SecretField::Password: return "Error updating system password data.";
  }
  return "";
}

void ReportNameMissing(EditUi ui) {
  ReportMessage(ui == EditUi::Gui ? "You must enter a System Name" : "You must enter a name for your Secret");
}

void ReportNameInUse(EditUi ui, const SecretString& name) {
  if (ui == EditUi::Gui) {
    ReportMessage("You must specify a unique System Name");
  } else {
    ReportMessage("The name \"%s\" is allready in use.\nYou must specify a unique Secret Name", name.c_str());
  }
}

// The field's label in messages, which differs between the GUI and the text interface for the name
// and user fields.
const char* FieldName(SecretField field, EditUi ui) {
  switch (field) {
    case SecretField::Name: return ui == EditUi::Gui ? "System Name" : "Secret Name";
    case SecretField::Location: return "Web Location";
    case SecretField::User: return ui == EditUi::Gui ? "User Account" : "User Name";
    case SecretField::Password: return "Password";
  }
  return "";
}

// Checks the four fields in order, length before characters, and stops at the first one that
// fails, so the user sees a single message.
bool FieldsFit(const SecretString& name, const SecretString& location, const SecretString& user,
               const SecretString& password, EditUi ui) {
  const struct {
    SecretField field;
    const SecretString& value;
  } fields[] = {{SecretField::Name, name},
                {SecretField::Location, location},
                {SecretField::User, user},
                {SecretField::Password, password}};
  for (const auto& f : fields) {
    if (!CheckFieldLength(f.field, f.value.view(), ui)) return false;
    if (!CheckFieldCharacters(f.value.view(), FieldName(f.field, ui))) return false;
  }
  return true;
}

// Only the characters of auxiliary texts are checked here; their length is cut to kFieldMaxLength
// when they are stored.
bool AuxTextsFit(const SecretEdit& edit) {
  for (const AuxEntryEdit& e : edit.aux) {
    if (!CheckFieldCharacters(e.name.view(), "Aux Secret Name") ||
        !CheckFieldCharacters(e.value.view(), "Aux Secret Value")) {
      return false;
    }
  }
  return true;
}

// Sets or clears the hide bit of an entry, stamping its flags tag when the bit changes.
void SetHideFlag(AuxEntry& entry, bool hide, const std::tm& now) {
  const std::uint8_t flags =
      hide ? static_cast<std::uint8_t>(entry.flags | kHideFlag) : static_cast<std::uint8_t>(entry.flags & ~kHideFlag);
  if (flags != entry.flags) {
    entry.flags = flags;
    entry.flagsTag = now;
  }
}

// Replaces an auxiliary text, stamping its tag when the value differs. False when the copy
// cannot be allocated (the old text stays).
bool ReplaceAuxText(SecretString& slot, std::tm& tag, const SecretString& value) {
  try {
    // The truncated copy is built before the slot is touched, so a failed allocation leaves the
    // old text. The tag is compared against the value that is actually stored.
    SecretString next(value.view().substr(0, kFieldMaxLength));
    StampIfChanged(&next, &slot, tag);
    slot = std::move(next);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

// Fills a new row without the name and length checks that AddSecret makes first. AddEmptyRecord
// gives the new row's index, or 0 on failure. In the text interface a failed copy or date stamp
// truncates the table back to its old count; the GUI reports the error and carries on with the
// row.
int AddSecretUnchecked(SecretTable& table, SecretInput& input, EditUi ui) {
  const std::int32_t before = table.count;
  const std::int32_t r = AddEmptyRecord(table);
  if (r == 0) return kAddFailed;

  struct Copy {
    SecretField field;
    const SecretString& value;
    SecretPtr& slot;
  };
  const Copy copies[] = {{SecretField::Name, input.name, table.SysName[r]},
                         {SecretField::Location, input.location, table.SysLocation[r]},
                         {SecretField::User, input.user, table.SysUN[r]},
                         {SecretField::Password, input.password, table.SysPW[r]}};
  for (const Copy& c : copies) {
    if (CopyLimited(c.slot, c.value.view(), c.value.size()) != 0) {
      ReportMessage(CopyFailureMessage(c.field));
      if (ui == EditUi::Text) {
        TruncateTable(table, before);
        return kAddDeclined;
      }
    }
  }
  table.SystemFlags[r] = 0;
  if (StampRecordDate(table, r) != kTableOk) {
    ReportMessage("Error updating change date tag.");
    if (ui == EditUi::Text) {
      TruncateTable(table, before);
      return kAddDeclined;
    }
  }
  // Every field tag takes the record date, so all of a new row's fields carry the moment of its
  // creation, and live marks the row as in use.
  FieldTags& tags = *table.SysTags[r];
  tags.record = RecordDate(table, r);
  tags.name = tags.location = tags.user = tags.password = tags.record;
  tags.live = 1;
  table.ExData[r] = NewAuxList(CurrentUtcTag());
  return kAddDone;
}

}  // namespace

// Anything up to kFieldMaxLength passes. The GUI messages name each field in full, while the text
// interface builds its message from FieldName.
bool CheckFieldLength(SecretField field, std::string_view value, EditUi ui) {
  if (value.size() <= kFieldMaxLength) return true;
  if (ui == EditUi::Gui) {
    switch (field) {
      case SecretField::Name:
        ReportMessage("The System Name that you entered is too long.\nIt must be less than 254 characters.");
        break;
      case SecretField::Location:
        ReportMessage("The Web Location that you entered is too long.\nIt must be less than 254 characters.");
        break;
      case SecretField::User:
        ReportMessage("The User Account that you entered is too long.\nIt must be less than 254 characters.");
        break;
      case SecretField::Password:
        ReportMessage("The Password that you entered is too long.\nIt must be less than 254 characters.");
        break;
    }
    return false;
  }
  ReportMessage("The %s that you entered is too long.\nIt must be less than 254 characters.",
                FieldName(field, EditUi::Text));
  return false;
}

// The rejection message lists the allowed punctuation from kPackablePunctuation.
bool CheckFieldCharacters(std::string_view value, const char* what) {
  if (IsPackableText(value)) return true;
  const std::string punctuation(kPackablePunctuation);
  ReportMessage("The %s that you entered contains characters that cannot be stored.\nOnly the letters A to Z and a "
                "to z, the digits 0 to 9, blanks, tabs and these characters are allowed:\n%s",
                what, punctuation.c_str());
  return false;
}

// Scans every live row with a name, skipping row except. Case folding covers only A to Z, so
// "Bank" and "BANK" clash while other bytes are compared unchanged.
bool NameInUse(const SecretTable& table, std::string_view name, std::int32_t except) {
  // The sort-and-merge keeps one secret per name regardless of case, so a name that differs from
  // a live one only in case would silently replace that secret: it counts as taken.
  auto fold = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
  auto same = [&](std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) {
             return fold(x) == fold(y);
           });
  };
  const std::string_view wanted = name.substr(0, std::min(name.size(), kNameCompareLength));
  for (std::int32_t r = 1; r <= table.count; ++r) {
    if (r == except || !table.IsLive(r) || table.SysName[r] == nullptr) continue;
    const std::string_view have = table.SysName[r]->view();
    if (same(have.substr(0, std::min(have.size(), kNameCompareLength)), wanted)) return true;
  }
  return false;
}

// Leaves the tag alone when there is no new value or the texts are equal. It sets the tag to the
// current UTC time when the old value is missing or different, so "abc" over "abd" stamps and
// gives kStampDifferent.
int StampIfChanged(const SecretString* newValue, const SecretString* oldValue, std::tm& tag) {
  if (newValue == nullptr) return kStampNewAbsent;
  if (oldValue == nullptr) {
    tag = CurrentUtcTag();
    return kStampOldAbsent;
  }
  if (newValue->view() == oldValue->view()) return kStampEqual;
  tag = CurrentUtcTag();
  return kStampDifferent;
}

// All checks run before confirm, so declining leaves the table untouched; a bad_alloc during the
// add truncates the table to its previous count.
int AddSecret(SecretTable& table, SecretInput& input, EditUi ui, const ConfirmHook& confirm,
              const SaveHook& save) {
  if (input.name.empty()) {
    ReportNameMissing(ui);
    return kAddFailed;
  }
  if (!FieldsFit(input.name, input.location, input.user, input.password, ui)) return kAddFailed;
  if (NameInUse(table, input.name.view())) {
    ReportNameInUse(ui, input.name);
    return kAddFailed;
  }
  if (confirm && !confirm()) return kAddDeclined;

  const std::int32_t before = table.count;
  int rc = kAddFailed;
  try {
    rc = AddSecretUnchecked(table, input, ui);
  } catch (const std::bad_alloc&) {
    TruncateTable(table, before);
    return kAddFailed;
  }
  if (rc != kAddDone) return rc;
  // Sorting can move the new row, so only a result code is returned. The input is wiped only after
  // success, and a failing save gives kAddNotSaved with the secret still in the table.
  SortAndMergeTable(table);
  input.Wipe();
  if (save && save() != kResultOk) return kAddNotSaved;
  return kAddDone;
}

// Marks the row dead and wipes its location, user, password and PWdat but keeps the name, creating
// the tag block when it is missing. Returns r, or 0 when r is out of range or a stamp fails; the
// save hook's result is not looked at.
std::int32_t DeleteSecret(SecretTable& table, std::int32_t r, const SaveHook& save) {
  if (r < 1 || r > table.count) return 0;
  if (table.SysTags[r] == nullptr) {
    try {
      table.SysTags[r] = std::make_unique<FieldTags>();
    } catch (const std::bad_alloc&) {
      ReportMessage("Error updating change date tag.");
      return 0;
    }
  }
  table.SysTags[r]->live = 0;
  WipeString(table.SysLocation[r]);
  WipeString(table.SysUN[r]);
  WipeString(table.SysPW[r]);
  WipeString(table.SysPWdat[r]);
  if (StampRecordDate(table, r) != kTableOk) {
    ReportMessage("Error updating change date tag.");
    return 0;
  }
  SortAndMergeTable(table);
  if (save) save();
  return r;
}

// Without an auxiliary list of at least two entries the edit gets the defaults: user shown,
// password hidden, no auxiliary items. Otherwise entries 0 and 1 give the two hide flags, and
// every entry from index 2 becomes one auxiliary item in order.
bool LoadSecretEdit(const SecretTable& table, std::int32_t r, SecretEdit& edit) {
  if (r < 1 || r > table.count || !table.IsLive(r)) return false;
  auto text = [](const SecretPtr& p) { return p ? p->view() : std::string_view(); };
  edit.name.assign(text(table.SysName[r]));
  edit.location.assign(text(table.SysLocation[r]));
  edit.user.assign(text(table.SysUN[r]));
  edit.password.assign(text(table.SysPW[r]));
  edit.archived = (table.SystemFlags[r] & kArchiveFlag) != 0;
  edit.aux.clear();
  const AuxList* list = table.ExData[r].get();
  if (list == nullptr || list->entries.size() < 2) {
    edit.hideUser = false;
    edit.hidePassword = true;
    return true;
  }
  edit.hideUser = (list->entries[0].flags & kHideFlag) != 0;
  edit.hidePassword = (list->entries[1].flags & kHideFlag) != 0;
  for (std::size_t j = 2; j < list->entries.size(); ++j) {
    AuxEntryEdit e;
    e.name.assign(list->entries[j].name.view());
    e.value.assign(list->entries[j].value.view());
    e.hide = (list->entries[j].flags & kHideFlag) != 0;
    edit.aux.push_back(std::move(e));
  }
  return true;
}

int ApplySecretChanges(SecretTable& table, std::int32_t r, const SecretEdit& edit, EditUi ui,
                       const SaveHook& save) {
  if (r < 1 || r > table.count || !table.IsLive(r)) return kChangeRefused;
  // A file may carry an odd entry count; an edit that keeps the list's size must still be stored,
  // only a new size has to be one the list can be resized to.
  const std::size_t kept = table.ExData[r] != nullptr && table.ExData[r]->entries.size() >= 2
                               ? table.ExData[r]->entries.size() - 2
                               : 0;
  // Take a row holding 5 entries, which keeps 3 auxiliary items. An edit with 3 passes because the
  // size is unchanged, 4 passes as a valid new size, and 5 or 12 are refused.
  if (edit.aux.size() != kept &&
      (edit.aux.size() % 2 != 0 || edit.aux.size() > static_cast<std::size_t>(kMaxAuxEntryCount))) {
    return kChangeRefused;
  }
  if (edit.name.empty()) {
    ReportNameMissing(ui);
    return kChangeRefused;
  }
  if (!FieldsFit(edit.name, edit.location, edit.user, edit.password, ui) || !AuxTextsFit(edit)) {
    return kChangeRefused;
  }
  if (NameInUse(table, edit.name.view(), r)) {
    ReportNameInUse(ui, edit.name);
    return kChangeRefused;
  }

  try {
    FieldTags& tags = *table.SysTags[r];
    struct Field {
      SecretField field;
      const SecretString& value;
      SecretPtr& slot;
      std::tm& tag;
    };
    const Field fields[] = {{SecretField::Name, edit.name, table.SysName[r], tags.name},
                            {SecretField::Location, edit.location, table.SysLocation[r], tags.location},
                            {SecretField::User, edit.user, table.SysUN[r], tags.user},
                            {SecretField::Password, edit.password, table.SysPW[r], tags.password}};
    for (const Field& f : fields) {
      // The tag is stamped before the copy so the comparison sees the old value; a copy failure is
      // reported but the remaining fields are still written.
      StampIfChanged(&f.value, f.slot.get(), f.tag);
      if (CopyLimited(f.slot, f.value.view(), kFieldMaxLength) != 0) ReportMessage(CopyFailureMessage(f.field));
    }
    // Only the archive bit is replaced; the other flag bits stay.
    table.SystemFlags[r] = static_cast<std::uint8_t>((table.SystemFlags[r] & ~kArchiveFlag) |
                                                     (edit.archived ? kArchiveFlag : 0));

    const std::tm now = CurrentUtcTag();
    if (table.ExData[r] == nullptr) table.ExData[r] = NewAuxList(now);
    AuxList& list = *table.ExData[r];
    // An odd kept size is refused by ResizeAuxPasswords and stays as it was; the k + 2 bound below
    // keeps the loop inside the list whatever its size.
    ResizeAuxPasswords(list, static_cast<std::int32_t>(edit.aux.size()));
    SetHideFlag(list.entries[0], edit.hideUser, now);
    SetHideFlag(list.entries[1], edit.hidePassword, now);
    for (std::size_t k = 0; k < edit.aux.size() && k + 2 < list.entries.size(); ++k) {
      AuxEntry& entry = list.entries[k + 2];
      if (!ReplaceAuxText(entry.name, entry.nameTag, edit.aux[k].name)) {
        ReportMessage("Error updating Aux password name.");
      }
      if (!ReplaceAuxText(entry.value, entry.valueTag, edit.aux[k].value)) {
        ReportMessage(ui == EditUi::Gui ? "Error updating Aux password." : "Error updating Aux password value.");
      }
      SetHideFlag(entry, edit.aux[k].hide, now);
    }
  } catch (const std::bad_alloc&) {
    // Only the auxiliary list can be short of memory here; the fields were copied above.
    ReportMessage("Error updating Aux password name.");
  }

  // The record date is stamped and kChangeDone returned even after reported copy failures, and the
  // save hook's result is not looked at.
  if (StampRecordDate(table, r) != kTableOk) ReportMessage("Error updating change date tag.");
  SortAndMergeTable(table);
  if (save) save();
  return kChangeDone;
}

}  // namespace quorvel

/*
 * Tests record editing on a SecretTable whose records are numbered from 1. AddSecret checks the
 * name, each field's length and characters, and uniqueness, then asks for confirmation if a
 * callback is given. It inserts the record in sorted order with every tag stamped now, wipes the
 * input and calls the save hook. DeleteSecret turns a record into a tombstone that still wins
 * merges. LoadSecretEdit and ApplySecretChanges form a load-edit-apply cycle that renews only
 * changed fields' tags plus the record date. The auxiliary-password helpers size each list in
 * name/value pairs after two fixed entries, and RequestAuxPasswordCount warns before growing too
 * far or shrinking.
 */
#include <gtest/gtest.h>

#include <string>

#include "StoreFixture.h"
#include "messages/ResultCodes.h"
#include "store/AuxPasswords.h"
#include "store/RecordEditing.h"
#include "store/SortAndMerge.h"
#include "support/MessageRecorder.h"

namespace quorvel {
namespace {

using test::Put;
using test::Text;

// This date lies far in the past, so any stamp made during a test compares as newer than it.
constexpr const char* kLongAgo = "01-01-2001  00:00:00";

// The defaults fill every field with a valid value, so each test changes only the field it is
// checking.
SecretInput Input(const std::string& name, const std::string& location = "https://example.org",
                  const std::string& user = "me", const std::string& password = "s3cret") {
  SecretInput in;
  in.name.assign(name);
  in.location.assign(location);
  in.user.assign(user);
  in.password.assign(password);
  return in;
}

// The hook returns 1, which AddSecret treats as a successful save (kAddDone). A hook returning 8
// yields kAddNotSaved instead.
struct Saves {
  int calls = 0;
  SaveHook hook() {
    // The hook captures `this`, so the Saves object must outlive every call to the hook.
    return [this] {
      ++calls;
      return 1;
    };
  }
};

TEST(AddSecret, StoresALiveRecordWithMatchingTagsAndSaves) {
  test::MessageRecorder recorder;
  SecretTable t;
  Put(t, {.name = "zebra"});
  Saves saves;
  SecretInput in = Input("apple");
  // A null confirmation callback means no question is asked before the record is added.
  ASSERT_EQ(AddSecret(t, in, EditUi::Gui, nullptr, saves.hook()), kAddDone);
  EXPECT_EQ(saves.calls, 1);
  ASSERT_EQ(t.count, 2);
  // "apple" sorts ahead of "zebra", so it takes index 1 and pushes "zebra" to index 2.
  EXPECT_EQ(Text(t.SysName[1]), "apple");  // sorted in
  EXPECT_EQ(Text(t.SysLocation[1]), "https://example.org");
  EXPECT_EQ(Text(t.SysUN[1]), "me");
  EXPECT_EQ(Text(t.SysPW[1]), "s3cret");
  EXPECT_EQ(t.SystemFlags[1], 0);
  EXPECT_TRUE(t.IsLive(1));
  const FieldTags& tags = *t.SysTags[1];
  // The record date must lie within five seconds of now, and each of the five field tags must
  // equal it exactly.
  const std::int64_t date = TagSeconds(ParseTag(t.SysPWdat[1]->c_str()));
  EXPECT_NEAR(static_cast<double>(date), static_cast<double>(std::time(nullptr)), 5.0);
  for (const std::tm* tag : {&tags.name, &tags.location, &tags.user, &tags.password, &tags.record}) {
    EXPECT_EQ(TagSeconds(*tag), date);
  }
  const AuxList& list = *t.ExData[1];
  // A new list holds its two fixed entries but a count of zero, because count covers only the
  // pairs added after them.
  EXPECT_EQ(list.count, 0);
  ASSERT_EQ(list.entries.size(), 2u);
  EXPECT_EQ(list.entries[0].flags, 7);
  EXPECT_EQ(list.entries[1].flags, 135);
  EXPECT_EQ(list.entries[0].size, 16);
  // The input buffers are wiped once the secret is stored.
  EXPECT_TRUE(in.name.empty());
  EXPECT_TRUE(in.password.empty());
  EXPECT_TRUE(recorder.messages().empty()) << recorder.Transcript();
}

// For every field and both front ends, 254 characters are accepted and 255 are refused with the
// matching message.
TEST(AddSecret, FieldLengthsUpTo254AreAccepted) {
  struct Case {
    SecretField field;
    EditUi ui;
    const char* message;
  };
  const Case cases[] = {
      {SecretField::Name, EditUi::Gui, "The System Name that you entered is too long.\nIt must be less than 254 characters."},
      {SecretField::Location, EditUi::Gui, "The Web Location that you entered is too long.\nIt must be less than 254 characters."},
      {SecretField::User, EditUi::Gui, "The User Account that you entered is too long.\nIt must be less than 254 characters."},
      {SecretField::Password, EditUi::Gui, "The Password that you entered is too long.\nIt must be less than 254 characters."},
      {SecretField::Name, EditUi::Text, "The Secret Name that you entered is too long.\nIt must be less than 254 characters."},
      {SecretField::Location, EditUi::Text, "The Web Location that you entered is too long.\nIt must be less than 254 characters."},
      {SecretField::User, EditUi::Text, "The User Name that you entered is too long.\nIt must be less than 254 characters."},
      {SecretField::Password, EditUi::Text, "The Password that you entered is too long.\nIt must be less than 254 characters."},
  };
  for (const Case& c : cases) {
    for (std::size_t length : {254u, 255u}) {
      SCOPED_TRACE(std::string(c.message) + " length " + std::to_string(length));
      test::MessageRecorder recorder;
      SecretTable t;
      SecretInput in = Input("n");
      const std::string text(length, 'q');
      // The array order must match the SecretField values cast to int, from Name at 0 to Password
      // at 3.
      SecretString* target[] = {&in.name, &in.location, &in.user, &in.password};
      target[static_cast<int>(c.field)]->assign(text);
      const int rc = AddSecret(t, in, c.ui, nullptr, nullptr);
      if (length == 254) {
        EXPECT_EQ(rc, kAddDone);
        EXPECT_EQ(t.count, 1);
        EXPECT_TRUE(recorder.messages().empty());
      } else {
        EXPECT_EQ(rc, kAddFailed);
        EXPECT_EQ(t.count, 0);
        ASSERT_EQ(recorder.messages().size(), 1u);
        EXPECT_EQ(recorder.messages()[0].text, c.message);
      }
    }
  }
}

TEST(AddSecret, RefusesEmptyAndDuplicateNames) {
  struct Case {
    EditUi ui;
    std::string name;
    const char* message;
  };
  // The GUI and text front ends word the same refusal differently. In each case the existing
  // record and its password stay untouched.
  const Case cases[] = {
      {EditUi::Gui, "", "You must enter a System Name"},
      {EditUi::Text, "", "You must enter a name for your Secret"},
      {EditUi::Gui, "Bank", "You must specify a unique System Name"},
      {EditUi::Text, "Bank", "The name \"Bank\" is allready in use.\nYou must specify a unique Secret Name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    test::MessageRecorder recorder;
    SecretTable t;
    Put(t, {.name = "Bank", .password = "original"});
    Saves saves;
    SecretInput in = Input(c.name);
    EXPECT_EQ(AddSecret(t, in, c.ui, nullptr, saves.hook()), kAddFailed);
    EXPECT_EQ(t.count, 1);
    EXPECT_EQ(Text(t.SysPW[1]), "original");
    EXPECT_EQ(saves.calls, 0);
    ASSERT_EQ(recorder.messages().size(), 1u);
    EXPECT_EQ(recorder.messages()[0].text, c.message);
    EXPECT_EQ(in.name.view(), c.name);  // not wiped: the user may correct it
  }
}

// Uniqueness ignores case. Accepting "abc" would let the later merge fold it into "ABC" and lose
// one of the two passwords.
TEST(AddSecret, CaseVariantOfALiveNameIsRefusedSoNoSecretIsMergedAway) {
  test::MessageRecorder recorder;
  SecretTable t;
  Put(t, {.name = "ABC", .date = kLongAgo, .password = "old", .listTag = kLongAgo});
  SecretInput in = Input("abc", "l", "u", "new");
  // Only refusal is required here, not a particular result code. The exact message is checked on
  // the next line.
  EXPECT_NE(AddSecret(t, in, EditUi::Text, nullptr, nullptr), kAddDone);
  EXPECT_EQ(recorder.Transcript(), "The name \"abc\" is allready in use.\nYou must specify a unique Secret Name");
  ASSERT_EQ(t.count, 1);
  EXPECT_EQ(Text(t.SysName[1]), "ABC");
  EXPECT_EQ(Text(t.SysPW[1]), "old");
}

TEST(AddSecret, NameOfADeletedSecretIsFreeAgain) {
  SecretTable t;
  // Names of deleted records are free to reuse. The new live record is newer than the tombstone,
  // so the merge keeps only the live one.
  Put(t, {.name = "old", .live = false, .date = kLongAgo});
  SecretInput in = Input("old", "l", "u", "reborn");
  ASSERT_EQ(AddSecret(t, in, EditUi::Gui, nullptr, nullptr), kAddDone);
  ASSERT_EQ(t.count, 1);  // the newer live record wins the merge
  EXPECT_TRUE(t.IsLive(1));
  EXPECT_EQ(Text(t.SysPW[1]), "reborn");
}

TEST(AddSecret, DeclinedConfirmationAddsNothing) {
  SecretTable t;
  Saves saves;
  SecretInput in = Input("maybe");
  int asked = 0;
  // The comma expression counts the call and then returns false, which declines the add before
  // anything is stored or saved.
  EXPECT_EQ(AddSecret(t, in, EditUi::Text, [&] { return ++asked, false; }, saves.hook()), kAddDeclined);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(t.count, 0);
  EXPECT_EQ(saves.calls, 0);
}

// Whatever front end typed them, values the file cannot hold never reach the table: one would make
// every later save fail.
TEST(AddSecret, RefusesCharactersTheFileCannotHold) {
  test::MessageRecorder recorder;
  SecretTable t;
  Saves saves;
  // Non-ASCII bytes in the name are refused before any insert or save, and the message names the
  // field in GUI wording.
  SecretInput in = Input("Z\xc3\xbcrich");
  EXPECT_EQ(AddSecret(t, in, EditUi::Gui, nullptr, saves.hook()), kAddFailed);
  EXPECT_EQ(t.count, 0);
  EXPECT_EQ(saves.calls, 0);
  ASSERT_EQ(recorder.messages().size(), 1u);
  EXPECT_EQ(recorder.messages()[0].text.rfind("The System Name that you entered contains characters that cannot be "
                                               "stored.",
                                               0),
            0u);
}

TEST(AddSecret, TellsWhenTheSaveFailed) {
  SecretTable t;
  SecretInput in = Input("kept");
  // A save that fails still leaves the new record in the table; only the result code reports the
  // failure.
  EXPECT_EQ(AddSecret(t, in, EditUi::Text, nullptr, [] { return 8; }), kAddNotSaved);
  EXPECT_EQ(t.count, 1);
}

TEST(StampIfChanged, ReportsAndStampsOnlyChanges) {
  const SecretString a("a"), b("b"), a2("a");
  struct Case {
    const SecretString* next;
    const SecretString* old;
    int result;
    bool stamped;
  };
  // A null new value counts as absent and leaves the tag alone. A null old value or differing text
  // stamps the tag. Equal text compares equal even across separate objects.
  const Case cases[] = {{nullptr, &a, kStampNewAbsent, false},
                        {&a, nullptr, kStampOldAbsent, true},
                        {&a, &a2, kStampEqual, false},
                        {&a, &b, kStampDifferent, true}};
  for (const Case& c : cases) {
    std::tm tag = ParseTag(kLongAgo);
    EXPECT_EQ(StampIfChanged(c.next, c.old, tag), c.result);
    EXPECT_EQ(TagIsNewer(tag, ParseTag(kLongAgo)), c.stamped) << c.result;
  }
}

TEST(AuxPasswords, GrowNamesAndFlagsEachNewEntry) {
  // The new list starts with two fixed entries, so entries added by a resize begin at index 2.
  auto list = NewAuxList(ParseTag(kLongAgo));
  EXPECT_EQ(ResizeAuxPasswords(*list, 4), 4);
  ASSERT_EQ(list->entries.size(), 6u);
  // Added entries come in pairs: a numbered "Extra" name entry with flags 7, then a "Password"
  // entry with flags 135. Every added value and number tag is stamped now.
  const char* names[] = {"Extra 1", "Password", "Extra 2", "Password"};
  const std::uint8_t flags[] = {7, 135, 7, 135};
  for (int j = 2; j < 6; ++j) {
    const AuxEntry& e = list->entries[j];
    EXPECT_EQ(e.name.view(), names[j - 2]);
    EXPECT_EQ(e.flags, flags[j - 2]);
    EXPECT_EQ(e.size, 16);
    EXPECT_EQ(e.number, 0);
    EXPECT_TRUE(e.value.empty());
    EXPECT_TRUE(TagIsNewer(e.valueTag, ParseTag(kLongAgo)));
    EXPECT_TRUE(TagIsNewer(e.numberTag, ParseTag(kLongAgo)));
  }
  EXPECT_TRUE(TagIsNewer(list->tag, ParseTag(kLongAgo)));
  EXPECT_FALSE(TagIsNewer(list->entries[0].numberTag, ParseTag(kLongAgo)));  // fixed entries untouched
}

TEST(AuxPasswords, ShrinkDropsTheTailAndOutOfRangeCountsChangeNothing) {
  auto list = NewAuxList(ParseTag(kLongAgo));
  // Six added entries make eight in all, which puts entries[6] in the third pair.
  ResizeAuxPasswords(*list, 6);
  list->entries[2].value.assign("keep");
  list->entries[6].value.assign("drop");
  // Shrinking to two keeps only the first pair. entries[2] survives, while entries[6] is dropped
  // with its value.
  EXPECT_EQ(ResizeAuxPasswords(*list, 2), 2);
  ASSERT_EQ(list->entries.size(), 4u);
  EXPECT_EQ(list->entries[2].value.view(), "keep");
  // The list tag is reset so the loop can show that refused or equal counts leave it unrenewed.
  list->tag = ParseTag(kLongAgo);
  // None of these counts changes the list: 12, 11, 3 and -2 are refused, and 2 is already the
  // current count.
  for (std::int32_t n : {12, 11, 3, -2, 2}) {
    EXPECT_EQ(ResizeAuxPasswords(*list, n), 2) << n;
    EXPECT_EQ(list->entries.size(), 4u) << n;
  }
  EXPECT_FALSE(TagIsNewer(list->tag, ParseTag(kLongAgo)));  // same count: list tag not renewed
}

TEST(AuxPasswords, RequestedCountRules) {
  {
    test::MessageRecorder recorder;
    // Asking for 6 when at most 5 are allowed keeps the current 2 and gives a single warning.
    EXPECT_EQ(RequestAuxPasswordCount("mail", 2, 6), 2);
    ASSERT_EQ(recorder.messages().size(), 1u);
    EXPECT_EQ(recorder.messages()[0].text, "Too many Auxilary Passwords...\nThe maximum allowed is 5.");
  }
  {
    // A request to shrink warns first. Answering no keeps 3, and answering yes in the next block
    // reduces it to 1.
    test::MessageRecorder recorder({false});
    EXPECT_EQ(RequestAuxPasswordCount("mail", 3, 1), 3);
    ASSERT_EQ(recorder.messages().size(), 1u);
    EXPECT_NE(recorder.messages()[0].text.find("previously specified for mail. If you reduce"), std::string::npos);
  }
  {
    test::MessageRecorder recorder({true});
    EXPECT_EQ(RequestAuxPasswordCount("mail", 3, 1), 1);
  }
  {
    test::MessageRecorder recorder;
    // Growing within the limit needs no message and returns the requested count.
    EXPECT_EQ(RequestAuxPasswordCount("mail", 1, 5), 5);
    EXPECT_TRUE(recorder.messages().empty());
  }
}

TEST(DeleteSecret, LeavesATombstoneThatWinsAMergeWithAnOlderCopy) {
  SecretTable t;
  Put(t, {.name = "a"});
  // Put returns the record's index. "a" sorts first, so "victim" lands at 2.
  const std::int32_t r = Put(t, {.name = "victim", .date = kLongAgo, .aux = {"x", "y"}});
  Saves saves;
  // On success DeleteSecret returns the index it deleted and calls the save hook once.
  EXPECT_EQ(DeleteSecret(t, r, saves.hook()), r);
  EXPECT_EQ(saves.calls, 1);
  ASSERT_EQ(t.count, 2);
  EXPECT_FALSE(t.IsLive(r));
  EXPECT_EQ(Text(t.SysName[r]), "victim");
  // The tombstone keeps its name, auxiliary list and tags but clears location, user and password.
  // Its record date and record tag are renewed together.
  EXPECT_EQ(t.SysLocation[r], nullptr);
  EXPECT_EQ(t.SysUN[r], nullptr);
  EXPECT_EQ(t.SysPW[r], nullptr);
  ASSERT_NE(t.ExData[r], nullptr);
  EXPECT_TRUE(TagIsNewer(RecordDate(t, r), ParseTag(kLongAgo)));
  EXPECT_EQ(TagSeconds(t.SysTags[r]->record), TagSeconds(RecordDate(t, r)));

  // The older copy of the secret arriving by merge is removed again.
  Put(t, {.name = "victim", .date = "06-01-2020  00:00:00", .password = "stale"});
  SortAndMergeTable(t);
  ASSERT_EQ(t.count, 2);
  EXPECT_FALSE(t.IsLive(2));
  // Index 0 and count + 1 are both out of range, and DeleteSecret returns 0 for them.
  EXPECT_EQ(DeleteSecret(t, 0, nullptr), 0);
  EXPECT_EQ(DeleteSecret(t, 3, nullptr), 0);
}

TEST(ChangeSecret, StampsOnlyChangedFieldsAndAlwaysRenewsTheDate) {
  test::MessageRecorder recorder;
  SecretTable t;
  const std::int32_t r = Put(t, {.name = "site", .date = kLongAgo, .aux = {"pin", "1234"}});
  SecretEdit edit;
  // Loading derives the hide switches from the stored flags. The user starts shown, the password
  // hidden, and the "1234" entry hidden because its flags are 135.
  ASSERT_TRUE(LoadSecretEdit(t, r, edit));
  ASSERT_EQ(edit.aux.size(), 2u);
  EXPECT_FALSE(edit.hideUser);
  EXPECT_TRUE(edit.hidePassword);
  EXPECT_TRUE(edit.aux[1].hide);
  edit.password.assign("new-pw");
  edit.aux[1].value.assign("9999");
  edit.hideUser = true;
  edit.archived = true;
  AuxEntryEdit extra;
  extra.name.assign("Extra 2");
  extra.value.assign("second");
  edit.aux.push_back(std::move(extra));
  AuxEntryEdit extraPw;
  extraPw.name.assign("Password");
  extraPw.value.assign("pw2");
  extraPw.hide = true;
  edit.aux.push_back(std::move(extraPw));
  Saves saves;
  ASSERT_EQ(ApplySecretChanges(t, r, edit, EditUi::Gui, saves.hook()), kChangeDone);
  EXPECT_EQ(saves.calls, 1);
  EXPECT_TRUE(recorder.messages().empty()) << recorder.Transcript();

  const std::tm old = ParseTag(kLongAgo);
  const FieldTags& tags = *t.SysTags[r];
  // Only the changed password renews its field tag. Name, location and user keep the old tag,
  // while the record tag and date are always renewed.
  EXPECT_FALSE(TagIsNewer(tags.name, old));
  EXPECT_FALSE(TagIsNewer(tags.location, old));
  EXPECT_FALSE(TagIsNewer(tags.user, old));
  EXPECT_TRUE(TagIsNewer(tags.password, old));
  EXPECT_TRUE(TagIsNewer(tags.record, old));
  EXPECT_TRUE(TagIsNewer(RecordDate(t, r), old));
  EXPECT_EQ(Text(t.SysPW[r]), "new-pw");
  EXPECT_EQ(t.SystemFlags[r] & kArchiveFlag, kArchiveFlag);

  const AuxList& list = *t.ExData[r];
  // Two loaded plus two pushed entries give a count of 4, stored from entries[2] onwards.
  ASSERT_EQ(list.count, 4);
  // Setting hideUser changed fixed entry 0 from 7 to 7 | kHideFlag and stamped its flags tag.
  EXPECT_EQ(list.entries[0].flags, 7 | kHideFlag);
  EXPECT_TRUE(TagIsNewer(list.entries[0].flagsTag, old));
  EXPECT_FALSE(TagIsNewer(list.entries[2].valueTag, old));  // "pin" unchanged
  EXPECT_TRUE(TagIsNewer(list.entries[3].valueTag, old));
  EXPECT_EQ(list.entries[3].value.view(), "9999");
  EXPECT_EQ(list.entries[4].value.view(), "second");
  // The pushed entry marked hide gets flags 135.
  EXPECT_EQ(list.entries[5].flags, 135);
}

TEST(ChangeSecret, RefusesEmptyDuplicateOrOverlongInput) {
  struct Case {
    const char* what;
    std::function<void(SecretEdit&)> edit;
    const char* message;  // nullptr: refused quietly
  };
  // Each case breaks one rule on a freshly loaded edit. The last two, an odd count and too many
  // entries, are refused without a message.
  const Case cases[] = {
      {"empty name", [](SecretEdit& e) { e.name.clear(); }, "You must enter a System Name"},
      {"name of another live secret", [](SecretEdit& e) { e.name.assign("other"); },
       "You must specify a unique System Name"},
      {"255-character password", [](SecretEdit& e) { e.password.assign(std::string(255, 'p')); },
       "The Password that you entered is too long.\nIt must be less than 254 characters."},
      {"accented password", [](SecretEdit& e) { e.password.assign("p\xc3\xa4ss"); },
       "The Password that you entered contains characters that cannot be stored.\nOnly the letters A to Z and a to "
       "z, the digits 0 to 9, blanks, tabs and these characters are allowed:\n!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~"},
      {"control character in an auxiliary value",
       [](SecretEdit& e) {
         e.aux.resize(2);
         e.aux[1].value.assign("a\x1b");
       },
       "The Aux Secret Value that you entered contains characters that cannot be stored.\nOnly the letters A to Z "
       "and a to z, the digits 0 to 9, blanks, tabs and these characters are allowed:\n"
       "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~"},
      {"odd auxiliary entry count", [](SecretEdit& e) { e.aux.resize(1); }, nullptr},
      {"six auxiliary passwords", [](SecretEdit& e) { e.aux.resize(12); }, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::MessageRecorder recorder;
    SecretTable t;
    Put(t, {.name = "other"});
    const std::int32_t r = Put(t, {.name = "site", .date = kLongAgo, .password = "same"});
    SecretEdit edit;
    ASSERT_TRUE(LoadSecretEdit(t, r, edit));
    c.edit(edit);
    EXPECT_EQ(ApplySecretChanges(t, r, edit, EditUi::Gui, nullptr), kChangeRefused);
    // A refused edit leaves both the password and the record date exactly as stored.
    EXPECT_EQ(Text(t.SysPW[r]), "same");
    EXPECT_EQ(Text(t.SysPWdat[r]), kLongAgo);
    if (c.message == nullptr) {
      EXPECT_TRUE(recorder.messages().empty());
    } else {
      ASSERT_EQ(recorder.messages().size(), 1u);
      EXPECT_EQ(recorder.messages()[0].text, c.message);
    }
  }
}

// A file may hold an odd number of auxiliary entries; editing such a secret without touching the
// count must store the edit, not drop it silently.
TEST(ChangeSecret, OddEntryCountFromAFileIsKeptAndTheEditStored) {
  test::MessageRecorder recorder;
  SecretTable t;
  // Three auxiliary entries make an odd count that only a file could produce, since edits may not
  // create one.
  const std::int32_t r = Put(t, {.name = "odd", .date = kLongAgo, .aux = {"pin", "1234", "lone"}});
  SecretEdit edit;
  ASSERT_TRUE(LoadSecretEdit(t, r, edit));
  ASSERT_EQ(edit.aux.size(), 3u);
  edit.password.assign("changed");
  edit.aux[2].value.assign("still here");
  Saves saves;
  ASSERT_EQ(ApplySecretChanges(t, r, edit, EditUi::Text, saves.hook()), kChangeDone);
  EXPECT_EQ(saves.calls, 1);
  EXPECT_EQ(Text(t.SysPW[r]), "changed");
  // The stored list is the two fixed entries plus the three loaded ones, with the edited value in
  // the last.
  ASSERT_EQ(t.ExData[r]->entries.size(), 5u);
  EXPECT_EQ(t.ExData[r]->entries[4].value.view(), "still here");

  // A new odd count is still refused.
  ASSERT_TRUE(LoadSecretEdit(t, r, edit));
  // Going from three entries to five is a new odd count, so the whole edit is refused.
  edit.aux.resize(5);
  EXPECT_EQ(ApplySecretChanges(t, r, edit, EditUi::Text, nullptr), kChangeRefused);
}

TEST(ChangeSecret, DeletedRecordsCannotBeEdited) {
  SecretTable t;
  const std::int32_t r = Put(t, {.name = "gone", .live = false});
  SecretEdit edit;
  // A tombstone cannot be loaded, and applying an edit to it is refused even when the name is
  // filled in.
  EXPECT_FALSE(LoadSecretEdit(t, r, edit));
  edit.name.assign("gone");
  EXPECT_EQ(ApplySecretChanges(t, r, edit, EditUi::Text, nullptr), kChangeRefused);
}

}  // namespace
}  // namespace quorvel

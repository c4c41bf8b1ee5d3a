// Changing a secret in text mode: the numbered screen of the secret's fields and one prompt per
// line; the changes are written back when the user leaves with 0.
#include <string>

#include "messages/Messages.h"
#include "store/AuxPasswords.h"
#include "store/RecordEditing.h"
#include "textui/TextMenus.h"
#include "textui/TextUiCommon.h"
#include "tutor/PromptPositions.h"
#include "tutor/Tutor.h"

namespace quorvel {

namespace {

enum ChangeLine {
  kLineArchive = 1,
  kLineName = 2,
  kLineLocation = 3,
  kLineUser = 4,
  kLineUserHidden = 5,
  kLinePassword = 6,
  kLinePasswordHidden = 7,
  kLineAuxCount = 8,
  kLineFirstAux = 9,
};

enum GenerateOrEnter { kTypeIn = 1, kGenerate = 2 };

// `edit` is the working copy every prompt changes; nothing reaches the table until
// ApplySecretChanges at the end, and `r` is the secret's index there.
struct ChangeSession {
  TextUiContext& ctx;
  std::int32_t r;
  SecretEdit edit;
};

// Shows the working copy, so changes made so far appear before they are saved.
void ShowSecret(ChangeSession& s) {
  TextUiContext& ctx = s.ctx;
  const SecretEdit& e = s.edit;
  PrintTX(ctx, "  The following data is what is presently saved for your Secret:");
  PrintFTX(ctx, "  1)  The Archive flag is \"%s\"", SetText(e.archived));
  PrintFTX(ctx, "  2)  Secret Name = \"%s\"", e.name.c_str());
  PrintFTX(ctx, "  3)  Location = \"%s\"", e.location.c_str());
  PrintFTX(ctx, "  4)  User Name = \"%s\"", e.user.c_str());
  PrintFTX(ctx, "  5)  The User Name Invisibility Flag is \"%s\"", SetText(e.hideUser));
  PrintFTX(ctx, "  6)  Password = \"%s\"", e.password.c_str());
  PrintFTX(ctx, "  7)  The Password Invisibility Flag is \"%s\"", SetText(e.hidePassword));
  PrintFTX(ctx, "  8)  There are %i Auxillary Secrets", static_cast<int>(e.aux.size()));
  if (e.aux.empty()) return;
  PrintTX(ctx, "      +++++ Auxillary Password Data +++++");
  for (std::size_t i = 0; i < e.aux.size(); ++i) {
    const int k = static_cast<int>(i) + 1;
    const int line = kLineFirstAux + 3 * (k - 1);
    // One-digit line numbers get an extra blank so the labels line up: "9)  Aux" against "10)
    // Aux".
    PrintFTX(ctx, line < 10 ? "  %i)  Aux Secret #%i Lable = \"%s\"" : "  %i) Aux Secret #%i Lable = \"%s\"", line, k,
             e.aux[i].name.c_str());
    PrintFTX(ctx, "  %i) Aux Secret #%i Value = \"%s\"", line + 1, k, e.aux[i].value.c_str());
    PrintFTX(ctx, "  %i) Aux Secret #%i Invisibility Flag is \"%s\"", line + 2, k, SetText(e.aux[i].hide));
  }
}

// A flag prompt (1 sets, anything else clears).
void AskFlag(ChangeSession& s, int position, const TextPairs& pairs, bool& flag) {
  // The flag keeps its value when input ran out; any number other than 1, such as 0 or 2, clears
  // it.
  int answer = 0;
  if (AskNumberTX(s.ctx, position, pairs, answer)) flag = (answer == 1);
}

// A text prompt asked again while the answer is refused; the value is kept when input ran out.
// A secret value's answer is masked in the logs.
void AskText(ChangeSession& s, int position, const TextPairs& pairs, const char* what, SecretString& value,
             bool secret = false) {
  for (;;) {
    // The answer goes into a fresh string so a refused or missing answer never touches `value`.
    SecretString answer;
    const bool answered =
        secret ? AskSecretLineTX(s.ctx, position, pairs, answer) : AskLineTX(s.ctx, position, pairs, answer);
    if (!answered) return;
    if (!FieldFitsTX(answer, what)) continue;
    value = answer;
    return;
  }
}

void ChangeName(ChangeSession& s) {
  for (;;) {
    SecretString name;
    if (!AskLineTX(s.ctx, kPromptChangeSecretName, {{"STATE", s.edit.name.view()}}, name)) return;
    if (!FieldFitsTX(name, "Secret Name")) continue;
    if (name.empty()) {
      ReportMessage("You must enter a name for your Secret");
      continue;
    }
    // Unlike the add flow, the secret's own index is passed along with the name.
    if (NameInUse(s.ctx.table, name.view(), s.r)) {
      ReportMessage("The name \"%s\" is allready in use.\nYou must specify a unique Secret Name", name.c_str());
      continue;
    }
    // The new name is stored only after it passed every check.
    s.edit.name = name;
    return;
  }
}

// Typed in or generated: the [GENORENT] question first.
void ChangeGeneratable(ChangeSession& s, int position, const TextPairs& pairs, const char* what, int entryIndex,
                       SecretString& value, bool secret) {
  // `how` starts as kTypeIn, so every answer except 2 leads to typing the value in.
  int how = kTypeIn;
  if (!AskNumberTX(s.ctx, kPromptGenerateOrEnter, {}, how)) return;
  if (how != kGenerate) {
    AskText(s, position, pairs, what, value, secret);
    return;
  }
  SecretString word;
  // `entryIndex` is 0 for the user name, 1 for the password and k + 1 for auxiliary entry k; an
  // empty generated word leaves the value as it was.
  GenerateWordTX(s.ctx, s.r, entryIndex, word);
  if (!word.empty()) value = word;
}

void ChangeAuxCount(ChangeSession& s) {
  const int current = static_cast<int>(s.edit.aux.size());
  const std::string state = std::to_string(current);
  int wanted = current;
  if (!AskNumberTX(s.ctx, kPromptChangeAuxCount, {{"STATE", state}}, wanted)) return;
  // Worked example: 3 wanted becomes 4, -2 becomes 0, and anything above kMaxAuxEntryCount is
  // capped with a message.
  int n = RoundAuxCountTX(wanted);
  // Shrinking is confirmed in pairs: from 6 entries to 2 the request gets 3 and 1, and its answer
  // is doubled back, so the count stays even.
  if (n < current) n = 2 * RequestAuxPasswordCount(s.edit.name.view(), current / 2, n / 2);
  if (n == current) return;
  if (n < current) {
    // Dropping entries removes them from the end of the list.
    s.edit.aux.resize(static_cast<std::size_t>(n));
    return;
  }
  // `j` odd gives a hidden "Password" entry, `j` even a shown "Extra j/2"; from 0 to 2 entries
  // this adds "Extra 1" and then a hidden "Password".
  for (int i = current; i < n; ++i) {
    const int j = i + 2;  // the entry's place in the auxiliary list
    AuxEntryEdit e;
    e.hide = (j % 2) == 1;
    e.name.assign(e.hide ? std::string("Password") : "Extra " + std::to_string(j / 2));
    s.edit.aux.push_back(std::move(e));
  }
}

void ChangeAux(ChangeSession& s, int line) {
  const int k = (line - kLineFirstAux) / 3 + 1;
  AuxEntryEdit& aux = s.edit.aux[static_cast<std::size_t>(k - 1)];
  const std::string what = std::to_string(k);
  switch ((line - kLineFirstAux) % 3) {
    case 0:
      AskText(s, kPromptChangeAuxName, {{"WHAT", what}, {"STATE", aux.name.view()}}, "Aux Secret Name", aux.name);
      break;
    case 1:
      ChangeGeneratable(s, kPromptChangeAuxValue, {{"WHAT", what}, {"STATE", aux.value.view()}}, "Aux Secret Value",
                        k + 1, aux.value, true);
      break;
    default:
      AskFlag(s, kPromptChangeAuxVisibility, {{"WHAT", what}, {"STATE", SetText(aux.hide)}}, aux.hide);
      break;
  }
}

// One line of the screen; false when the line number cannot be.
bool ChangeLineTX(ChangeSession& s, int line) {
  SecretEdit& e = s.edit;
  switch (line) {
    case kLineArchive:
      AskFlag(s, kPromptChangeArchive, {{"STATE", SetText(e.archived)}}, e.archived);
      return true;
    case kLineName:
      ChangeName(s);
      return true;
    case kLineLocation:
      AskText(s, kPromptChangeField, {{"WHAT", "Location"}, {"STATE", e.location.view()}}, "Secret Location",
              e.location);
      return true;
    case kLineUser:
      ChangeGeneratable(s, kPromptChangeField, {{"WHAT", "Account or User Name"}, {"STATE", e.user.view()}},
                        "Account", 0, e.user, false);
      return true;
    case kLineUserHidden:
      AskFlag(s, kPromptChangeVisibility, {{"WHAT", "User Name"}, {"STATE", SetText(e.hideUser)}}, e.hideUser);
      return true;
    case kLinePassword:
      ChangeGeneratable(s, kPromptChangeField, {{"WHAT", "Password"}, {"STATE", e.password.view()}}, "Password", 1,
                        e.password, true);
      return true;
    case kLinePasswordHidden:
      AskFlag(s, kPromptChangeVisibility, {{"WHAT", "Password"}, {"STATE", SetText(e.hidePassword)}}, e.hidePassword);
      return true;
    case kLineAuxCount:
      ChangeAuxCount(s);
      return true;
    default:
      // Only lines up to the last existing auxiliary entry are accepted; after the count shrinks,
      // the higher lines answer false.
      if (line >= kLineFirstAux && line < kLineFirstAux + 3 * static_cast<int>(e.aux.size())) {
        ChangeAux(s, line);
        return true;
      }
      return false;
  }
}

}  // namespace

// Shared with other callers of RoundAuxCountTX: negatives become 0, odd counts round up, and the
// cap is applied after rounding.
int RoundAuxCountTX(int wanted) {
  if (wanted < 0) wanted = 0;
  if (wanted % 2 != 0) ++wanted;
  if (wanted > kMaxAuxEntryCount) {
    ReportMessage(" *****  Too many Auxilary Passwords...The maximum allowed is %i  *****", kMaxAuxEntryCount);
    wanted = kMaxAuxEntryCount;
  }
  return wanted;
}

int ChangeSysFrmTX(TextUiContext& ctx) {
  OfferNameListTX(ctx);
  const std::int32_t r = AskSecretIndexTX(ctx, kPromptChange, "Are you sure that you want to change \"%s\"?%?");
  // 0 means the user entered 0, ran out of input or never confirmed a secret.
  if (r == 0) return kResultOk;
  ChangeSession s{ctx, r, {}};
  if (!LoadSecretEdit(ctx.table, r, s.edit)) return kResultOk;
  for (;;) {
    ShowSecret(s);
    // With 2 auxiliary entries the highest line offered is 8 + 6 = 14.
    const std::string maxReply = std::to_string(8 + 3 * static_cast<int>(s.edit.aux.size()));
    int line = 0;
    // Both 0 and running out of input end the loop, and the changes are applied in either case.
    if (!AskNumberTX(ctx, kPromptChangeLine, {{"MAXREPLY", maxReply}}, line) || line == 0) break;
    if (!ChangeLineTX(s, line)) {
      // Any line number ChangeLineTX does not accept is reported, and the screen is shown again.
      ReportMessage("iAnswer = %i at line %i in ChangeSysFrmTX\n this error should be impossible", line, __LINE__);
    }
  }
  // The working copy is written back once, here, whether or not anything was changed.
  ApplySecretChanges(ctx.table, r, s.edit, EditUi::Text, ctx.hooks.save);
  return kResultOk;
}

}  // namespace quorvel

// Adding a secret in text mode: name, location, account and password, a summary, a question.
#include "messages/Messages.h"
#include "store/RecordEditing.h"
#include "textui/TextMenus.h"
#include "textui/TextUiCommon.h"
#include "tutor/PromptPositions.h"
#include "tutor/Tutor.h"

namespace quorvel {

namespace {

// The name prompt until an acceptable name is given; false when input ran out.
bool AskNewName(TextUiContext& ctx, SecretString& name) {
  // The checks run in order (length, then empty, then taken) and any refusal asks again, so only
  // running out of input ends the loop without a name.
  for (;;) {
    if (!AskLineTX(ctx, kPromptSecretName, {}, name)) return false;
    if (!FieldFitsTX(name, "Secret Name")) continue;
    if (name.empty()) {
      ReportMessage("You must enter a name for your Secret");
      continue;
    }
    if (NameInUse(ctx.table, name.view())) {
      ReportMessage("The name \"%s\" is allready in use.\nYou must specify a unique Secret Name", name.c_str());
      continue;
    }
    return true;
  }
}

// An empty answer is accepted here; `secret` sends the prompt through AskSecretLineTX instead of
// AskLineTX, and false means only that input ran out.
bool AskOptionalField(TextUiContext& ctx, int position, const char* what, SecretString& value, bool secret = false) {
  for (;;) {
    const bool answered = secret ? AskSecretLineTX(ctx, position, {}, value) : AskLineTX(ctx, position, {}, value);
    if (!answered) return false;
    if (FieldFitsTX(value, what)) return true;
  }
}

}  // namespace

int AddSecretTX(TextUiContext& ctx) {
  SecretInput input;
  // The short-circuit stops at the first prompt that ran out of input; whatever was typed so far
  // is wiped and the add ends as if nothing happened.
  if (!AskNewName(ctx, input.name) || !AskOptionalField(ctx, kPromptLocation, "Web Location", input.location) ||
      !AskOptionalField(ctx, kPromptAccount, "Account", input.user) ||
      !AskOptionalField(ctx, kPromptPassword, "Password", input.password, true)) {
    input.Wipe();
    return kResultOk;
  }
  // A copy of the name is kept because `input` is wiped right after AddSecret, and the saved
  // message still has to show the name.
  const SecretString name = input.name;
  // Handed to AddSecret as its confirmation step: it prints the summary, including the password in
  // clear, and returns true only for Yes.
  auto confirm = [&ctx, &input]() {
    PrintTX(ctx, "  You have entered the following data for your new Secret:");
    PrintRuleTX(ctx, '*', 75);
    PrintFTX(ctx, "  Secret Name = \"%s\", Location = \"%s\"", input.name.c_str(), input.location.c_str());
    PrintFTX(ctx, "  User Name = \"%s\", Password = \"%s\"", input.user.c_str(), input.password.c_str());
    PrintRuleTX(ctx, '*', 75);
    return IsYes(ReportMessage(
        " If you wish to save this new secret in your Vaultrix, select \"Yes\"\n  If you wish to return to the Edit "
        "Menu withour saving this secret, select \"No\"%?"));
  };
  const int rc = AddSecret(ctx.table, input, EditUi::Text, confirm, ctx.hooks.save);
  input.Wipe();
  // Any result other than kAddDone (a No, for example) returns quietly without the saved message.
  if (rc != kAddDone) return kResultOk;
  ReportMessage(" \"%s\" saved...", name.c_str());
  AskClearScreenTX(ctx);
  return kResultOk;
}

}  // namespace quorvel

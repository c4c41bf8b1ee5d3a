// The remote-backup settings: type, location, account and password, stored in the hidden
// remote-settings record and saved with the database.
#include "messages/Messages.h"
#include "sync/cloudatcost/CloudAtCostBackend.h"
#include "textui/TextMenus.h"
#include "textui/TextUiCommon.h"
#include "tutor/PromptPositions.h"
#include "tutor/Tutor.h"

namespace quorvel {

namespace {

// Answer numbers of the remote settings prompt. 0 and a failed read leave without storing
// anything.
enum RemoteAnswer { kLeave = 0, kType = 1, kLocation = 2, kUser = 3, kPassword = 4, kStore = 5 };

// A working copy of the settings. ctx.remote is untouched until Store runs, so leaving through 0
// discards every edit made here.
struct RemoteDraft {
  std::int32_t type = kRemoteNone;
  SecretString location;
  SecretString user;
  SecretString password;
};

void ShowDraft(TextUiContext& ctx, const RemoteDraft& d) {
  PrintTX(ctx, "  Your Remote Backup settings are:");
  PrintFTX(ctx, "  1)  Remote Type = \"%s\"", RemoteSettingsText(d.type));
  PrintFTX(ctx, "  2)  Location    = \"%s\"", d.location.c_str());
  PrintFTX(ctx, "  3)  User Name   = \"%s\"", d.user.c_str());
  PrintFTX(ctx, "  4)  Password    = \"%s\"", d.password.c_str());
}

// The remote password's answer is masked in the logs.
void AskValue(TextUiContext& ctx, const char* what, SecretString& value, bool secret = false) {
  // An answer that FieldFitsTX refuses is asked again. An unreadable answer leaves the old value
  // in place.
  for (;;) {
    SecretString answer;
    // The current value is shown as STATE, the password included.
    const TextPairs pairs = {{"WHAT", what}, {"STATE", value.view()}};
    const bool answered = secret ? AskSecretLineTX(ctx, kPromptChangeRemote, pairs, answer)
                                 : AskLineTX(ctx, kPromptChangeRemote, pairs, answer);
    if (!answered) return;
    if (!FieldFitsTX(answer, what)) continue;
    value = answer;
    return;
  }
}

// Copies the draft into ctx.remote and updates the hidden record. A failed record update returns
// kResultFailed before any save. Otherwise the database is saved when the save hook is set.
int Store(TextUiContext& ctx, const RemoteDraft& d) {
  RemoteSettings& remote = ctx.remote;
  remote.type = d.type;
  remote.location = d.location;
  remote.user = d.user;
  remote.password = d.password;
  // Whatever was worked out from the old location no longer holds.
  remote.parsedHost.clear();
  remote.parsedPort.clear();
  remote.parsedPath.clear();
  remote.parsed = 0;
  remote.update = 2;
  // The in-memory settings have already been changed by this point, even when the record update
  // fails.
  if (UpdateRemoteSettingsRecord(ctx.table, remote) != kRemoteRecordOk) {
    ReportMessage("Error updating Remote Settings.\nThis is a program bug.%!");
    return kResultFailed;
  }
  if (ctx.hooks.save) ctx.hooks.save();
  return kResultChanged;
}

}  // namespace

// Any type number without a case, such as a stale value read from a record, gets the "undefined"
// text instead of failing.
const char* RemoteSettingsText(std::int32_t type) {
  switch (type) {
    case kRemoteNone:
      return "none";
    case kRemoteCloudAtCost:
      return "Cloud at Cost";
    case kRemoteFtp:
      return "Yahoo Small Biz (FTPS)";
    case kRemoteSftp:
      return "Secure FTP (SFTP)";
    case kRemoteShare:
      return "Windows Network Share";
    default:
      return "Remote Backup undefined";
  }
}

int RemoteSettingsTX(TextUiContext& ctx) {
  RemoteDraft d;
  d.type = ctx.remote.type;
  d.location = ctx.remote.location;
  d.user = ctx.remote.user;
  d.password = ctx.remote.password;
  for (;;) {
    ShowDraft(ctx, d);
    int answer = kLeave;
    if (!AskNumberTX(ctx, kPromptManageRemote, {}, answer)) return kResultOk;
    switch (answer) {
      case kLeave:
        return kResultOk;
      case kType: {
        int type = 0;
        if (!AskNumberTX(ctx, kPromptRemoteServerType, {}, type)) break;
        // An answer outside the list switches the remote copy off, as "none" does.
        d.type = type >= 1 && type <= 5 ? type - 1 : kRemoteNone;
        // Choosing kRemoteCloudAtCost replaces the location with that backend's fixed page.
        // Choosing none clears the location. Other types keep the location typed before.
        if (d.type == kRemoteCloudAtCost) d.location = kCloudAtCostMembersPage;
        if (d.type == kRemoteNone) d.location.clear();
        break;
      }
      case kLocation:
        AskValue(ctx, "Location", d.location);
        break;
      case kUser:
        AskValue(ctx, "Account or User Name", d.user);
        break;
      case kPassword:
        AskValue(ctx, "Password", d.password, true);
        break;
      case kStore:
        // Store leaves the screen whether or not the record update succeeded; the caller tells the
        // two apart by the result.
        return Store(ctx, d);
      default:
        break;
    }
  }
}

}  // namespace quorvel

/*
 * Shows the remote copy's settings from ctx_.remote in a form, moving the secret fields in and out
 * of the line edits through the SecretText helpers. On OK it writes them back to ctx_.remote and
 * to the hidden record in ctx_.table. The combo's index is used as the remote type number in both
 * directions. Every way out passes through the overridden done, which blanks the three edits
 * before the dialog ends.
 */
#include "gui/RemoteSettingsFrm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "gui/ControlId.h"
#include "gui/SecretText.h"
#include "messages/Messages.h"
#include "store/RemoteSettings.h"
#include "sync/cloudatcost/CloudAtCostBackend.h"

namespace quorvel {

namespace {

constexpr int kFieldCharacters = 40;
// Editing renews the hidden record's date, so a merge with an older copy keeps these settings.
constexpr std::uint8_t kRemoteUpdateRenewDate = 2;

// Adds a labelled edit about kFieldCharacters average characters wide to the form and returns it.
QLineEdit* AddField(QWidget* parent, QFormLayout& form, const QString& label, int id) {
  auto* edit = new QLineEdit(parent);
  SetControlId(edit, id);
  edit->setMinimumWidth(edit->fontMetrics().averageCharWidth() * kFieldCharacters);
  auto* text = new QLabel(label, parent);
  text->setBuddy(edit);
  form.addRow(text, edit);
  return edit;
}

}  // namespace

RemoteSettingsFrm::RemoteSettingsFrm(GuiContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
  setWindowTitle(QStringLiteral("Remote Settings"));
  const RemoteSettings& remote = ctx_.remote;
  auto* form = new QFormLayout(this);
  type_ = new QComboBox(this);
  SetControlId(type_, kIdRemoteType);
  type_->addItems({QStringLiteral("none"), QStringLiteral("Cloud at Cost"), QStringLiteral("Yahoo Small Biz"),
                   QStringLiteral("Secure FTP (SFTP)"), QStringLiteral("Windows Network Share")});
  auto* typeLabel = new QLabel(QStringLiteral("Remote &Type"), this);
  typeLabel->setBuddy(type_);
  form->addRow(typeLabel, type_);
  location_ = AddField(this, *form, QStringLiteral("&Location (IP or Name)"), kIdRemoteLocation);
  user_ = AddField(this, *form, QStringLiteral("&User (Account) Name"), kIdRemoteUser);
  password_ = AddField(this, *form, QStringLiteral("Remote &Password"), kIdRemotePassword);
  password_->setEchoMode(QLineEdit::Password);
  view_ = new QCheckBox(QStringLiteral("&View Password"), this);
  SetControlId(view_, kIdRemoteViewPassword);
  form->addRow(view_);

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  QPushButton* cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
  SetControlId(ok, kIdRemoteOk);
  SetControlId(cancel, kIdRemoteCancel);
  ok->setDefault(true);
  form->addRow(buttons);

  // A stored type outside kRemoteNone..kRemoteShare leaves the combo with no selection (index -1),
  // which Store saves as kRemoteNone.
  const bool known = remote.type >= kRemoteNone && remote.type <= kRemoteShare;
  type_->setCurrentIndex(known ? remote.type : -1);
  // For Cloud at Cost the location shows the fixed members page, not the stored location; for the
  // types after it the stored location is shown, and for none it stays empty.
  if (remote.type == kRemoteCloudAtCost) {
    location_->setText(QString::fromLatin1(kCloudAtCostMembersPage));
  } else if (remote.type > kRemoteCloudAtCost) {
    SetEditSecret(*location_, remote.location);
  }
  SetEditSecret(*user_, remote.user);
  SetEditSecret(*password_, remote.password);

  // activated fires only on a user's choice, not on the setCurrentIndex above, so loading does not
  // wipe the location just filled in.
  connect(type_, &QComboBox::activated, this, &RemoteSettingsFrm::TypeChosen);
  connect(view_, &QCheckBox::toggled, this,
          [this](bool on) { password_->setEchoMode(on ? QLineEdit::Normal : QLineEdit::Password); });
  connect(ok, &QPushButton::clicked, this, &RemoteSettingsFrm::Store);
  connect(cancel, &QPushButton::clicked, this, &RemoteSettingsFrm::reject);
}

RemoteSettingsFrm::~RemoteSettingsFrm() {
  for (QLineEdit* edit : {location_, user_, password_}) ClearSecretEdit(*edit);
}

void RemoteSettingsFrm::TypeChosen(int type) {
  // Any type choice empties the location, because a location for one type does not fit another.
  ClearSecretEdit(*location_);
  if (type == kRemoteCloudAtCost) location_->setText(QString::fromLatin1(kCloudAtCostMembersPage));
}

void RemoteSettingsFrm::Store() {
  RemoteSettings& remote = ctx_.remote;
  remote.type = type_->currentIndex() < 0 ? kRemoteNone : type_->currentIndex();
  remote.location = SecretFromEdit(*location_);
  remote.user = SecretFromEdit(*user_);
  remote.password = SecretFromEdit(*password_);
  // Whatever was worked out from the old location no longer holds.
  remote.parsedHost.clear();
  remote.parsedPort.clear();
  remote.parsedPath.clear();
  remote.parsed = 0;
  remote.update = kRemoteUpdateRenewDate;
  // On failure the new values are already in ctx_.remote, but the dialog ends with kResultOk, so
  // the caller does not save them.
  if (UpdateRemoteSettingsRecord(ctx_.table, remote) != kRemoteRecordOk) {
    ReportMessage("Error updating Remote Settings.\nThis is a program bug.%!");
    done(kResultOk);
    return;
  }
  done(kResultChanged);
}

void RemoteSettingsFrm::done(int result) {
  // OK, failure, Cancel and closing all pass here, so the edits are blanked before the dialog
  // returns; the destructor blanks them again.
  for (QLineEdit* edit : {location_, user_, password_}) ClearSecretEdit(*edit);
  QDialog::done(result);
}

// kGuiCancel tells the caller nothing was stored.
void RemoteSettingsFrm::reject() { done(kGuiCancel); }

int RunRemoteSettingsFrm(QWidget* parent, GuiContext& ctx) {
  RemoteSettingsFrm dialog(ctx, parent);
  return dialog.exec();
}

}  // namespace quorvel

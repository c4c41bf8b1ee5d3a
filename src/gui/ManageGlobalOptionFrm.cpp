/*
 * Builds the global options dialog from ctx_.settings.local: two combo boxes for settings-file
 * encryption and checksum, shown but disabled, and two capped number boxes for the backup count
 * and minimum age. A button opens the remote settings dialog. Any number above its limit, whether
 * typed or set, is reported and pulled back to the limit as the value changes. Store reads any
 * half-typed text, writes all four values back into the same struct and ends with kResultChanged.
 * reject ends with kResultOk, so the caller writes the settings file only after OK. The server
 * button saves the database by itself, whatever the later choice here.
 */
#include "gui/ManageGlobalOptionFrm.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "gui/CappedSpinBox.h"
#include "gui/ControlId.h"
#include "gui/RemoteSettingsFrm.h"
#include "messages/Messages.h"

namespace quorvel {

namespace {

constexpr int kTypedMaximum = 99999;  // typing may pass the limit, to be told what it is

// The checksum type behind the list runs backwards: type 0 is the last entry.
constexpr int kChecksumEntries = 3;

// Gives the arrows and the text edit separate control ids and clamps the stored value before
// showing it, so a stored backup count of 0 shows as 1.
CappedSpinBox* NewNumber(QWidget* parent, int value, int minimum, int maximum, int arrowsId, int editId) {
  auto* spin = new CappedSpinBox(minimum, maximum, kTypedMaximum, parent);
  SetControlId(spin, arrowsId);
  SetControlId(spin->Edit(), editId);
  spin->setValue(std::clamp(value, minimum, maximum));
  return spin;
}

// Caps a typed number at `maximum`, saying so with `tooLarge`.
void CapTyped(CappedSpinBox* spin, int value, int maximum, const char* tooLarge) {
  // Values at or under the limit pass untouched; typing 12000 backups reports the 10000 limit and
  // sets the box to 10000.
  if (value <= maximum) return;
  ReportMessage(tooLarge, maximum);
  // Blocking signals keeps this setValue from firing valueChanged again and re-entering the check.
  const QSignalBlocker quiet(spin);
  spin->setValue(maximum);
}

QLabel* BuddyLabel(QWidget* parent, const QString& text, QWidget* buddy) {
  auto* label = new QLabel(text, parent);
  label->setBuddy(buddy);
  return label;
}

}  // namespace

ManageGlobalOptionFrm::ManageGlobalOptionFrm(GuiContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
  setWindowTitle(QStringLiteral("Manage Global Options"));
  const LocalKeptFiles& local = ctx_.settings.local;
  encryption_ = new QComboBox(this);
  SetControlId(encryption_, kIdGlobalEncryption);
  encryption_->addItems({QStringLiteral("Clear Text"), QStringLiteral("Encrypt File")});
  // A stored option outside 0..1 is clamped, so the combo always has a selection.
  encryption_->setCurrentIndex(std::clamp(local.SettingsEncryptOption, 0, 1));
  checksum_ = new QComboBox(this);
  SetControlId(checksum_, kIdGlobalChecksum);
  checksum_->addItems(
      {QStringLiteral("Clear Text Checksum"), QStringLiteral("Hash Checksum"), QStringLiteral("Ignore Checksum")});
  // Stored type 0 shows as index 2 (Ignore Checksum) and type 2 as index 0; the clamp catches
  // types outside 0..2.
  checksum_->setCurrentIndex(std::clamp(kChecksumEntries - 1 - local.ChecksumType, 0, kChecksumEntries - 1));
  // Neither choice is offered in this version: the settings file is plain text without a checksum.
  encryption_->setEnabled(false);
  checksum_->setEnabled(false);

  // At least one copy is kept; an age difference of 0 (the default) means no minimum.
  backups_ = NewNumber(this, local.NumberOfFilesToKeep, 1, kMaxBackupsToKeep, kIdGlobalBackupsArrows, kIdGlobalBackups);
  age_ = NewNumber(this, local.MinAgeDifference, 0, kMaxBackupAge, kIdGlobalAgeArrows, kIdGlobalAge);
  auto* server = new QPushButton(QStringLiteral("Manage &Server Settings"), this);
  SetControlId(server, kIdGlobalServer);
  // With autoDefault off, focusing this button does not take over Enter from OK, which is set as
  // default below.
  server->setAutoDefault(false);

  auto* top = new QFormLayout;
  top->addRow(BuddyLabel(this, QStringLiteral("Settings file &encryption option :"), encryption_), encryption_);
  top->addRow(BuddyLabel(this, QStringLiteral("&Checksum encryption option :"), checksum_), checksum_);
  auto* backup = new QGroupBox(QStringLiteral("Backup Options"), this);
  auto* backupForm = new QFormLayout(backup);
  backupForm->addRow(BuddyLabel(backup, QStringLiteral("&Number of backups to keep"), backups_), backups_);
  backupForm->addRow(BuddyLabel(backup, QStringLiteral("&Minimum backup age difference"), age_), age_);

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  QPushButton* cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
  SetControlId(ok, kIdGlobalOk);
  SetControlId(cancel, kIdGlobalCancel);
  ok->setDefault(true);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(backup);
  layout->addWidget(server, 0, Qt::AlignLeft);
  layout->addWidget(buttons);

  // Runs on every value change, typed or stepped, so any value over the limit is reported and
  // capped at once.
  connect(backups_, &QSpinBox::valueChanged, this, [this](int v) {
    CapTyped(backups_, v, kMaxBackupsToKeep, "Too many backup files specified...\nThe maximum allowed is %i.");
  });
  connect(age_, &QSpinBox::valueChanged, this, [this](int v) {
    CapTyped(age_, v, kMaxBackupAge, "The maximum backup age specified is too large...\nThe maximum allowed is %i.");
  });
  connect(server, &QPushButton::clicked, this, &ManageGlobalOptionFrm::ServerSettings);
  connect(ok, &QPushButton::clicked, this, &ManageGlobalOptionFrm::Store);
  connect(cancel, &QPushButton::clicked, this, &ManageGlobalOptionFrm::reject);
}

ManageGlobalOptionFrm::~ManageGlobalOptionFrm() {
  // Cutting these connections first keeps a value change during child teardown from reaching
  // CapTyped on a dialog being destroyed.
  disconnect(backups_, nullptr, this, nullptr);
  disconnect(age_, nullptr, this, nullptr);
}

// Saves only when the remote dialog reports kResultChanged and a save hook is set, and does so
// even if this dialog is later cancelled.
void ManageGlobalOptionFrm::ServerSettings() {
  // The remote settings live in the database, so a change is saved at once.
  if (RunRemoteSettingsFrm(this, ctx_) == kResultChanged && ctx_.hooks.save) ctx_.hooks.save();
}

void ManageGlobalOptionFrm::Store() {
  // interpretText commits text still being typed, so a number entered without leaving the box is
  // stored; it can fire valueChanged, and so CapTyped, before the values are read.
  backups_->interpretText();
  age_->interpretText();
  LocalKeptFiles& local = ctx_.settings.local;
  local.NumberOfFilesToKeep = backups_->value();
  local.MinAgeDifference = age_->value();
  local.SettingsEncryptOption = encryption_->currentIndex();
  // Inverse of the constructor's mapping: index 0 stores type 2 and index 2 stores type 0.
  local.ChecksumType = kChecksumEntries - 1 - checksum_->currentIndex();
  // The disabled combos are written back too, so a stored value that was clamped when loaded is
  // saved in its clamped form.
  done(kResultChanged);
}

// Cancel, Escape and closing all end here with kResultOk, so the caller writes nothing.
void ManageGlobalOptionFrm::reject() { done(kResultOk); }

// Returns the code given to done(): kResultChanged after OK, kResultOk otherwise.
int RunManageGlobalOptionFrm(QWidget* parent, GuiContext& ctx) {
  ManageGlobalOptionFrm dialog(ctx, parent);
  return dialog.exec();
}

}  // namespace quorvel

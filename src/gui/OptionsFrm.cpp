/*
 * Lays out one button per action in a vertical column, each opening another dialog or calling a
 * hook on the shared GuiContext. The child results decide what follows: a changed global setting
 * writes the settings file, and a changed file option saves the database. A kEndProgram from merge
 * or write closes this dialog with kEndProgram too. Done, Escape and closing end with kResultOk.
 */
#include "gui/OptionsFrm.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/AboutFrm.h"
#include "gui/ControlId.h"
#include "gui/ManageFileOptionFrm.h"
#include "gui/ManageGlobalOptionFrm.h"
#include "gui/SyncConnectionFrm.h"
#include "messages/ResultCodes.h"

namespace quorvel {

OptionsFrm::OptionsFrm(GuiContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
  setWindowTitle(QStringLiteral("Options"));
  auto* layout = new QVBoxLayout(this);
  QPushButton* about = AddButton(QStringLiteral("&About"), kOptionsAbout);
  QPushButton* global = AddButton(QStringLiteral("Manage &Global Options"), kOptionsGlobal);
  QPushButton* file = AddButton(QStringLiteral("Manage &File Options"), kOptionsFile);
  QPushButton* merge = AddButton(QStringLiteral("&Merge File"), kOptionsMerge);
  QPushButton* write = AddButton(QStringLiteral("&Write File"), kOptionsWrite);
  QPushButton* restore = AddButton(QStringLiteral("&Restore Data Backup"), kOptionsRestore);
  sync_ = AddButton(QStringLiteral("Remote &Sync"), kOptionsSync);
  restore->setEnabled(false);  // not offered in this version
  // Sets the sync button from the remote type before the dialog is shown.
  UpdateSync();

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* doneButton = buttons->addButton(QStringLiteral("&Done"), QDialogButtonBox::AcceptRole);
  SetControlId(doneButton, kIdOptionsDone);
  doneButton->setDefault(true);
  layout->addWidget(buttons);

  connect(about, &QPushButton::clicked, this, &OptionsFrm::About);
  connect(global, &QPushButton::clicked, this, &OptionsFrm::GlobalOptions);
  connect(file, &QPushButton::clicked, this, &OptionsFrm::FileOptions);
  connect(merge, &QPushButton::clicked, this, &OptionsFrm::Merge);
  connect(write, &QPushButton::clicked, this, &OptionsFrm::Write);
  connect(sync_, &QPushButton::clicked, this, &OptionsFrm::Sync);
  connect(doneButton, &QPushButton::clicked, this, [this] { done(kResultOk); });
}

// Appends to the vertical layout the constructor creates first, so layout() is already set;
// autoDefault off keeps Done as the Enter target.
QPushButton* OptionsFrm::AddButton(const QString& text, const char* name) {
  auto* button = new QPushButton(text, this);
  button->setObjectName(QString::fromLatin1(name));
  button->setAutoDefault(false);
  layout()->addWidget(button);
  return button;
}

void OptionsFrm::About() { RunAboutFrm(this, ctx_); }

void OptionsFrm::GlobalOptions() {
  if (RunManageGlobalOptionFrm(this, ctx_) == kResultChanged && ctx_.hooks.writeSettings) ctx_.hooks.writeSettings();
  // Runs even after Cancel, because the global dialog's server button can change the remote type
  // and save it by itself.
  UpdateSync();
}

void OptionsFrm::FileOptions() {
  if (RunManageFileOptionFrm(this, ctx_) == kResultChanged && ctx_.hooks.save) ctx_.hooks.save();
}

void OptionsFrm::Merge() {
  // With no merge hook the button does nothing.
  if (ctx_.hooks.merge && ctx_.hooks.merge() == kEndProgram) done(kEndProgram);
}

void OptionsFrm::Write() {
  if (ctx_.hooks.writeFile && ctx_.hooks.writeFile() == kEndProgram) done(kEndProgram);
}

void OptionsFrm::Sync() {
  // With no remote type set there is nothing to sync.
  if (ctx_.remote.type <= kRemoteNone) return;
  // A sync the user stopped is still winding down while the flag is set: no second one now.
  if (ctx_.jobKilled == nullptr || !ctx_.jobKilled->load()) RunSyncConnectionFrm(this, ctx_);
  // The flag is cleared after each click, whether or not a sync was started, so the next click can
  // start one.
  if (ctx_.jobKilled != nullptr) ctx_.jobKilled->store(false);
}

void OptionsFrm::UpdateSync() { sync_->setEnabled(ctx_.remote.type > kRemoteNone); }

void OptionsFrm::reject() { done(kResultOk); }

int RunOptionsFrm(QWidget* parent, GuiContext& ctx) {
  OptionsFrm dialog(ctx, parent);
  // Every result other than kEndProgram, including a 0 from exec, is reported as kResultOk.
  return dialog.exec() == kEndProgram ? kEndProgram : kResultOk;
}

}  // namespace quorvel

/*
 * Asks for the master password in a masked field. accept checks that the entry is not empty and
 * not longer than kMaxEnteredPassword, then moves it into entered_ and wipes the field. reject
 * asks before quitting, and quitting gives kEndProgram. RunEnterMasterPasswordFrm hands the
 * password to `out` only on kResultOk.
 */
#include "gui/EnterMasterPasswordFrm.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "messages/Messages.h"
#include "messages/ResultCodes.h"
#include "gui/ControlId.h"
#include "gui/SecretText.h"

namespace quorvel {

EnterMasterPasswordFrm::EnterMasterPasswordFrm(QWidget* parent, std::function<void()> showHelp)
    : QDialog(parent), edit_(new QLineEdit(this)), showHelp_(std::move(showHelp)) {
  setWindowTitle(QStringLiteral("Input Master Password"));
  // The dialog carries its own numeric identifier as its object name, like the controls do through
  // SetControlId.
  setObjectName(QStringLiteral("130"));

  auto* label = new QLabel(QStringLiteral("&Master password:"), this);
  label->setBuddy(edit_);
  SetControlId(edit_, kIdcMasterPasswordEntry);
  edit_->setEchoMode(QLineEdit::Password);
  edit_->setAccessibleName(QStringLiteral("Master password"));
  edit_->setMinimumWidth(edit_->fontMetrics().averageCharWidth() * 36);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  SetControlId(buttons->button(QDialogButtonBox::Ok), kIdOk);
  SetControlId(buttons->button(QDialogButtonBox::Cancel), kIdCancel);
  connect(buttons, &QDialogButtonBox::accepted, this, &EnterMasterPasswordFrm::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &EnterMasterPasswordFrm::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label);
  layout->addWidget(edit_);
  layout->addWidget(buttons);

  // showHelp_ may be empty, so the help key then does nothing.
  auto* help = new QShortcut(QKeySequence::HelpContents, this);
  connect(help, &QShortcut::activated, this, [this] {
    if (showHelp_) showHelp_();
  });
  edit_->setFocus();
}

EnterMasterPasswordFrm::~EnterMasterPasswordFrm() { ClearSecretEdit(*edit_); }

SecretString EnterMasterPasswordFrm::TakePassword() { return std::move(entered_); }

void EnterMasterPasswordFrm::accept() {
  SecretString entry = SecretFromEdit(*edit_);
  // An empty entry leaves the dialog open for another try.
  if (entry.empty()) {
    ReportMessage("You must enter a password!\nPlease try again.");
    return;
  }
  if (entry.size() > kMaxEnteredPassword) {
    ReportMessage("Entered password is too long!\nPlease enter %i characters or less.",
                  static_cast<int>(kMaxEnteredPassword));
    // A too-long entry is wiped from the field, so the user types it again.
    ClearSecretEdit(*edit_);
    return;
  }
  entered_ = std::move(entry);
  ClearSecretEdit(*edit_);
  done(kResultOk);
}

void EnterMasterPasswordFrm::reject() {
  // Any answer but Yes keeps the dialog open with its text.
  if (ReportMessage("Do you wish to quit?%?") != kIdYes) return;
  ClearSecretEdit(*edit_);
  done(kEndProgram);
}

int RunEnterMasterPasswordFrm(QWidget* parent, const std::function<void()>& showHelp, SecretString& out) {
  EnterMasterPasswordFrm dialog(parent, showHelp);
  const int rc = dialog.exec();
  // Any other result, kEndProgram from reject included, leaves `out` untouched.
  if (rc != kResultOk) return kEndProgram;
  out = dialog.TakePassword();
  return kResultOk;
}

}  // namespace quorvel

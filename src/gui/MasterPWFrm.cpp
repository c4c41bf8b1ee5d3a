/*
 * Asks for a new master password twice and, once Checked accepts it, moves it into
 * ctx_.masterPassword and saves the database through the save hook. creating_ is taken from the
 * first-run flag at construction and decides both the title and what leaving means. While
 * creating, Cancel asks whether to quit and ends with kEndProgram; otherwise it ends with
 * kGuiCancel. The edits are overwritten on every exit path and again in the destructor, so the
 * typed text does not stay in the widgets.
 */
#include "gui/MasterPWFrm.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "messages/Messages.h"
#include "gui/ControlId.h"
#include "gui/HelpViewer.h"
#include "gui/SecretText.h"

namespace quorvel {

namespace {

// Checked measures the UTF-8 bytes, not the typed characters: 200 two-byte letters are 400 bytes
// and are refused.
constexpr std::size_t kTooLong = 255;  // entries of this many characters or more are refused

QLineEdit* NewPasswordEdit(QWidget* parent, int id, const QString& name) {
  auto* edit = new QLineEdit(parent);
  SetControlId(edit, id);
  edit->setEchoMode(QLineEdit::Password);
  edit->setAccessibleName(name);
  // Wide enough for about 36 average characters of the current font.
  edit->setMinimumWidth(edit->fontMetrics().averageCharWidth() * 36);
  return edit;
}

}  // namespace

MasterPWFrm::MasterPWFrm(QWidget* parent, GuiContext& ctx)
    : QDialog(parent),
      ctx_(ctx),
      creating_(ctx.settings.firstRun),
      first_(NewPasswordEdit(this, kIdcNewPassword, QStringLiteral("Enter New Master Password"))),
      second_(NewPasswordEdit(this, kIdcConfirmPassword, QStringLiteral("Confirm New Password"))) {
  setObjectName(QStringLiteral("131"));
  setWindowTitle(creating_ ? QStringLiteral("Create a Master Password") : QStringLiteral("Change Master Password"));

  auto* form = new QFormLayout;
  form->setRowWrapPolicy(QFormLayout::WrapAllRows);
  auto* firstLabel = new QLabel(QStringLiteral("&Enter New Master Password"), this);
  auto* secondLabel = new QLabel(QStringLiteral("&Confirm New Password"), this);
  firstLabel->setBuddy(first_);
  secondLabel->setBuddy(second_);
  form->addRow(firstLabel, first_);
  form->addRow(secondLabel, second_);

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* done = buttons->addButton(QStringLiteral("&Done"), QDialogButtonBox::AcceptRole);
  QPushButton* cancel = buttons->addButton(QDialogButtonBox::Cancel);
  SetControlId(done, kIdOk);
  SetControlId(cancel, kIdCancel);
  done->setDefault(true);
  // Done and Cancel go through the overridden accept and reject, so the checks and the quit
  // question run for the buttons as well as for Enter and Escape.
  connect(buttons, &QDialogButtonBox::accepted, this, &MasterPWFrm::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &MasterPWFrm::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);

  // F1 explains what makes a good master password.
  auto* help = new QShortcut(QKeySequence::HelpContents, this);
  connect(help, &QShortcut::activated, this, [this] { ShowHelpTopic(ctx_, kHelpPasswords); });
  first_->setFocus();
}

MasterPWFrm::~MasterPWFrm() {
  ClearSecretEdit(*first_);
  ClearSecretEdit(*second_);
}

bool MasterPWFrm::Checked() {
  SecretString first = SecretFromEdit(*first_);
  SecretString second = SecretFromEdit(*second_);
  // The checks run in order and stop at the first failure; only an overlong entry is cleared, and
  // the other failures leave the text for correcting.
  if (first.size() >= kTooLong) {
    ReportMessage(
        "The first password that you entered is too long.\nThe Master password must be less than 254 chartacters.");
    ClearSecretEdit(*first_);
    return false;
  }
  if (second.size() >= kTooLong) {
    ReportMessage(
        "The second password that you entered is too long.\nThe Master password must be less than 254 chartacters.");
    ClearSecretEdit(*second_);
    return false;
  }
  if (first.empty()) {
    ReportMessage("The first password box is empty.\nThe Master password must be more than 0 chartacters.");
    return false;
  }
  if (second.empty()) {
    ReportMessage("The second password box is empty.\nThe Master password must be more than 0 chartacters.");
    return false;
  }
  // Comparing sizes first gives its own message when the lengths differ; equal-length entries that
  // differ reach the next test.
  if (first.size() != second.size()) {
    ReportMessage("The passwords are not the same length.\nEnter two identical passwords.");
    return false;
  }
  if (first != second) {
    ReportMessage("The passwords are not the same.\nEnter two identical passwords.");
    return false;
  }
  if (first == "QUIT") {
    ReportMessage("\"QUIT\" is not a permitted Master Password.\nPlease use a different password.");
    return false;
  }
  // A password the digest cannot use would leave a file nobody can open.
  if (ctx_.hooks.passwordUsable && !ctx_.hooks.passwordUsable(first.view())) return false;
  // The password enters the context only after every test has passed; a false from the usable hook
  // leaves it unchanged and the dialog open.
  ctx_.masterPassword = std::move(first);
  return true;
}

void MasterPWFrm::accept() {
  // A failed check keeps the dialog open, holding the entries as they are apart from any cleared
  // in Checked.
  if (!Checked()) return;
  ClearSecretEdit(*first_);
  ClearSecretEdit(*second_);
  // The save runs after the new password is in ctx_.masterPassword, so the file is written with
  // it; with no save hook nothing is written, yet the result is still kResultOk.
  if (ctx_.hooks.save) ctx_.hooks.save();
  done(kResultOk);
}

void MasterPWFrm::reject() {
  // A new database cannot go on without a password: leaving here ends the program, so ask first.
  if (creating_) {
    // Any answer other than yes keeps the dialog open.
    if (ReportMessage("Do you wish to quit?%?") != kIdYes) return;
    ClearSecretEdit(*first_);
    ClearSecretEdit(*second_);
    done(kEndProgram);
    return;
  }
  ClearSecretEdit(*first_);
  ClearSecretEdit(*second_);
  done(kGuiCancel);
}

int RunMasterPWFrm(QWidget* parent, GuiContext& ctx) {
  MasterPWFrm dialog(parent, ctx);
  const int rc = dialog.exec();
  // A 0 from exec is reported as kGuiCancel, so callers never see 0.
  return rc == 0 ? kGuiCancel : rc;
}

}  // namespace quorvel

/*
 * Collects the four fields of a new secret and passes them to AddSecret together with the
 * context's save hook. The line edits hold what the user types until Done. Every path that closes
 * the dialog goes through done(), which clears them, and the destructor clears them once more.
 */
#include "gui/AddSystemFrm.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "gui/ControlId.h"
#include "gui/SecretText.h"
#include "store/RecordEditing.h"

namespace quorvel {

namespace {

constexpr int kFieldCharacters = 40;  // width of the fields, in average characters

QLineEdit* AddField(QWidget* parent, QFormLayout& form, const QString& label, int id) {
  auto* edit = new QLineEdit(parent);
  SetControlId(edit, id);
  // Sizes each edit to about kFieldCharacters average characters of its own font.
  edit->setMinimumWidth(edit->fontMetrics().averageCharWidth() * kFieldCharacters);
  auto* text = new QLabel(label, parent);
  text->setBuddy(edit);
  form.addRow(text, edit);
  return edit;
}

}  // namespace

AddSystemFrm::AddSystemFrm(GuiContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
  setWindowTitle(QStringLiteral("Add System"));
  auto* form = new QFormLayout(this);
  name_ = AddField(this, *form, QStringLiteral("System &Name"), kIdAddName);
  location_ = AddField(this, *form, QStringLiteral("&Web Location"), kIdAddLocation);
  user_ = AddField(this, *form, QStringLiteral("&User Account"), kIdAddUser);
  password_ = AddField(this, *form, QStringLiteral("&Password"), kIdAddPassword);

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* done = buttons->addButton(QStringLiteral("&Done"), QDialogButtonBox::AcceptRole);
  QPushButton* cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
  SetControlId(done, kIdAddDone);
  SetControlId(cancel, kIdAddCancel);
  done->setDefault(true);
  form->addRow(buttons);

  connect(done, &QPushButton::clicked, this, &AddSystemFrm::Add);
  connect(cancel, &QPushButton::clicked, this, &AddSystemFrm::reject);
}

AddSystemFrm::~AddSystemFrm() {
  for (QLineEdit* edit : {name_, location_, user_, password_}) ClearSecretEdit(*edit);
}

void AddSystemFrm::Add() {
  SecretInput input;
  // Each field is read once into SecretInput, which is wiped right after AddSecret whatever the
  // result.
  input.name = SecretFromEdit(*name_);
  input.location = SecretFromEdit(*location_);
  input.user = SecretFromEdit(*user_);
  input.password = SecretFromEdit(*password_);
  // AddSecret says what is wrong (name missing, taken or too long); the dialog then stays open.
  const int rc = AddSecret(ctx_.table, input, EditUi::Gui, nullptr, ctx_.hooks.save);
  input.Wipe();
  // Any other result keeps the dialog and its typed fields open so the user can correct them.
  if (rc == kAddDone) done(kResultOk);
}

void AddSystemFrm::done(int result) {
  for (QLineEdit* edit : {name_, location_, user_, password_}) ClearSecretEdit(*edit);
  QDialog::done(result);
}

// Sending Cancel and Escape through done() clears the fields on cancel too, and exec() then
// returns kGuiCancel.
void AddSystemFrm::reject() { done(kGuiCancel); }

int RunAddSystemFrm(QWidget* parent, GuiContext& ctx) {
  AddSystemFrm dialog(ctx, parent);
  return dialog.exec();
}

}  // namespace quorvel

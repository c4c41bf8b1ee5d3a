/*
 * Lists the names of the live secrets in a combo box, with map_ turning a combo index into its
 * record number and current_ holding the chosen record. Add, Change and Delete run their
 * sub-dialogs or the delete, then call Refill, so the list and map_ follow the table. Options can
 * end the whole program through kEndProgram, which RunEditFrm passes on. Every other way out
 * reports kResultOk.
 */
#include "gui/EditFrm.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>

#include "gui/AddSystemFrm.h"
#include "gui/ChangeSysFrm.h"
#include "gui/ControlId.h"
#include "gui/OptionsFrm.h"
#include "messages/Messages.h"
#include "store/RecordEditing.h"
#include "store/RemoteSettings.h"

namespace quorvel {

namespace {

constexpr int kNameCharacters = 40;  // width of the list, in average characters

QPushButton* AddButton(QDialogButtonBox* box, const QString& text, QDialogButtonBox::ButtonRole role, int id) {
  QPushButton* button = box->addButton(text, role);
  SetControlId(button, id);
  return button;
}

}  // namespace

EditFrm::EditFrm(GuiContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
  setWindowTitle(QStringLiteral("Edit"));
  names_ = new QComboBox(this);
  SetControlId(names_, kIdEditNames);
  names_->setMinimumContentsLength(kNameCharacters);
  names_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  auto* label = new QLabel(QStringLiteral("System &Name"), this);
  label->setBuddy(names_);

  auto* actions = new QDialogButtonBox(Qt::Horizontal, this);
  QPushButton* add = AddButton(actions, QStringLiteral("&Add"), QDialogButtonBox::ActionRole, kIdEditAdd);
  QPushButton* change = AddButton(actions, QStringLiteral("&Change"), QDialogButtonBox::ActionRole, kIdEditChange);
  QPushButton* remove = AddButton(actions, QStringLiteral("De&lete"), QDialogButtonBox::ActionRole, kIdEditDelete);
  QPushButton* options = AddButton(actions, QStringLiteral("&Options"), QDialogButtonBox::ActionRole, kIdEditOptions);
  auto* closing = new QDialogButtonBox(this);
  QPushButton* done = AddButton(closing, QStringLiteral("&Done"), QDialogButtonBox::AcceptRole, kIdEditDone);
  // With auto-default off, Enter goes to Done rather than to whichever action button has the
  // focus.
  for (QPushButton* b : {add, change, remove, options}) b->setAutoDefault(false);
  done->setDefault(true);

  auto* form = new QFormLayout(this);
  form->addRow(label, names_);
  form->addRow(actions);
  form->addRow(closing);

  // activated fires only on a user's choice, not on Refill's setCurrentIndex, so Refill sets
  // current_ itself.
  connect(names_, &QComboBox::activated, this, &EditFrm::Selected);
  connect(add, &QPushButton::clicked, this, &EditFrm::Add);
  connect(change, &QPushButton::clicked, this, &EditFrm::Change);
  connect(remove, &QPushButton::clicked, this, &EditFrm::Delete);
  connect(options, &QPushButton::clicked, this, &EditFrm::Options);
  connect(done, &QPushButton::clicked, this, &EditFrm::Done);
  Refill(true);
}

void EditFrm::Refill(bool selectFirst) {
  const SecretTable& t = ctx_.table;
  const std::int32_t hidden = FindRemoteSettingsRecord(t);
  names_->clear();
  map_.clear();
  for (std::int32_t r = 1; r <= t.count; ++r) {
    // Skipping a record here and in map_ together keeps combo entry i paired with map_[i].
    if (r == hidden || !t.IsLive(r) || t.SysName[r] == nullptr) continue;
    names_->addItem(QString::fromUtf8(t.SysName[r]->c_str(), static_cast<qsizetype>(t.SysName[r]->size())));
    map_.push_back(r);
  }
  // Example: records 1 (remote settings), 2 and 3 live and named give map_ {2, 3}, and current_
  // becomes 2 with selectFirst, or 0 without it.
  const bool select = selectFirst && !map_.empty();
  names_->setCurrentIndex(select ? 0 : -1);
  current_ = select ? map_.front() : 0;
}

void EditFrm::Selected(int index) {
  // An index outside map_ clears the selection, so Change and Delete refuse until a name is
  // chosen.
  if (index < 0 || static_cast<std::size_t>(index) >= map_.size()) {
    current_ = 0;
    ReportMessage("Select a system name from the list.");
    return;
  }
  current_ = map_[static_cast<std::size_t>(index)];
}

void EditFrm::Add() {
  // count is the number of table rows, dead ones included, so deleted records still take room.
  if (ctx_.table.count >= kMaxSystems) {
    ReportMessage("Your System list is full.");
    return;
  }
  if (RunAddSystemFrm(this, ctx_) == kResultOk) Refill(true);
}

void EditFrm::Change() {
  if (map_.empty()) {
    ReportMessage("Your list is empty. There is nothing to change.");
    return;
  }
  if (current_ == 0) {
    ReportMessage("Select a system name from the list.");
    return;
  }
  // After a stored change the list is rebuilt and the first name is selected again, not the
  // changed one.
  if (RunChangeSysFrm(this, ctx_, current_) == kResultOk) Refill(true);
}

void EditFrm::Delete() {
  if (map_.empty()) {
    ReportMessage("Your list is empty. There is nothing to delete.");
    return;
  }
  if (current_ == 0) {
    ReportMessage("Select a system name from the list.");
    return;
  }
  // One click must not lose a secret: the same question as in text mode comes first.
  if (ReportMessage("Are you sure that you want to delete \"%s\"?%?", ctx_.table.SysName[current_]->c_str()) !=
      kIdYes) {
    return;
  }
  DeleteSecret(ctx_.table, current_, ctx_.hooks.save);
  // The name leaves the list and nothing is selected, so a second click deletes nothing.
  Refill(false);
}

void EditFrm::Options() {
  if (RunOptionsFrm(this, ctx_) == kEndProgram) {
    // Ends this dialog with kEndProgram, which RunEditFrm returns unchanged.
    done(kEndProgram);
    return;
  }
  // A merge, a sync or new remote settings sort the table again: the list is rebuilt.
  Refill(true);
}

void EditFrm::Done() {
  // The save hook may be unset; it is called only when present.
  if (ctx_.hooks.save) ctx_.hooks.save();
  done(kResultOk);
}

// Escape or the close box ends the dialog as kResultOk but does not call the save hook as Done
// does.
void EditFrm::reject() { done(kResultOk); }

int RunEditFrm(QWidget* parent, GuiContext& ctx) {
  EditFrm dialog(ctx, parent);
  return dialog.exec() == kEndProgram ? kEndProgram : kResultOk;
}

}  // namespace quorvel

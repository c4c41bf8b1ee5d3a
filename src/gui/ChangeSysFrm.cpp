/*
 * Edits an existing secret: its four main fields, the user and password hide flags, archiving and
 * the auxiliary rows. edit_ is loaded once from the table and serves as the working copy; each
 * user edit writes the field's text back into its slot. generated_ keeps the generator options
 * accepted per auxiliary-list entry during the session. Apply writes edit_ through
 * ApplySecretChanges, stores those options and saves. A Test mode makes the fields read-only and
 * copies a field's stored value to the clipboard when it gets focus, and every close wipes both
 * the fields and edit_.
 */
#include "gui/ChangeSysFrm.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/AuxPairsFrm.h"
#include "gui/ControlId.h"
#include "gui/GeneratePwFrm.h"
#include "gui/SecretClipboard.h"
#include "gui/SecretText.h"
#include "messages/Messages.h"

namespace quorvel {

namespace {

constexpr int kFieldCharacters = 40;  // width of the fields, in average characters
constexpr int kHeaderRow = 0;
constexpr int kFirstFieldRow = 1;

// Shown when an edit grows past kChangeFieldMax; the field is then cut back to that length.
constexpr const char* kNameTooLong =
    "The System Name that you entered is too long.\nIt must be less than 230 chartacters.\nIt will be truncated...";
constexpr const char* kLocationTooLong =
    "The Web Location that you entered is too long.\nIt must be less than 230 chartacters.\nIt will be truncated...";
constexpr const char* kUserTooLong =
    "The User Account that you entered is too long.\nIt must be less than 230 chartacters.\nIt will be truncated...";
constexpr const char* kPasswordTooLong =
    "The Password that you entered is too long.\nIt must be less than 230 chartacters.\nIt will be truncated...";

// Entry indexes of the two fixed generated fields in the auxiliary list.
constexpr int kUserEntry = 0;
constexpr int kPasswordEntry = 1;

}  // namespace

ChangeSysFrm::ChangeSysFrm(GuiContext& ctx, std::int32_t record, QWidget* parent)
    : QDialog(parent), ctx_(ctx), record_(record) {
  setWindowTitle(QStringLiteral("Edit System Data"));
  LoadSecretEdit(ctx_.table, record_, edit_);
  // A record out of range gives no list, and the check below is skipped.
  const AuxList* list = record_ >= 1 && record_ <= ctx_.table.count ? ctx_.table.ExData[record_].get() : nullptr;
  // The list holds the two fixed entries (user, password) followed by the auxiliary rows, so its
  // count should be the entry total minus 2. A mismatch is only reported; the dialog still opens.
  if (list != nullptr && list->entries.size() >= 2 &&
      static_cast<std::size_t>(list->count) != list->entries.size() - 2) {
    ReportMessage("NumberOfAuxPasswords incorrect in ChangeSysFrm");
  }
  // The widgets must exist before LoadFields fills them, and the auxiliary rows and the tab order
  // come after the fixed fields.
  Build();
  LoadFields();
  SyncAuxRows();
  FixTabOrder();
}

ChangeSysFrm::~ChangeSysFrm() { WipeFields(); }

QLineEdit* ChangeSysFrm::AddField(int row, const QString& label, int id) {
  auto* edit = new QLineEdit(this);
  SetControlId(edit, id);
  edit->setMinimumWidth(edit->fontMetrics().averageCharWidth() * kFieldCharacters);
  auto* text = new QLabel(label, this);
  text->setBuddy(edit);
  grid_->addWidget(text, row, 0);
  grid_->addWidget(edit, row, 1);
  // Every field gets the event filter, which is what makes Test mode copy it on focus.
  WatchField(edit);
  return edit;
}

void ChangeSysFrm::Build() {
  // Created without a parent; the QVBoxLayout below takes it over through addLayout.
  grid_ = new QGridLayout;
  grid_->setColumnStretch(1, 1);
  grid_->addWidget(new QLabel(QStringLiteral("Hide word"), this), kHeaderRow, 3, Qt::AlignLeft);
  name_ = AddField(kFirstFieldRow, QStringLiteral("System &Name"), kIdChangeName);
  location_ = AddField(kFirstFieldRow + 1, QStringLiteral("&Web Location"), kIdChangeLocation);
  user_ = AddField(kFirstFieldRow + 2, QStringLiteral("&User Account"), kIdChangeUser);
  generateUser_ = new QPushButton(QStringLiteral("&Generate Word"), this);
  SetControlId(generateUser_, kIdChangeGenerateUser);
  generateUser_->setAccessibleName(QStringLiteral("Generate Word for the User Account"));
  hideUser_ = new QCheckBox(this);
  SetControlId(hideUser_, kIdChangeHideUser);
  hideUser_->setAccessibleName(QStringLiteral("Hide the User Account"));
  grid_->addWidget(generateUser_, kFirstFieldRow + 2, 2);
  grid_->addWidget(hideUser_, kFirstFieldRow + 2, 3);
  password_ = AddField(kFirstFieldRow + 3, QStringLiteral("&Password"), kIdChangePassword);
  generatePassword_ = new QPushButton(QStringLiteral("Gene&rate Word"), this);
  SetControlId(generatePassword_, kIdChangeGeneratePassword);
  generatePassword_->setAccessibleName(QStringLiteral("Generate Word for the Password"));
  hidePassword_ = new QCheckBox(this);
  SetControlId(hidePassword_, kIdChangeHidePassword);
  hidePassword_->setAccessibleName(QStringLiteral("Hide the Password"));
  grid_->addWidget(generatePassword_, kFirstFieldRow + 3, 2);
  grid_->addWidget(hidePassword_, kFirstFieldRow + 3, 3);

  archive_ = new QCheckBox(QStringLiteral("&Archive"), this);
  SetControlId(archive_, kIdChangeArchive);
  schema_ = new QPushButton(QStringLiteral("Edit &Schema"), this);
  test_ = new QPushButton(QStringLiteral("&Test"), this);
  auto* buttons = new QDialogButtonBox(this);
  doneButton_ = buttons->addButton(QStringLiteral("&Done"), QDialogButtonBox::AcceptRole);
  cancel_ = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
  SetControlId(schema_, kIdChangeSchema);
  SetControlId(test_, kIdChangeTest);
  SetControlId(doneButton_, kIdChangeDone);
  SetControlId(cancel_, kIdChangeCancel);
  doneButton_->setDefault(true);
  // Neither button takes Return while focused, so Return keeps going to Done.
  for (QPushButton* b : {schema_, test_}) b->setAutoDefault(false);

  auto* bottom = new QHBoxLayout;
  bottom->addWidget(schema_);
  bottom->addWidget(test_);
  bottom->addStretch(1);
  bottom->addWidget(buttons);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid_);
  layout->addWidget(archive_);
  layout->addLayout(bottom);

  // textEdited fires only on user input, not on SetEditSecret, so loading or generating a value
  // does not run FieldEdited.
  connect(name_, &QLineEdit::textEdited, this, [this] { FieldEdited(name_, edit_.name, kNameTooLong); });
  connect(location_, &QLineEdit::textEdited, this,
          [this] { FieldEdited(location_, edit_.location, kLocationTooLong); });
  connect(user_, &QLineEdit::textEdited, this, [this] { FieldEdited(user_, edit_.user, kUserTooLong); });
  connect(password_, &QLineEdit::textEdited, this,
          [this] { FieldEdited(password_, edit_.password, kPasswordTooLong); });
  connect(generateUser_, &QPushButton::clicked, this, [this] { Generate(kUserEntry, user_, edit_.user); });
  connect(generatePassword_, &QPushButton::clicked, this,
          [this] { Generate(kPasswordEntry, password_, edit_.password); });
  connect(schema_, &QPushButton::clicked, this, &ChangeSysFrm::EditSchema);
  connect(test_, &QPushButton::clicked, this, &ChangeSysFrm::ToggleCopyMode);
  connect(doneButton_, &QPushButton::clicked, this, &ChangeSysFrm::Apply);
  connect(cancel_, &QPushButton::clicked, this, &ChangeSysFrm::reject);
}

void ChangeSysFrm::LoadFields() {
  SetEditSecret(*name_, edit_.name);
  SetEditSecret(*location_, edit_.location);
  SetEditSecret(*user_, edit_.user);
  SetEditSecret(*password_, edit_.password);
  archive_->setChecked(edit_.archived);
  hideUser_->setChecked(edit_.hideUser);
  hidePassword_->setChecked(edit_.hidePassword);
}

void ChangeSysFrm::WatchField(QLineEdit* edit) { edit->installEventFilter(this); }

bool ChangeSysFrm::eventFilter(QObject* watched, QEvent* event) {
  if (copyMode_ && event->type() == QEvent::FocusIn) {
    // The stored value is copied, not the widget's text, and the temporary QString is wiped after
    // the copy. The event is always passed on, so focus still moves.
    if (const SecretString* stored = StoredText(watched)) {
      QString text = SecretToQString(*stored);
      CopySecretToClipboard(ctx_, text);
      WipeQString(text);
    }
  }
  return QDialog::eventFilter(watched, event);
}

const SecretString* ChangeSysFrm::StoredText(const QObject* field) const {
  if (field == name_) return &edit_.name;
  if (field == location_) return &edit_.location;
  if (field == user_) return &edit_.user;
  if (field == password_) return &edit_.password;
  // Auxiliary rows are matched only as far as both rows_ and edit_.aux reach. Any other object,
  // such as a button, gives nullptr and nothing is copied.
  for (std::size_t k = 0; k < rows_.size() && k < edit_.aux.size(); ++k) {
    if (field == rows_[k].label) return &edit_.aux[k].name;
    if (field == rows_[k].value) return &edit_.aux[k].value;
  }
  return nullptr;
}

void ChangeSysFrm::FieldEdited(QLineEdit* edit, SecretString& slot, const char* tooLong) {
  // In Test mode the fields are read-only, so edits are ignored.
  if (copyMode_) return;
  if (EditLength(*edit) > kChangeFieldMax) {
    ReportMessage(tooLong);
    TruncateEdit(*edit, kChangeFieldMax);
  }
  // The slot is refreshed after any truncation, so it takes the cut-back text.
  slot = SecretFromEdit(*edit);
}

void ChangeSysFrm::Generate(int entryIndex, QLineEdit* edit, SecretString& slot) {
  // A second Generate on the same field in this dialog starts from the options accepted the first
  // time, not from the stored ones.
  const auto kept = generated_.find(entryIndex);
  const GeneratorOptions start =
      kept != generated_.end() ? kept->second : FieldGeneratorOptions(ctx_.table, record_, entryIndex);
  GeneratorOptions accepted;
  SecretString word;
  if (RunGeneratePwFrm(this, ctx_, start, accepted, word) != kGenerateAccepted) return;
  generated_[entryIndex] = accepted;
  SetEditSecret(*edit, word);
  // SetEditSecret does not raise textEdited, so the slot is set here directly.
  slot = word;
}

void ChangeSysFrm::EditSchema() {
  // Rounds up, so 3 auxiliary entries count as 2 pairs.
  const int current = static_cast<int>((edit_.aux.size() + 1) / 2);
  int pairs = current;
  if (RunAuxPairsFrm(this, edit_.name.view(), current, pairs) != kAuxPairsAccepted || pairs == current) return;
  const std::size_t entries = 2 * static_cast<std::size_t>(pairs);
  if (entries < edit_.aux.size()) {
    edit_.aux.resize(entries);
    // Settings of dropped rows go with them (entry index = row + 2).
    generated_.erase(generated_.lower_bound(static_cast<int>(entries) + 2), generated_.end());
  }
  for (std::size_t i = edit_.aux.size(); i < entries; ++i) {
    const int j = static_cast<int>(i) + 2;  // the entry's place in the auxiliary list
    AuxEntryEdit e;
    // New entries get j = i + 2: an even j is a visible label "Extra j/2" and an odd j a hidden
    // "Password". Going from 0 to 1 pair adds "Extra 1" (j = 2) and a hidden "Password" (j = 3).
    e.hide = (j % 2) == 1;
    e.name.assign(e.hide ? std::string("Password") : "Extra " + std::to_string(j / 2));
    edit_.aux.push_back(std::move(e));
  }
  // The rows, the tab order and the dialog size are rebuilt for the new row count.
  SyncAuxRows();
  FixTabOrder();
  layout()->activate();
  adjustSize();
}

void ChangeSysFrm::ToggleCopyMode() {
  copyMode_ = !copyMode_;
  test_->setText(copyMode_ ? QStringLiteral("&Edit") : QStringLiteral("&Test"));
  // Entering Test mode clears the clipboard first, so only values copied in this mode are on it.
  if (copyMode_) EmptyClipboard(ctx_);
  std::vector<QLineEdit*> fields{name_, location_, user_, password_};
  std::vector<QPushButton*> generators{generateUser_, generatePassword_};
  for (const AuxRow& row : rows_) {
    fields.push_back(row.label);
    fields.push_back(row.value);
    generators.push_back(row.generate);
  }
  // The hide and archive check boxes stay usable in both modes.
  for (QLineEdit* field : fields) field->setReadOnly(copyMode_);
  for (QPushButton* button : generators) button->setEnabled(!copyMode_);
}

void ChangeSysFrm::Apply() {
  if (edit_.name.empty()) {
    ReportMessage("You must enter a System Name");
    return;
  }
  // The check boxes have no handlers, so their states are read only here.
  edit_.archived = archive_->isChecked();
  edit_.hideUser = hideUser_->isChecked();
  edit_.hidePassword = hidePassword_->isChecked();
  for (std::size_t k = 0; k < rows_.size() && k < edit_.aux.size(); ++k) edit_.aux[k].hide = rows_[k].hide->isChecked();
  // Refusals (a name another secret has) are reported there; the dialog stays open.
  if (ApplySecretChanges(ctx_.table, record_, edit_, EditUi::Gui, nullptr) != kChangeDone) return;
  // The sort may have moved the secret; its name finds it again.
  const std::int32_t r = FindRecordByName(ctx_.table, edit_.name.view());
  if (r >= 1 && ctx_.table.ExData[r] != nullptr) {
    std::vector<AuxEntry>& entries = ctx_.table.ExData[r]->entries;
    // Options are stored only for entries that exist in the saved list; indexes past its end are
    // skipped.
    for (const auto& [index, options] : generated_) {
      if (static_cast<std::size_t>(index) < entries.size()) {
        StoreAcceptedGeneratorOptions(options, entries[static_cast<std::size_t>(index)]);
      }
    }
  }
  // Saving comes only after the table and options are updated, and only when a save hook is set.
  if (ctx_.hooks.save) ctx_.hooks.save();
  done(kResultOk);
}

void ChangeSysFrm::WipeFields() {
  std::vector<QLineEdit*> fields{name_, location_, user_, password_};
  for (const AuxRow& row : rows_) {
    fields.push_back(row.label);
    fields.push_back(row.value);
  }
  for (QLineEdit* field : fields) ClearSecretEdit(*field);
  // Resetting edit_ drops the working copy of every value along with the widgets' text.
  edit_ = SecretEdit{};
}

void ChangeSysFrm::done(int result) {
  // Runs before QDialog::done, so the fields are wiped on Done and Cancel alike; the destructor
  // wipes them again.
  WipeFields();
  QDialog::done(result);
}

void ChangeSysFrm::reject() { done(kGuiCancel); }

int RunChangeSysFrm(QWidget* parent, GuiContext& ctx, std::int32_t record) {
  // Deleted or out-of-range records return kGuiCancel without opening the dialog.
  if (record < 1 || record > ctx.table.count || !ctx.table.IsLive(record)) return kGuiCancel;
  ChangeSysFrm dialog(ctx, record, parent);
  return dialog.exec();
}

}  // namespace quorvel

// The change dialog's run-time rows: one per auxiliary password, each with an editable label, its
// value, a "Generate Word" button and a "Hide" check box in the columns of the password's.
#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

#include "gui/ChangeSysFrm.h"
#include "gui/ControlId.h"
#include "gui/SecretText.h"

namespace quorvel {

namespace {

// The rows follow the header and the four fixed fields.
constexpr int kFirstAuxRow = 5;
constexpr int kFieldCharacters = 40;
constexpr const char* kAuxValueTooLong =
    "The Password that you entered is too long.\nIt must be less than 230 chartacters.\nIt will be truncated...";

}  // namespace

void ChangeSysFrm::SyncAuxRows() {
  while (rows_.size() > edit_.aux.size()) DropAuxRow();
  while (rows_.size() < edit_.aux.size()) AddAuxRow(static_cast<int>(rows_.size()));
}

void ChangeSysFrm::AddAuxRow(int k) {
  const AuxEntryEdit& entry = edit_.aux[static_cast<std::size_t>(k)];
  const QString number = QString::number(k + 1);
  AuxRow row;
  row.label = new QLineEdit(this);
  SetControlId(row.label, AuxLabelId(k));
  row.label->setMaxLength(kChangeFieldMax);
  row.label->setAccessibleName(QStringLiteral("Label of auxiliary password ") + number);
  row.value = new QLineEdit(this);
  SetControlId(row.value, AuxValueId(k));
  row.value->setMinimumWidth(row.value->fontMetrics().averageCharWidth() * kFieldCharacters);
  row.generate = new QPushButton(QStringLiteral("Generate Word"), this);
  SetControlId(row.generate, AuxGenerateId(k));
  row.generate->setAccessibleName(QStringLiteral("Generate Word for auxiliary password ") + number);
  row.hide = new QCheckBox(QStringLiteral("Hide"), this);
  SetControlId(row.hide, AuxHideId(k));
  row.hide->setAccessibleName(QStringLiteral("Hide auxiliary password ") + number);
  row.hide->setChecked(entry.hide);
  SetEditSecret(*row.label, entry.name);
  SetEditSecret(*row.value, entry.value);
  // A screen reader names the value by the label the user gave it.
  row.value->setAccessibleName(row.label->text());
  row.label->setReadOnly(copyMode_);
  row.value->setReadOnly(copyMode_);
  row.generate->setEnabled(!copyMode_);

  const int gridRow = kFirstAuxRow + k;
  grid_->addWidget(row.label, gridRow, 0);
  grid_->addWidget(row.value, gridRow, 1);
  grid_->addWidget(row.generate, gridRow, 2);
  grid_->addWidget(row.hide, gridRow, 3);
  // A layout shows a new child of a visible dialog only later, from the event loop; the row is
  // to be there at once.
  for (QWidget* w : std::initializer_list<QWidget*>{row.label, row.value, row.generate, row.hide}) w->show();
  WatchField(row.label);
  WatchField(row.value);

  const auto index = static_cast<std::size_t>(k);
  QLineEdit* label = row.label;
  QLineEdit* value = row.value;
  connect(label, &QLineEdit::textEdited, this, [this, index, label, value] {
    if (copyMode_ || index >= edit_.aux.size()) return;
    edit_.aux[index].name = SecretFromEdit(*label);
    value->setAccessibleName(label->text());
  });
  connect(value, &QLineEdit::textEdited, this, [this, index, value] {
    if (index < edit_.aux.size()) FieldEdited(value, edit_.aux[index].value, kAuxValueTooLong);
  });
  connect(row.generate, &QPushButton::clicked, this, [this, k, index, value] {
    if (index < edit_.aux.size()) Generate(k + 2, value, edit_.aux[index].value);
  });
  rows_.push_back(row);
}

void ChangeSysFrm::DropAuxRow() {
  AuxRow row = rows_.back();
  rows_.pop_back();
  ClearSecretEdit(*row.label);
  ClearSecretEdit(*row.value);
  delete row.label;
  delete row.value;
  delete row.generate;
  delete row.hide;
}

void ChangeSysFrm::FixTabOrder() {
  std::vector<QWidget*> order{name_, location_, user_, generateUser_, hideUser_, password_, generatePassword_,
                              hidePassword_};
  for (const AuxRow& row : rows_) {
    order.push_back(row.label);
    order.push_back(row.value);
    order.push_back(row.generate);
    order.push_back(row.hide);
  }
  order.insert(order.end(), {archive_, schema_, test_, doneButton_, cancel_});
  for (std::size_t i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
}

}  // namespace quorvel

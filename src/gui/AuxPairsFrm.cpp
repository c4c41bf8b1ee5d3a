/*
 * Asks for a secret's new number of auxiliary password pairs. The spin box's arrows stop at
 * kMaxAuxPasswords while typing may go up to kTypedPairsMaximum, so that CountChanged can report
 * the limit and pull the value back. Accept passes the chosen count to RequestAuxPasswordCount,
 * whose answer becomes Pairs(). Cancelling leaves Pairs() at the starting count.
 */
#include "gui/AuxPairsFrm.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>

#include "messages/Messages.h"
#include "gui/CappedSpinBox.h"
#include "gui/ControlId.h"
#include "store/AuxPasswords.h"
#include "store/SecretTable.h"

namespace quorvel {

namespace {

constexpr int kTypedPairsMaximum = 99;

}  // namespace

AuxPairsFrm::AuxPairsFrm(std::string_view name, int current, QWidget* parent)
    : QDialog(parent), name_(name), current_(current), pairs_(current) {
  setWindowTitle(QStringLiteral("Additional Passwords (pairs)"));
  count_ = new CappedSpinBox(0, kMaxAuxPasswords, kTypedPairsMaximum, this);
  SetControlId(count_, kIdAuxPairsArrows);
  SetControlId(count_->Edit(), kIdAuxPairsCount);
  count_->setValue(current);
  auto* label = new QLabel(QStringLiteral("&Number of auxiliary passwords:"), this);
  label->setBuddy(count_);

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* accept = buttons->addButton(QStringLiteral("&Accept"), QDialogButtonBox::AcceptRole);
  QPushButton* cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
  SetControlId(accept, kIdAuxPairsAccept);
  SetControlId(cancel, kIdAuxPairsCancel);
  accept->setDefault(true);

  auto* form = new QFormLayout(this);
  form->addRow(label, count_);
  form->addRow(buttons);
  // Wide enough for the caption to show in full.
  setMinimumWidth(fontMetrics().horizontalAdvance(windowTitle()) * 3 / 2);

  connect(count_, &QSpinBox::valueChanged, this, &AuxPairsFrm::CountChanged);
  connect(accept, &QPushButton::clicked, this, &AuxPairsFrm::Accept);
  connect(cancel, &QPushButton::clicked, this, &AuxPairsFrm::reject);
}

// Cuts the spin box's signals to this dialog before the QDialog base deletes its children, so a
// late value change cannot reach CountChanged during teardown.
AuxPairsFrm::~AuxPairsFrm() { disconnect(count_, nullptr, this, nullptr); }

void AuxPairsFrm::CountChanged(int count) {
  if (count <= kMaxAuxPasswords) return;
  ReportMessage("Too many Auxilary Passwords...\nThe maximum allowed is %i.", kMaxAuxPasswords);
  // Signals are blocked while the value is pulled back, so the reset does not call CountChanged
  // again.
  const QSignalBlocker quiet(count_);
  count_->setValue(kMaxAuxPasswords);
}

void AuxPairsFrm::Accept() {
  // Commits text that is still being typed; keyboard tracking is off, so the value would otherwise
  // be the last committed one.
  count_->interpretText();
  pairs_ = RequestAuxPasswordCount(name_.view(), current_, count_->value());
  done(kAuxPairsAccepted);
}

void AuxPairsFrm::reject() {
  pairs_ = current_;
  done(kAuxPairsCancelled);
}

int RunAuxPairsFrm(QWidget* parent, std::string_view name, int current, int& pairs) {
  AuxPairsFrm dialog(name, current, parent);
  const int result = dialog.exec();
  // Read after exec() returns, so `pairs` is set on both outcomes: the accepted answer or
  // `current`.
  pairs = dialog.Pairs();
  return result;
}

}  // namespace quorvel

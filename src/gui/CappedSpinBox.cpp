/*
 * A QSpinBox whose real range reaches the typed maximum, while stepBy and stepEnabled keep the
 * arrows within arrowMaximum_.
 */
#include "gui/CappedSpinBox.h"

#include <algorithm>

namespace quorvel {

CappedSpinBox::CappedSpinBox(int minimum, int maximum, int typedMaximum, QWidget* parent)
    : QSpinBox(parent), arrowMaximum_(maximum) {
  setRange(minimum, std::max(maximum, typedMaximum));
  setKeyboardTracking(false);
}

void CappedSpinBox::stepBy(int steps) {
  const int target = std::clamp(value() + steps, minimum(), arrowMaximum_);
  if (target == value()) return;
  // byArrows_ is set only around setValue, so valueChanged slots can tell an arrow step from a
  // typed value.
  byArrows_ = true;
  setValue(target);
  byArrows_ = false;
}

QAbstractSpinBox::StepEnabled CappedSpinBox::stepEnabled() const {
  StepEnabled e = StepNone;
  if (value() < arrowMaximum_) e |= StepUpEnabled;
  if (value() > minimum()) e |= StepDownEnabled;
  return e;
}

}  // namespace quorvel

#pragma once
// A number field with its up-down arrows. The arrows stay within the field's range, while the
// keyboard may type past the top (up to `typedMaximum`) so that the dialog can say what the
// largest allowed value is instead of silently refusing the keystroke. Values are taken when the
// user finishes typing (Return or leaving the field), not at every digit.
#include <QLineEdit>
#include <QSpinBox>

namespace quorvel {

class CappedSpinBox : public QSpinBox {
  Q_OBJECT
 public:
  CappedSpinBox(int minimum, int maximum, int typedMaximum, QWidget* parent = nullptr);

  int ArrowMaximum() const { return arrowMaximum_; }
  // The text field inside the control (it carries its own control identifier).
  QLineEdit* Edit() const { return lineEdit(); }
  // True while a change made by the arrows (or the arrow keys) is being delivered.
  bool ChangingByArrows() const { return byArrows_; }

  void stepBy(int steps) override;

 protected:
  StepEnabled stepEnabled() const override;

 private:
  int arrowMaximum_;
  bool byArrows_ = false;
};

}  // namespace quorvel

#pragma once
// Drives dialogs through their widgets as a user would: clicks, typing, Return, and answering a
// modal dialog that a click opens (exec() blocks, so the answer is queued before the click).
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QRadioButton>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <functional>

#include <gtest/gtest.h>

#include "gui/ControlId.h"

namespace quorvel::test {

// Shows a dialog (without exec) and waits until it can take input.
inline void ShowAndWait(QWidget& dialog) {
  dialog.show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  dialog.activateWindow();
  EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
}

// Clicks a button; check boxes and radio buttons are clicked on their indicator, as a layout may
// stretch them far beyond their text.
inline void Click(QAbstractButton* button) {
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(button->isEnabled()) << button->objectName().toStdString() << " is disabled";
  ASSERT_TRUE(button->isVisible()) << button->objectName().toStdString() << " is hidden";
  const bool indicator = qobject_cast<QCheckBox*>(button) != nullptr || qobject_cast<QRadioButton*>(button) != nullptr;
  QTest::mouseClick(button, Qt::LeftButton, {}, indicator ? QPoint(6, button->height() / 2) : QPoint());
}

template <class T = QAbstractButton>
void ClickId(const QWidget* dialog, int id) {
  Click(FindControl<T>(dialog, id));
}

// Replaces the edit's text by typing `text`, as a user selecting all and typing over it.
inline void TypeOver(QLineEdit* edit, const QString& text) {
  ASSERT_NE(edit, nullptr);
  edit->setFocus();
  edit->selectAll();
  if (text.isEmpty()) {
    QTest::keyClick(edit, Qt::Key_Delete);
  } else {
    QTest::keyClicks(edit, text);
  }
}

// Types a number into a spin box and commits it by leaving the field with Tab (Return would
// also press the dialog's default button).
inline void TypeNumber(QSpinBox* spin, int value) {
  ASSERT_NE(spin, nullptr);
  spin->setFocus();
  spin->selectAll();
  QTest::keyClicks(spin, QString::number(value));
  QTest::keyClick(spin, Qt::Key_Tab);
}

// The widgets Tab visits in `dialog`, in order, and whether that order is the reading order
// (top to bottom, and left to right within a line).
struct TabWalk {
  QStringList names;
  QString outOfOrder;  // the first widget reached out of reading order, empty when none
};
inline TabWalk WalkTabOrder(QWidget& dialog) {
  TabWalk walk;
  QRect previous;
  for (QWidget* w = dialog.nextInFocusChain(); w != &dialog; w = w->nextInFocusChain()) {
    if (!w->isVisibleTo(&dialog) || !w->isEnabled() || (w->focusPolicy() & Qt::TabFocus) == 0) continue;
    if (w->focusProxy() != nullptr) continue;
    const QRect r(w->mapTo(&dialog, QPoint(0, 0)), w->size());
    walk.names << w->objectName();
    if (!previous.isNull() && walk.outOfOrder.isEmpty()) {
      const bool sameLine = r.top() < previous.bottom() && previous.top() < r.bottom();
      const bool forward = sameLine ? r.left() >= previous.right() : r.top() >= previous.bottom();
      if (!forward) walk.outOfOrder = w->objectName() + QStringLiteral(" after ") + walk.names[walk.names.size() - 2];
    }
    previous = r;
  }
  return walk;
}

// Runs `answer` on the next modal dialog of type T once it is showing (the click that opens it
// blocks in exec() until `answer` closes it).
template <class T>
void WhenModal(std::function<void(T&)> answer) {
  auto* poll = new QTimer;
  poll->setInterval(5);
  // Gives up after ten seconds, so a dialog that never opens fails its test instead of leaving a
  // timer behind for the next one.
  QObject::connect(poll, &QTimer::timeout, [poll, answer, left = 2000]() mutable {
    auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
    if (--left == 0) {
      ADD_FAILURE() << "the expected dialog did not open";
      poll->stop();
      poll->deleteLater();
      return;
    }
    if (dialog == nullptr || !dialog->isVisible()) return;
    poll->stop();
    poll->deleteLater();
    answer(*dialog);
  });
  poll->start();
}

}  // namespace quorvel::test

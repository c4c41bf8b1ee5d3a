#pragma once
// Driving a modal dialog that some code under test opens with exec(): the action runs once the
// next modal window (other than `skip`) is up; it usually clicks a button that ends it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace quorvel::test {

inline void WhenModalShown(std::function<void(QWidget*)> act, QWidget* skip = nullptr) {
  auto* poll = new QTimer;
  auto* waited = new QElapsedTimer;
  waited->start();
  poll->setInterval(5);
  QObject::connect(poll, &QTimer::timeout, [poll, waited, skip, act = std::move(act)] {
    QWidget* modal = QApplication::activeModalWidget();
    const bool ready = modal != nullptr && modal != skip && modal->isVisible();
    if (!ready && waited->elapsed() < 5000) return;
    poll->stop();
    poll->deleteLater();
    delete waited;
    if (!ready) {
      ADD_FAILURE() << "no modal window appeared";
      return;
    }
    act(modal);
  });
  poll->start();
}

}  // namespace quorvel::test

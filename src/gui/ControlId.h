#pragma once
// Every control carries its dialog's numeric identifier as its Qt object name ("1007"), so the
// tests and the accessibility checks find it by the same number.
#include <QString>
#include <QWidget>

namespace quorvel {

inline void SetControlId(QObject* control, int id) { control->setObjectName(QString::number(id)); }

// The control with identifier `id` below `root` (nullptr when there is none of that type).
template <class T>
T* FindControl(const QWidget* root, int id) {
  return root->findChild<T*>(QString::number(id));
}

}  // namespace quorvel

#pragma once
// Saves a picture of a widget (QWidget::grab) under the build folder's screenshots/ for a
// person to look at: labels readable, nothing clipped.
#include <QDir>
#include <QString>
#include <QWidget>

namespace quorvel::test {

// Returns the path written, empty when the picture could not be saved.
inline QString SaveScreenshot(QWidget& widget, const QString& name) {
  QDir dir(QStringLiteral(QUORVEL_SCREENSHOT_DIR));
  if (!dir.mkpath(QStringLiteral("."))) return {};
  if (!widget.isVisible()) widget.adjustSize();
  const QString path = dir.filePath(name + QStringLiteral(".png"));
  return widget.grab().save(path) ? path : QString();
}

}  // namespace quorvel::test

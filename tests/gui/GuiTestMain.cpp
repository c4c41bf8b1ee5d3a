// The GUI tests run inside one QApplication on the offscreen platform unless the caller chose
// another (QT_QPA_PLATFORM=xcb under a real display shows the windows while they are driven).
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>

namespace {

QtMessageHandler gQtDefault = nullptr;

// The offscreen platform warns that it cannot pass size hints on, once per window shown.
void QuietOffscreenNotes(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (text.startsWith(QStringLiteral("This plugin does not support"))) return;
  if (gQtDefault != nullptr) {
    gQtDefault(type, context, text);
  } else {
    std::fprintf(stderr, "%s\n", qPrintable(text));
  }
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  gQtDefault = qInstallMessageHandler(QuietOffscreenNotes);
  QApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

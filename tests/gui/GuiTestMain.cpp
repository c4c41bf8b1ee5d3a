// The GUI tests run inside one QApplication on the offscreen platform unless the caller chose
// another (QT_QPA_PLATFORM=xcb under a real display shows the windows while they are driven).
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

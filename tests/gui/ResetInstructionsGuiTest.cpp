// After a severe save error the windows ask with a Yes/No/Cancel box whether to write the reset
// instructions, and Yes leads through Qt's save dialog to the file.
#include <gtest/gtest.h>

#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "ModalHelper.h"
#include "Screenshot.h"
#include "gui/GuiFileDialogs.h"
#include "gui/GuiMessageSink.h"
#include "settings/SaveFixture.h"
#include "settings/SevereError.h"

namespace quorvel::test {
namespace {

// The GUI sink makes the severe-error question a real QMessageBox. The executable folder is set so
// the written file can be checked for it.
class ResetInstructionsGui : public SaveTest {
 protected:
  GuiMessageSink sink;
  ResetInstructionsGui() {
    InstallMessageSink(&sink);
    ctx.fileDialog = GuiFileDialogHook();
    ctx.executableFolder = "/opt/quorvel/bin";
  }
  // Removes the sink so no later test sends messages to this destroyed member.
  ~ResetInstructionsGui() override { InstallMessageSink(nullptr); }
};

TEST_F(ResetInstructionsGui, YesInTheBoxThenASavedFileWritesTheInstructions) {
  const std::string target = dir.str() + "/ResetInstructions.txt";
  QString caption;
  WhenModalShown([&](QWidget* w) {
    auto* box = qobject_cast<QMessageBox*>(w);
    ASSERT_NE(box, nullptr);
    caption = box->windowTitle();
    EXPECT_EQ(box->buttons().size(), 3);
    SaveScreenshot(*box, QStringLiteral("SevereErrorQuestion"));
    // Registered before Yes is clicked, because the file dialog opens from inside the box's
    // handling and this handler must already be waiting.
    WhenModalShown(
        [&](QWidget* d) {
          auto* dialog = qobject_cast<QFileDialog*>(d);
          ASSERT_NE(dialog, nullptr);
          EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Save Reset Instructions File"));
          auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
          ASSERT_NE(edit, nullptr);
          EXPECT_EQ(edit->text(), QStringLiteral("ResetInstructions.txt"));
          edit->setText(QString::fromStdString(target));
          // Return in the name field accepts the dialog with the typed full path.
          QTest::keyClick(edit, Qt::Key_Return);
        },
        box);
    QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
  });
  EXPECT_EQ(SevereErrorDialog(ctx), kIdYes);
  EXPECT_EQ(caption, QStringLiteral("Select Yes, No, or Cancel"));
  const std::string text = ReadFileBytes(target);
  // On failure, prints the first 200 characters of the file to help diagnose it.
  EXPECT_NE(text.find("/opt/quorvel/bin"), std::string::npos) << text.substr(0, 200);
}

}  // namespace
}  // namespace quorvel::test

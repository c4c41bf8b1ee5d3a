// The file dialogs of merge, write and the reset instructions: title, filters that find the
// database copies, the chosen path, cancelling.
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "GuiFixture.h"
#include "ModalHelper.h"
#include "Screenshot.h"
#include "gui/GuiFileDialogs.h"
#include "settings/FileDialogs.h"

namespace quorvel {
namespace {

TEST(GuiFileDialogs, FiltersMatchTheCopiesNamesWhateverTheirCase) {
  // Each pattern also gets its upper-case form so copies match on case-sensitive file systems.
  // "*.*" becomes "*", which matches names without a dot too.
  EXPECT_EQ(QtNameFilter({"PASSWD Files(passwd*)", "passwd*"}), QStringLiteral("PASSWD Files(passwd*) (passwd* PASSWD*)"));
  EXPECT_EQ(QtNameFilter({"All Files(*.*)", "*.*"}), QStringLiteral("All Files(*.*) (*)"));
  EXPECT_EQ(QtNameFilter({"Text Files(ResetInstructions*.txt)", "*.txt"}),
            QStringLiteral("Text Files(ResetInstructions*.txt) (*.txt *.TXT)"));
}

class GuiFileDialogsTest : public test::GuiTest {
 protected:
  QTemporaryDir folder;
  // Creates three empty files. Each QFile closes when it goes out of scope, so the files exist
  // before a dialog lists them.
  void SetUp() override {
    for (const char* name : {"PASSWD_0", "PASSWD_1", "notes.txt"}) {
      QFile f(folder.filePath(QString::fromLatin1(name)));
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
  }
};

TEST_F(GuiFileDialogsTest, OpenDialogChoosesAnExistingCopy) {
  std::string name = (folder.path() + "/PASSWD").toStdString();
  // Queued before RunGuiFileDialog, which blocks until this callback finishes the dialog.
  test::WhenModalShown([&](QWidget* w) {
    auto* dialog = qobject_cast<QFileDialog*>(w);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Open PASSWD File"));
    EXPECT_EQ(dialog->nameFilters().size(), 2);
    QTest::qWait(200);  // the folder listing fills in the background
    test::SaveScreenshot(*dialog, QStringLiteral("OpenFileDialog"));
    // "fileNameEdit" is the name field of Qt's own widget-based file dialog. The ASSERT catches a
    // dialog without it.
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(edit, nullptr);
    edit->setText(QStringLiteral("PASSWD_1"));
    QTest::keyClick(edit, Qt::Key_Return);
  });
  FileDialogResult r = RunGuiFileDialog(OpenDatabaseSpec(), name, nullptr);
  EXPECT_EQ(r.result, kDialogChosen);
  // The name is in-out: it holds the starting path and is replaced by the full path of the chosen
  // file.
  EXPECT_EQ(name, folder.filePath("PASSWD_1").toStdString());
}

TEST_F(GuiFileDialogsTest, CancelLeavesNoName) {
  std::string name = (folder.path() + "/PASSWD").toStdString();
  test::WhenModalShown([](QWidget* w) {
    auto* box = w->findChild<QDialogButtonBox*>();
    ASSERT_NE(box, nullptr);
    QTest::mouseClick(box->button(QDialogButtonBox::Cancel), Qt::LeftButton);
  });
  FileDialogResult r = RunGuiFileDialog(SaveDatabaseSpec(), name, nullptr);
  EXPECT_EQ(r.result, kDialogCancelled);
  // Cancelling returns kDialogCancelled and empties the name instead of keeping the starting path.
  EXPECT_TRUE(name.empty());
}

TEST_F(GuiFileDialogsTest, SaveDialogAsksBeforeReplacingAFile) {
  std::unique_ptr<QFileDialog> dialog(
      NewGuiFileDialog(SaveDatabaseSpec(), folder.filePath("PASSWD_0").toStdString(), nullptr));
  EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Save Password Database File"));
  EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
  EXPECT_FALSE(dialog->testOption(QFileDialog::DontConfirmOverwrite));
}

}  // namespace
}  // namespace quorvel

// Help topics open from the folder of the index page start-up found; nothing opens without it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "GuiFixture.h"
#include "gui/HelpViewer.h"

namespace quorvel {
namespace {

// Each test gets a temporary folder holding only index.html and EnterMasterPassword.htm, so a
// topic whose page is absent can be told apart. openPage is replaced so each opened path is
// recorded and no browser is started.
class HelpViewerTest : public test::GuiTest {
 protected:
  QTemporaryDir folder;
  std::vector<std::string> opened;

  void SetUp() override {
    for (const char* page : {"index.html", "EnterMasterPassword.htm"}) {
      QFile f(folder.filePath(QString::fromLatin1(page)));
      // Opening for write creates an empty file; only its existence matters.
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    state.ctx.helpPath = folder.filePath(QStringLiteral("index.html")).toStdString();
    state.ctx.helpAvailable = true;
    state.ctx.hooks.openPage = [this](const std::string& path) {
      opened.push_back(path);
      return true;
    };
  }
};

TEST_F(HelpViewerTest, TopicsOpenFromTheIndexFolder) {
  EXPECT_TRUE(ShowHelpTopic(state.ctx, kHelpEnterMasterPassword));
  // A null topic opens the index page itself, the second recorded path.
  EXPECT_TRUE(ShowHelpTopic(state.ctx, nullptr));
  EXPECT_EQ(opened, (std::vector<std::string>{folder.filePath("EnterMasterPassword.htm").toStdString(),
                                              state.ctx.helpPath}));
}

TEST_F(HelpViewerTest, MissingPageOrHelpOpensNothing) {
  // The page for kHelpPasswords was never created, so false comes back without openPage being
  // called.
  EXPECT_FALSE(ShowHelpTopic(state.ctx, kHelpPasswords));
  state.ctx.helpAvailable = false;
  EXPECT_FALSE(ShowHelpTopic(state.ctx, nullptr));
  EXPECT_TRUE(opened.empty());
}

// The hook's false is passed on as the result.
TEST_F(HelpViewerTest, NoBrowserIsReportedAsFailure) {
  state.ctx.hooks.openPage = [](const std::string&) { return false; };
  EXPECT_FALSE(ShowHelpTopic(state.ctx, nullptr));
}

}  // namespace
}  // namespace quorvel

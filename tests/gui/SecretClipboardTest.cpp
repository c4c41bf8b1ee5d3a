// Copies of secrets: marked for clipboard managers, gone after 20 seconds unless the user has
// copied something else meanwhile.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "GuiFixture.h"
#include "gui/SecretClipboard.h"

namespace quorvel {
namespace {

using namespace std::chrono_literals;

// Runs on the fixture's manual clock, so the 20-second timer moves only when the test advances it.
class SecretClipboardTest : public test::GuiTest {
 protected:
  QClipboard* clipboard = QGuiApplication::clipboard();
  // Clears the clipboard so a leftover copy does not leak into the next test.
  void TearDown() override { clipboard->clear(); }
};

TEST_F(SecretClipboardTest, CopyIsMarkedSecretAndClearedAfterTwentySeconds) {
  CopySecretToClipboard(state.ctx, QStringLiteral("hunter2"));
  const QMimeData* data = clipboard->mimeData();
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->text(), QStringLiteral("hunter2"));
  EXPECT_EQ(data->data(QStringLiteral("x-kde-passwordManagerHint")), QByteArray("secret"));
  // One millisecond short of 20 s the secret is still there, and the next millisecond clears it.
  state.clock.Advance(19999ms);
  EXPECT_EQ(clipboard->text(), QStringLiteral("hunter2"));
  state.clock.Advance(1ms);
  EXPECT_TRUE(clipboard->text().isEmpty());
}

TEST_F(SecretClipboardTest, AnotherCopyMeanwhileIsLeftAlone) {
  CopySecretToClipboard(state.ctx, QStringLiteral("hunter2"));
  // Even identical text left by a new copy survives, so clearing is not decided by comparing text.
  clipboard->setText(QStringLiteral("hunter2"));  // the user copies the same text elsewhere
  state.clock.Advance(20s);
  EXPECT_EQ(clipboard->text(), QStringLiteral("hunter2"));
}

// A second copy at 15 s restarts the count: at 30 s only 15 s have passed since it, and at 35 s
// the full 20 s have.
TEST_F(SecretClipboardTest, ANewCopyRestartsTheTwentySeconds) {
  CopySecretToClipboard(state.ctx, QStringLiteral("first"));
  state.clock.Advance(15s);
  CopySecretToClipboard(state.ctx, QStringLiteral("second"));
  state.clock.Advance(15s);
  EXPECT_EQ(clipboard->text(), QStringLiteral("second"));
  state.clock.Advance(5s);
  EXPECT_TRUE(clipboard->text().isEmpty());
}

// Destroying the run state clears its secret at once, without waiting for the timer.
TEST_F(SecretClipboardTest, EndOfRunClearsOurCopy) {
  {
    test::GuiState run;
    CopySecretToClipboard(run.ctx, QStringLiteral("hunter2"));
  }
  EXPECT_TRUE(clipboard->text().isEmpty());
}

}  // namespace
}  // namespace quorvel

// Message boxes of ReportMessage in GUI mode: buttons, icon, caption and default button from the
// style, the result from the button pressed, and the progress lines' road.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QPushButton>
#include <QMessageBox>
#include <QTest>
#include <memory>

#include "ModalHelper.h"
#include "Screenshot.h"
#include "messages/MessageSink.h"
#include "messages/Messages.h"
#include "gui/GuiMessageSink.h"
#include "support/MessageRecorder.h"

namespace quorvel {
namespace {

// One row of the style table: the style word and caption handed to NewMessageBox, then the icon,
// window title, set of standard buttons and default button the box must end up with. A default of
// NoButton means the default is not checked for that row.
struct BoxCase {
  std::uint32_t style;
  const char* caption;
  QMessageBox::Icon icon;
  QString title;
  std::vector<QMessageBox::StandardButton> buttons;
  QMessageBox::StandardButton defaultButton;
};

// Each box is built directly and never shown, so no modal loop runs. A null caption gives the
// title "Error" for style 0 and " " for the other null-caption rows.
TEST(GuiMessageSink, StyleChoosesButtonsIconCaptionAndDefault) {
  const std::vector<BoxCase> cases = {
      {0, nullptr, QMessageBox::Critical, "Error", {QMessageBox::Ok}, QMessageBox::Ok},
      {36, "Select Yes or No", QMessageBox::Question, "Select Yes or No", {QMessageBox::Yes, QMessageBox::No},
       QMessageBox::Yes},
      {48, "Information", QMessageBox::Warning, "Information", {QMessageBox::Ok}, QMessageBox::Ok},
      {0x23, "Select Yes, No, or Cancel", QMessageBox::Question, "Select Yes, No, or Cancel",
       {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel}, QMessageBox::Yes},
      {kMbIconExclamation | kMbDefButton2, nullptr, QMessageBox::Warning, " ", {QMessageBox::Ok},
       QMessageBox::NoButton},
      {0x24 | kMbDefButton2, "Select Yes or No", QMessageBox::Question, "Select Yes or No",
       {QMessageBox::Yes, QMessageBox::No}, QMessageBox::No},
      {0x4040, nullptr, QMessageBox::Information, " ", {QMessageBox::Ok, QMessageBox::Help}, QMessageBox::Ok},
  };
  for (const BoxCase& c : cases) {
    SCOPED_TRACE(c.style);
    std::unique_ptr<QMessageBox> box(NewMessageBox("text", c.style, c.caption, nullptr));
    EXPECT_EQ(box->icon(), c.icon);
    EXPECT_EQ(box->windowTitle(), c.title);
    std::vector<QMessageBox::StandardButton> shown;
    for (QAbstractButton* b : box->buttons()) shown.push_back(box->standardButton(b));
    // Both lists are sorted before comparing, so only which buttons exist matters, not the order
    // the layout puts them in.
    std::sort(shown.begin(), shown.end());
    std::vector<QMessageBox::StandardButton> expected = c.buttons;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(shown, expected);
    if (c.defaultButton != QMessageBox::NoButton) {
      ASSERT_NE(box->defaultButton(), nullptr);
      EXPECT_EQ(box->standardButton(box->defaultButton()), c.defaultButton);
    }
  }
}

// The question runs once per answer. WhenModalShown is armed before ReportMessage because
// ReportMessage blocks inside the box until the timer-driven click ends it.
TEST(GuiMessageSink, QuestionReturnsTheButtonPressedAndRestoresNothingElse) {
  GuiMessageSink sink;
  InstallMessageSink(&sink);
  test::ScopedReporterMode gui(ReporterMode::Gui);
  for (auto [button, expected] : {std::pair{QMessageBox::Yes, kIdYes}, std::pair{QMessageBox::No, kIdNo}}) {
    QString text;
    QString title;
    // Text and title are copied out before the click, because the box is gone once ReportMessage
    // returns.
    test::WhenModalShown([&, button = button](QWidget* w) {
      auto* box = qobject_cast<QMessageBox*>(w);
      ASSERT_NE(box, nullptr);
      text = box->text();
      title = box->windowTitle();
      if (button == QMessageBox::Yes) test::SaveScreenshot(*box, QStringLiteral("MessageBoxQuestion"));
      QTest::mouseClick(box->button(button), Qt::LeftButton);
    });
    // The "%?" suffix is not part of the text shown. It turns the box into a Yes/No question whose
    // pressed button comes back as kIdYes or kIdNo.
    EXPECT_EQ(ReportMessage("Do you wish to quit?%?"), expected);
    EXPECT_EQ(text, QStringLiteral("Do you wish to quit?"));
    EXPECT_EQ(title, QStringLiteral("Select Yes or No"));
  }
  // Escape on a box that has an OK button only is the OK button.
  test::WhenModalShown([](QWidget* w) {
    test::SaveScreenshot(*w, QStringLiteral("MessageBoxError"));
    QTest::keyClick(w, Qt::Key_Escape);
  });
  EXPECT_EQ(ReportMessage("unable to open passwd file."), kIdOk);
  InstallMessageSink(nullptr);
}

// Help must not close the box. The first action clicks Help and then arms a second watcher that
// ends the same box with OK. helpShown counts calls to the callback given to the sink's
// constructor.
TEST(GuiMessageSink, HelpButtonShowsHelpAndKeepsTheBoxUp) {
  int helpShown = 0;
  GuiMessageSink sink([&] { ++helpShown; });
  InstallMessageSink(&sink);
  test::WhenModalShown([&](QWidget* w) {
    auto* box = qobject_cast<QMessageBox*>(w);
    QTest::mouseClick(box->button(QMessageBox::Help), Qt::LeftButton);
    test::WhenModalShown([](QWidget* again) {
      auto* box2 = qobject_cast<QMessageBox*>(again);
      QTest::mouseClick(box2->button(QMessageBox::Ok), Qt::LeftButton);
    });
  });
  // 0x4040 is the style the table above expects to carry OK and Help buttons.
  EXPECT_EQ(ReportMessage("first run notice%&", static_cast<std::uint32_t>(0x4040)), kIdOk);
  EXPECT_EQ(helpShown, 1);
  InstallMessageSink(nullptr);
}

// Records each progress line and prefixes "+" when the sink asks to continue the previous line, so
// the test can see which calls joined.
class Lines final : public GuiProgressLines {
 public:
  void AddProgressLine(const QString& text, bool sameLine) override {
    lines.push_back((sameLine ? QStringLiteral("+") : QStringLiteral("")) + text);
  }
  std::vector<QString> lines;
};

TEST(GuiMessageSink, ProgressGoesToTheOpenProgressWindow) {
  GuiMessageSink sink;
  InstallMessageSink(&sink);
  Lines lines;
  SetGuiProgressLines(&lines);
  EXPECT_EQ(ReportProgress("Fetching %s", "PASSWD_3.txt"), 0);
  // Both calls return 0. The second text loses its "&" and arrives as a same-line addition, which
  // is recorded as "+ done".
  EXPECT_EQ(ReportProgress(" done&", 1), 0);
  // The lines and the sink are unhooked before the locals they point to go out of scope.
  SetGuiProgressLines(nullptr);
  InstallMessageSink(nullptr);
  EXPECT_EQ(lines.lines, (std::vector<QString>{"Fetching PASSWD_3.txt", "+ done"}));
}

}  // namespace
}  // namespace quorvel

// The main window: which names it lists, opening a secret, the search, the inactivity lock,
// "Stay Open", and how it ends.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "GuiFixture.h"
#include "Screenshot.h"
#include "gui/ControlId.h"
#include "gui/MainFrm.h"
#include "messages/Messages.h"
#include "store/RemoteSettings.h"

namespace quorvel {
namespace {

using namespace std::chrono_literals;

// Dialogs() hands MainFrm callbacks that count calls and return results the test chooses, so
// displaying, editing and the lock prompt are checked without real windows. typedPassword is what
// the lock prompt "types"; "master" matches the fixture's master password.
class MainFrmTest : public test::GuiTest {
 protected:
  std::vector<std::int32_t> displayed;
  int edits = 0;
  int passwordAsks = 0;
  int passwordResult = kResultOk;
  std::string typedPassword = "master";
  int editResult = kResultOk;
  std::function<void()> duringEdit;

  MainFrmDialogs Dialogs() {
    MainFrmDialogs d;
    // Records the table index of each secret MainFrm asks to display.
    d.display = [this](QWidget*, GuiContext&, std::int32_t r) {
      displayed.push_back(r);
      return kResultOk;
    };
    // duringEdit lets a test change the table while the edit dialog is open, to see that the list
    // is refilled afterwards.
    d.edit = [this](QWidget*, GuiContext&) {
      ++edits;
      if (duringEdit) duringEdit();
      return editResult;
    };
    // The change-password dialog always reports cancel here.
    d.changePassword = [](QWidget*, GuiContext&) { return kGuiCancel; };
    d.enterPassword = [this](QWidget*, GuiContext&, SecretString& out) {
      ++passwordAsks;
      out = typedPassword;
      return passwordResult;
    };
    return d;
  }

  static QStringList Items(const MainFrm& w) {
    QStringList items;
    for (int i = 0; i < w.Names()->count(); ++i) items << w.Names()->itemText(i);
    return items;
  }
  // The user picks entry `index` from the open list.
  static void Choose(MainFrm& w, int index) {
    // Qt's setCurrentIndex emits no activated signal, so it is emitted by hand the way a user pick
    // would be. That pick is what opens a secret.
    w.Names()->setCurrentIndex(index);
    emit w.Names()->activated(index);
  }
};

// Of six records, only "Bank" and "mail" are live, named, unarchived and not the remote settings
// marker. ComboMap holds their table indexes 1 and 6: indexes count from 1, and skipped records
// still use up numbers.
TEST_F(MainFrmTest, ListsLiveNamedUnarchivedSecretsInTableOrder) {
  state.Add("Bank");
  state.Add("Archived", kArchiveFlag);
  test::Put(state.table, test::RecordSpec{.name = "Gone", .live = false});
  state.Add("");
  state.Add(kRemoteSettingsMarker, 3 * 2 + 1);
  state.Add("mail");
  MainFrm w(state.ctx, Dialogs());
  EXPECT_EQ(w.windowTitle(), QStringLiteral("My Vaultrix"));
  EXPECT_EQ(Items(w), QStringList({"Bank", "mail"}));
  EXPECT_EQ(w.ComboMap(), (std::vector<std::int32_t>{1, 6}));
  // Filling the list selects the first entry but does not display it.
  EXPECT_EQ(w.Names()->currentIndex(), 0);
  EXPECT_TRUE(displayed.empty());
}

TEST_F(MainFrmTest, ChoosingANameOpensItsSecretAlsoTheOneAlreadyShown) {
  state.Add("alpha");
  state.Add("beta");
  MainFrm w(state.ctx, Dialogs());
  ASSERT_TRUE(test::ShowActive(w));
  test::SaveScreenshot(w, QStringLiteral("MainFrm"));
  // Picking the entry that is already current still opens it, so displayed gets 1 and then 2.
  Choose(w, 0);  // already the current entry
  Choose(w, 1);
  EXPECT_EQ(displayed, (std::vector<std::int32_t>{1, 2}));

  // The keyboard way: open the list, move down, Return.
  w.Names()->setFocus();
  w.Names()->setCurrentIndex(0);
  // Alt+Down opens the combo's popup list.
  QTest::keyClick(w.Names(), Qt::Key_Down, Qt::AltModifier);
  QAbstractItemView* list = w.Names()->view();
  ASSERT_TRUE(list->isVisible());
  QTest::keyClick(list, Qt::Key_Down);
  QTest::keyClick(list, Qt::Key_Return);
  // From index 0, one Down and Return pick "beta", table index 2.
  EXPECT_EQ(displayed, (std::vector<std::int32_t>{1, 2, 2}));
  EXPECT_TRUE(messages.messages().empty()) << messages.Transcript();
}

// "ab" matches anywhere in a name and in any case, giving "ABC Bank", "cab" and "xaby" (table
// indexes 1, 2 and 4). "Mail" and the archived record are left out.
TEST_F(MainFrmTest, SearchListsMatchingNamesInAnyCaseAndKeepsTheKeyboard) {
  for (const char* name : {"ABC Bank", "cab", "Mail", "xaby", "zzz"}) state.Add(name);
  state.Add("Abbey archived", kArchiveFlag);
  MainFrm w(state.ctx, Dialogs());
  ASSERT_TRUE(test::ShowActive(w));
  EXPECT_EQ(QApplication::focusWidget(), w.Search());
  QTest::keyClicks(QApplication::focusWidget(), "ab");
  EXPECT_EQ(Items(w), QStringList({"ABC Bank", "cab", "xaby"}));
  EXPECT_EQ(w.ComboMap(), (std::vector<std::int32_t>{1, 2, 4}));
  // While the list is filtered, the names combo shows the search text.
  EXPECT_EQ(w.Names()->currentText(), QStringLiteral("ab"));
  QWidget* list = w.SearchList()->popup();
  ASSERT_TRUE(list->isVisible());
  test::SaveScreenshot(w, QStringLiteral("MainFrmSearch"));
  test::SaveScreenshot(*list, QStringLiteral("MainFrmSearchList"));
  // Typing goes on into the search field while the list is open.
  QTest::keyClicks(QApplication::focusWidget(), "y");
  EXPECT_EQ(w.Search()->text(), QStringLiteral("aby"));
  EXPECT_EQ(Items(w), QStringList({"xaby"}));
  EXPECT_TRUE(displayed.empty());
  // Down and Return in the list open the chosen secret.
  QTest::keyClick(list, Qt::Key_Down);
  QTest::keyClick(list, Qt::Key_Return);
  // Down selects "xaby", the only match left, and Return opens table index 4.
  EXPECT_EQ(displayed, (std::vector<std::int32_t>{4}));
  EXPECT_TRUE(messages.messages().empty()) << messages.Transcript();
}

// "[" makes the pattern "o[" invalid. Exactly one message starting with the error prefix is
// expected, and the list stays as the last valid search "o" left it.
TEST_F(MainFrmTest, InvalidExpressionReportsTreErrorAndLeavesTheList) {
  state.Add("one");
  state.Add("two");
  MainFrm w(state.ctx, Dialogs());
  QTest::keyClicks(w.Search(), "o");
  ASSERT_EQ(Items(w), QStringList({"one", "two"}));
  QTest::keyClicks(w.Search(), "[");
  ASSERT_EQ(messages.messages().size(), 1u);
  EXPECT_EQ(messages.messages()[0].text.rfind("Error in regex search pattern, ", 0), 0u) << messages.Transcript();
  // The detail after the prefix is not pinned down, only required to be there.
  EXPECT_GT(messages.messages()[0].text.size(), std::string("Error in regex search pattern, ").size());
  EXPECT_EQ(Items(w), QStringList({"one", "two"}));
}

// With no names, any search only reports the empty list. A 255-character text is refused with the
// length message, and the list is not filtered.
TEST_F(MainFrmTest, SearchOverEmptyListOrTooLongTextOnlyReports) {
  {
    MainFrm w(state.ctx, Dialogs());
    QTest::keyClicks(w.Search(), "a");
    EXPECT_TRUE(messages.Saw("Your list is empty. There is nothing to display."));
  }
  state.Add("name");
  MainFrm w(state.ctx, Dialogs());
  w.Search()->setText(QString(255, 'n'));
  EXPECT_TRUE(messages.Saw(
      "The expression that you entered is too long.\nThe expression must be less than 254 chartacters."));
  EXPECT_EQ(Items(w), QStringList({"name"}));
}

TEST_F(MainFrmTest, AfterTwoIdleMinutesChoosingANameAsksTheMasterPasswordFirst) {
  state.Add("bank");
  MainFrm w(state.ctx, Dialogs());
  // 119 seconds is just under the two-minute lock. The choice goes through and restarts the timer,
  // so a further 120 seconds are needed to lock.
  state.clock.Advance(119s);
  Choose(w, 0);
  EXPECT_EQ(passwordAsks, 0);
  EXPECT_EQ(displayed.size(), 1u);  // the action restarted the two minutes

  // Advance fires the lock timer at its deadline, which sets ctx.locked before any action happens.
  state.clock.Advance(120s);
  EXPECT_TRUE(state.ctx.locked);
  typedPassword = "wrong";
  // A wrong password is reported and the choice is dropped. The window stays locked, so the next
  // choice asks again.
  Choose(w, 0);
  EXPECT_EQ(passwordAsks, 1);
  EXPECT_TRUE(messages.Saw("oops... try again !"));
  EXPECT_EQ(displayed.size(), 1u);

  typedPassword = "master";
  Choose(w, 0);
  EXPECT_EQ(passwordAsks, 2);
  EXPECT_EQ(displayed.size(), 2u);
  EXPECT_FALSE(state.ctx.locked);
  // After a successful unlock, the lock timer runs again.
  EXPECT_TRUE(w.LockTimerRunning());
}

// kEndProgram from the lock prompt becomes the window's result, and the Edit Data action the click
// asked for never runs.
TEST_F(MainFrmTest, QuittingAtTheLockEndsTheProgram) {
  state.Add("bank");
  MainFrm w(state.ctx, Dialogs());
  w.show();
  state.clock.Advance(120s);
  passwordResult = kEndProgram;
  QTest::mouseClick(FindControl<QPushButton>(&w, kIdcEditData), Qt::LeftButton);
  EXPECT_EQ(edits, 0);
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(w.result(), kEndProgram);
}

// Even with an empty table, Change Password goes through the lock prompt first.
TEST_F(MainFrmTest, ChangePasswordIsLockedLikeEveryOtherAction) {
  MainFrm w(state.ctx, Dialogs());
  state.clock.Advance(120s);
  typedPassword = "guess";
  QTest::mouseClick(FindControl<QPushButton>(&w, kIdcChangePassword), Qt::LeftButton);
  EXPECT_EQ(passwordAsks, 1);
  EXPECT_TRUE(messages.Saw("oops... try again !"));
}

// Checking Stay Open stops the lock timer and paints the window background in a fixed colour.
TEST_F(MainFrmTest, StayOpenStopsTheLockAndPaintsTheWindow) {
  state.Add("bank");
  MainFrm w(state.ctx, Dialogs());
  ASSERT_TRUE(test::ShowActive(w));
  auto* stay = FindControl<QCheckBox>(&w, kIdcStayOpen);
  QTest::mouseClick(stay, Qt::LeftButton);
  EXPECT_TRUE(w.StayOpen());
  EXPECT_FALSE(w.LockTimerRunning());
  EXPECT_EQ(w.palette().color(QPalette::Window), QColor(0xA3, 0x77, 0xD9));
  // A pixel near the bottom-left corner is checked as well as the palette, so the colour must
  // really reach the painted surface.
  EXPECT_EQ(w.grab().toImage().pixelColor(2, w.height() - 3), QColor(0xA3, 0x77, 0xD9));
  test::SaveScreenshot(w, QStringLiteral("MainFrmStayOpen"));
  // Checking the box is itself guarded: the next action asks once, then the window stays open.
  Choose(w, 0);
  EXPECT_EQ(passwordAsks, 1);
  // With Stay Open on, 600 seconds pass without a lock, so the second choice displays without
  // asking.
  state.clock.Advance(600s);
  Choose(w, 0);
  EXPECT_EQ(passwordAsks, 1);
  EXPECT_EQ(displayed.size(), 2u);

  // Unchecking restarts the lock timer and gives back a different background.
  QTest::mouseClick(stay, Qt::LeftButton);
  EXPECT_FALSE(w.StayOpen());
  EXPECT_TRUE(w.LockTimerRunning());
  EXPECT_NE(w.palette().color(QPalette::Window), QColor(0xA3, 0x77, 0xD9));
}

// Edit Data displays no secret. Once the dialog returns, the list is rebuilt from the table and
// picks up "second", which was added during the edit. A kEndProgram from the edit dialog becomes
// the window's result.
TEST_F(MainFrmTest, EditDataRefillsTheListWithoutOpeningASecret) {
  state.Add("first");
  MainFrm w(state.ctx, Dialogs());
  duringEdit = [this] { state.Add("second"); };
  QTest::mouseClick(FindControl<QPushButton>(&w, kIdcEditData), Qt::LeftButton);
  EXPECT_EQ(edits, 1);
  EXPECT_EQ(Items(w), QStringList({"first", "second"}));
  EXPECT_TRUE(displayed.empty());

  editResult = kEndProgram;
  w.show();
  QTest::mouseClick(FindControl<QPushButton>(&w, kIdcEditData), Qt::LeftButton);
  EXPECT_EQ(w.result(), kEndProgram);
}

// Exit and its Escape key end with kResultOk. Closing the window any other way ends with
// kEndProgram.
TEST_F(MainFrmTest, ExitEndsWithOkAndClosingTheWindowEndsTheProgram) {
  {
    MainFrm w(state.ctx, Dialogs());
    w.show();
    QTest::mouseClick(FindControl<QPushButton>(&w, kIdcExit), Qt::LeftButton);
    EXPECT_EQ(w.result(), kResultOk);
  }
  {
    MainFrm w(state.ctx, Dialogs());
    ASSERT_TRUE(test::ShowActive(w));
    QTest::keyClick(&w, Qt::Key_Escape);  // the Exit button's key
    EXPECT_EQ(w.result(), kResultOk);
  }
  MainFrm w(state.ctx, Dialogs());
  w.show();
  w.close();
  EXPECT_EQ(w.result(), kEndProgram);
}

TEST_F(MainFrmTest, ControlsCarryTheirIdentifiersAndTabInReadingOrder) {
  MainFrm w(state.ctx, Dialogs());
  ASSERT_TRUE(test::ShowActive(w));
  // The group boxes are looked up by control identifier. Titles are compared with '&' removed so
  // mnemonic markers do not matter.
  for (int id : {kIdcNamesGroup, kIdcSearchGroup}) EXPECT_NE(FindControl<QGroupBox>(&w, id), nullptr) << id;
  EXPECT_EQ(FindControl<QGroupBox>(&w, kIdcNamesGroup)->title().remove('&'),
            QStringLiteral("Press arrow and select secret to display"));
  EXPECT_EQ(FindControl<QGroupBox>(&w, kIdcSearchGroup)->title().remove('&'), QStringLiteral("Search for secret"));
  std::vector<QString> order;
  w.Names()->setFocus();
  // Seven Tab steps from the names combo record each focused widget's objectName, which must
  // follow the expected order.
  for (int i = 0; i < 7; ++i) {
    order.push_back(QApplication::focusWidget()->objectName());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  }
  EXPECT_EQ(order, (std::vector<QString>{"1000", "1089", "1012", "3", "1087", "1091", "2"}));
}

}  // namespace
}  // namespace quorvel

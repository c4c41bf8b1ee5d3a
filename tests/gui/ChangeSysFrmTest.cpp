// The change dialog ("Edit System Data"): fields, flags, run-time auxiliary rows, generated words,
// copy mode and the write-back.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>

#include "DialogDriver.h"
#include "GuiFixture.h"
#include "Screenshot.h"
#include "gui/AuxPairsFrm.h"
#include "gui/CappedSpinBox.h"
#include "gui/ChangeSysFrm.h"
#include "gui/GeneratePwFrm.h"

namespace quorvel::test {
namespace {

class ChangeSysFrmTest : public GuiTest {
 protected:
  // The default auxiliary values are two pairs, each a label value followed by its password; the
  // returned number is the record's index.
  std::int32_t PutMail(std::vector<std::string> aux = {"x1", "p1", "x2", "p2"}) {
    return Put(state.table, RecordSpec{.name = "mail",
                                       .location = "https://mail.example",
                                       .user = "me@example",
                                       .password = "hunter2",
                                       .aux = std::move(aux)});
  }
  std::unique_ptr<ChangeSysFrm> Open(std::int32_t r) {
    auto dialog = std::make_unique<ChangeSysFrm>(state.ctx, r);
    ShowAndWait(*dialog);
    return dialog;
  }
  static QLineEdit* Field(const QWidget& d, int id) { return FindControl<QLineEdit>(&d, id); }
  static QCheckBox* Check(const QWidget& d, int id) { return FindControl<QCheckBox>(&d, id); }
};

// Each auxiliary row has a label, a value, a hide box and a generate button. The labels alternate
// "Extra n" and "Password", and only the odd rows, the passwords, start hidden.
TEST_F(ChangeSysFrmTest, OpensWithTheSecretItsFlagsAndOneRowPerAuxiliaryPassword) {
  const std::int32_t r = PutMail();
  state.table.SystemFlags[r] = kArchiveFlag;
  auto d = Open(r);
  EXPECT_EQ(d->windowTitle(), "Edit System Data");
  EXPECT_EQ(Field(*d, kIdChangeName)->text(), "mail");
  EXPECT_EQ(Field(*d, kIdChangeLocation)->text(), "https://mail.example");
  EXPECT_EQ(Field(*d, kIdChangeUser)->text(), "me@example");
  EXPECT_EQ(Field(*d, kIdChangePassword)->text(), "hunter2");
  EXPECT_TRUE(Check(*d, kIdChangeArchive)->isChecked());
  EXPECT_FALSE(Check(*d, kIdChangeHideUser)->isChecked());
  EXPECT_TRUE(Check(*d, kIdChangeHidePassword)->isChecked());
  const char* labels[] = {"Extra 1", "Password", "Extra 2", "Password"};
  const char* values[] = {"x1", "p1", "x2", "p2"};
  for (int k = 0; k < 4; ++k) {
    ASSERT_NE(Field(*d, AuxLabelId(k)), nullptr) << k;
    EXPECT_EQ(Field(*d, AuxLabelId(k))->text(), labels[k]);
    EXPECT_EQ(Field(*d, AuxValueId(k))->text(), values[k]);
    EXPECT_EQ(Check(*d, AuxHideId(k))->isChecked(), k % 2 == 1);
    EXPECT_NE(FindControl<QPushButton>(d.get(), AuxGenerateId(k)), nullptr);
  }
  // Four auxiliary values give exactly four rows; no fifth row is created.
  EXPECT_EQ(Field(*d, AuxLabelId(4)), nullptr);
  SaveScreenshot(*d, "ChangeSysFrm");
}

// Record fields, flags and auxiliary rows are edited together, and Done must write them all back
// with a single save.
TEST_F(ChangeSysFrmTest, DoneWritesEveryChangeBackAndSavesOnce) {
  const std::int32_t r = PutMail();
  auto d = Open(r);
  TypeOver(Field(*d, kIdChangeLocation), "https://new.example");
  TypeOver(Field(*d, kIdChangePassword), "n3w");
  TypeOver(Field(*d, AuxLabelId(2)), "PIN");
  TypeOver(Field(*d, AuxValueId(2)), "1234");
  Click(Check(*d, kIdChangeHideUser));
  Click(Check(*d, kIdChangeArchive));
  Click(Check(*d, AuxHideId(1)));
  ClickId(d.get(), kIdChangeDone);
  EXPECT_EQ(d->result(), kResultOk);
  EXPECT_EQ(state.saves, 1);
  EXPECT_EQ(Text(state.table.SysLocation[r]), "https://new.example");
  EXPECT_EQ(Text(state.table.SysPW[r]), "n3w");
  EXPECT_EQ(Text(state.table.SysUN[r]), "me@example");
  EXPECT_EQ(state.table.SystemFlags[r] & kArchiveFlag, kArchiveFlag);
  const AuxList& list = *state.table.ExData[r];
  // The list entries sit after the row numbers, as these checks show: row 1 is read at entries[3]
  // and row 2 at entries[4].
  EXPECT_EQ(list.entries[0].flags & kHideFlag, kHideFlag);
  EXPECT_EQ(list.entries[3].flags & kHideFlag, 0);
  EXPECT_EQ(list.entries[4].name, "PIN");
  EXPECT_EQ(list.entries[4].value, "1234");
  // The password stamp must differ from the one the record started with, so a changed password
  // renews it.
  EXPECT_NE(Text(state.table.SysPWdat[r]), "01-01-2020  00:00:00");
  // After Done the secrets are wiped from the dialog's fields.
  EXPECT_TRUE(Field(*d, kIdChangePassword)->text().isEmpty());
  EXPECT_TRUE(Field(*d, AuxValueId(0))->text().isEmpty());
}

TEST_F(ChangeSysFrmTest, EmptyOrTakenNameKeepsTheDialogOpenAndCancelChangesNothing) {
  state.Add("bank");
  // "bank" takes index 1, so "mail" is at 2; "Bank" is then refused because the name check ignores
  // case.
  const std::int32_t r = PutMail({});
  auto d = Open(r);
  TypeOver(Field(*d, kIdChangeName), "");
  ClickId(d.get(), kIdChangeDone);
  EXPECT_TRUE(messages.Saw("You must enter a System Name"));
  EXPECT_TRUE(d->isVisible());
  TypeOver(Field(*d, kIdChangeName), "Bank");
  ClickId(d.get(), kIdChangeDone);
  EXPECT_TRUE(messages.Saw("You must specify a unique System Name"));
  EXPECT_TRUE(d->isVisible());
  TypeOver(Field(*d, kIdChangePassword), "changed");
  // Cancel after a refused Done still keeps the stored name and password and does not save.
  ClickId(d.get(), kIdChangeCancel);
  EXPECT_EQ(d->result(), kGuiCancel);
  EXPECT_EQ(Text(state.table.SysName[2]), "mail");
  EXPECT_EQ(Text(state.table.SysPW[2]), "hunter2");
  EXPECT_EQ(state.saves, 0);
}

TEST_F(ChangeSysFrmTest, FieldsPast229CharactersAreCutWithTheirMessage) {
  const std::int32_t r = PutMail({});
  auto d = Open(r);
  struct Case {
    int id;
    const char* message;
  };
  const Case cases[] = {
      {kIdChangeName, "The System Name that you entered is too long.\nIt must be less than 230 chartacters."},
      {kIdChangeLocation, "The Web Location that you entered is too long.\nIt must be less than 230 chartacters."},
      {kIdChangeUser, "The User Account that you entered is too long.\nIt must be less than 230 chartacters."},
      {kIdChangePassword, "The Password that you entered is too long.\nIt must be less than 230 chartacters."},
  };
  // At 229 characters no message appears; the 230th key brings up exactly one message with the
  // truncation line and is dropped.
  for (const Case& c : cases) {
    MessageRecorder recorder;
    QLineEdit* field = Field(*d, c.id);
    TypeOver(field, QString(229, 'a'));
    EXPECT_TRUE(recorder.messages().empty()) << c.id;
    QTest::keyClick(field, Qt::Key_B);
    ASSERT_EQ(recorder.messages().size(), 1u) << c.id;
    EXPECT_EQ(recorder.messages()[0].text, std::string(c.message) + "\nIt will be truncated...");
    EXPECT_EQ(field->text(), QString(229, 'a'));
  }
  ClickId(d.get(), kIdChangeDone);
  // Done stores the cut 229-character value, not the typed 230.
  EXPECT_EQ(Text(state.table.SysPW[1]), std::string(229, 'a'));
}

TEST_F(ChangeSysFrmTest, EditSchemaAddsNamedRowsAndReducingNeedsYes) {
  const std::int32_t r = PutMail({"x1", "p1"});
  auto d = Open(r);
  // WhenModal is registered before the click because the modal dialog blocks; the handler picks 3
  // pairs.
  WhenModal<AuxPairsFrm>([](AuxPairsFrm& pairs) {
    TypeNumber(FindControl<CappedSpinBox>(&pairs, kIdAuxPairsArrows), 3);
    ClickId(&pairs, kIdAuxPairsAccept);
  });
  ClickId(d.get(), kIdChangeSchema);
  ASSERT_NE(Field(*d, AuxLabelId(5)), nullptr);
  EXPECT_EQ(Field(*d, AuxLabelId(2))->text(), "Extra 2");
  EXPECT_EQ(Field(*d, AuxLabelId(3))->text(), "Password");
  EXPECT_EQ(Field(*d, AuxLabelId(4))->text(), "Extra 3");
  // New rows follow the same pattern as stored ones: an "Extra n" label row, then a "Password" row
  // that starts hidden.
  EXPECT_TRUE(Check(*d, AuxHideId(5))->isChecked());
  EXPECT_FALSE(Check(*d, AuxHideId(4))->isChecked());
  SaveScreenshot(*d, "ChangeSysFrmThreePairs");

  // Three down to one: No keeps the three and their data.
  messages.Answer(false);
  WhenModal<AuxPairsFrm>([](AuxPairsFrm& pairs) {
    TypeNumber(FindControl<CappedSpinBox>(&pairs, kIdAuxPairsArrows), 1);
    ClickId(&pairs, kIdAuxPairsAccept);
  });
  ClickId(d.get(), kIdChangeSchema);
  // No keeps all three pairs, so row 5 is still there.
  EXPECT_NE(Field(*d, AuxLabelId(5)), nullptr);
  messages.Answer(true);
  WhenModal<AuxPairsFrm>([](AuxPairsFrm& pairs) {
    TypeNumber(FindControl<CappedSpinBox>(&pairs, kIdAuxPairsArrows), 1);
    ClickId(&pairs, kIdAuxPairsAccept);
  });
  ClickId(d.get(), kIdChangeSchema);
  EXPECT_EQ(Field(*d, AuxLabelId(2)), nullptr);
  // Yes cuts back to one pair and keeps that pair's data.
  EXPECT_EQ(Field(*d, AuxValueId(1))->text(), "p1");
  ClickId(d.get(), kIdChangeDone);
  // Done writes only the remaining pair: a count of 2.
  EXPECT_EQ(state.table.ExData[r]->count, 2);
}

TEST_F(ChangeSysFrmTest, GeneratedWordFillsTheFieldAndItsSettingsAreKept) {
  const std::int32_t r = PutMail({});
  auto d = Open(r);
  WhenModal<GeneratePwFrm>([](GeneratePwFrm& gen) {
    // Clicking lower and upper turns them off, leaving digits only, which the check on each
    // character confirms.
    ClickId(&gen, kIdGenLower);
    ClickId(&gen, kIdGenUpper);
    TypeNumber(FindControl<CappedSpinBox>(&gen, kIdGenLengthArrows), 12);
    ClickId(&gen, kIdGenAccept);
  });
  ClickId(d.get(), kIdChangeGeneratePassword);
  const QString word = Field(*d, kIdChangePassword)->text();
  ASSERT_EQ(word.size(), 12);
  EXPECT_TRUE(std::all_of(word.begin(), word.end(), [](QChar c) { return c.isDigit(); }));
  ClickId(d.get(), kIdChangeDone);
  EXPECT_EQ(Text(state.table.SysPW[r]), word.toStdString());
  // The generator settings are kept with the record: size is the length and flags hold the hide
  // bit plus numbers.
  const AuxEntry& entry = state.table.ExData[r]->entries[1];
  EXPECT_EQ(entry.size, 12);
  EXPECT_EQ(entry.flags, kHideFlag | kGenNumbers);
}

TEST_F(ChangeSysFrmTest, GeneratedWordForANewRowIsKeptWithThatRow) {
  const std::int32_t r = PutMail({});
  auto d = Open(r);
  WhenModal<AuxPairsFrm>([](AuxPairsFrm& pairs) {
    TypeNumber(FindControl<CappedSpinBox>(&pairs, kIdAuxPairsArrows), 1);
    ClickId(&pairs, kIdAuxPairsAccept);
  });
  ClickId(d.get(), kIdChangeSchema);
  WhenModal<GeneratePwFrm>([](GeneratePwFrm& gen) {
    TypeNumber(FindControl<CappedSpinBox>(&gen, kIdGenLengthArrows), 20);
    ClickId(&gen, kIdGenAccept);
  });
  // The generate button of a row added in this session fills that row's value with a 20-character
  // word.
  ClickId(d.get(), AuxGenerateId(1));
  EXPECT_EQ(Field(*d, AuxValueId(1))->text().size(), 20);
  ClickId(d.get(), kIdChangeDone);
  const AuxList& list = *state.table.ExData[r];
  ASSERT_EQ(list.entries.size(), 4u);
  // The new row's word and its length are both stored on the entry that belongs to that row.
  EXPECT_EQ(list.entries[3].value.size(), 20u);
  EXPECT_EQ(list.entries[3].size, 20);
}

TEST_F(ChangeSysFrmTest, TestModeCopiesTheFocusedFieldAndIgnoresTyping) {
  const std::int32_t r = PutMail({"x1", "p1"});
  auto d = Open(r);
  // The clipboard starts with other text; entering copy mode must clear it.
  QGuiApplication::clipboard()->setText("left over");
  auto* test = FindControl<QPushButton>(d.get(), kIdChangeTest);
  Click(test);
  EXPECT_TRUE(d->CopyMode());
  // '&' is removed before comparing because it only marks the button's keyboard shortcut.
  EXPECT_EQ(test->text().remove('&'), "Edit");
  EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty());
  Field(*d, kIdChangePassword)->setFocus();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "hunter2");
  Field(*d, AuxValueId(1))->setFocus();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "p1");
  // In copy mode typed keys are ignored and generating is disabled, so the stored values cannot be
  // changed.
  QTest::keyClicks(Field(*d, kIdChangePassword), "zz");
  EXPECT_EQ(Field(*d, kIdChangePassword)->text(), "hunter2");
  EXPECT_FALSE(FindControl<QPushButton>(d.get(), kIdChangeGeneratePassword)->isEnabled());
  Click(test);
  EXPECT_FALSE(d->CopyMode());
  EXPECT_EQ(test->text().remove('&'), "Test");
  // Twenty seconds later the clipboard no longer holds the secret.
  state.clock.Advance(std::chrono::seconds(20));
  EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty());
}

TEST_F(ChangeSysFrmTest, TabFollowsTheReadingOrderThroughTheRows) {
  const std::int32_t r = PutMail({"x1", "p1"});
  auto d = Open(r);
  Field(*d, kIdChangeName)->setFocus();
  QStringList order;
  // Each focused widget is recorded by its object name; 18 Tab presses walk the order from the
  // name field, through the auxiliary rows, to the last control.
  for (int i = 0; i < 18; ++i) {
    order << QApplication::focusWidget()->objectName();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  }
  const QStringList expected = {"1007", "1009", "1010", "1025", "1081", "1011", "1026", "1082", "9999",
                                "10002", "10003", "10004", "9998", "10005", "10006", "10007", "1027", "1022"};
  EXPECT_EQ(order, expected);
}

}  // namespace
}  // namespace quorvel::test

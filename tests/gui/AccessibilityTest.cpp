// Screen readers read the windows through Qt's accessibility: every field is named by its label.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>

#include "GuiFixture.h"
#include "gui/ControlId.h"
#include "gui/EnterMasterPasswordFrm.h"
#include "gui/MainFrm.h"
#include "gui/MasterPWFrm.h"

namespace quorvel {
namespace {

QString AccessibleName(QWidget* w) {
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
  return face != nullptr ? face->text(QAccessible::Name) : QStringLiteral("<none>");
}

class AccessibilityTest : public test::GuiTest {};

TEST_F(AccessibilityTest, FieldsOfTheMainAndPasswordWindowsAreNamed) {
  MainFrm main(state.ctx, {});
  EXPECT_EQ(AccessibleName(main.Search()), QStringLiteral("Search for secret"));
  EXPECT_EQ(AccessibleName(main.Names()), QStringLiteral("Press arrow and select secret to display"));

  EnterMasterPasswordFrm enter(nullptr, {});
  EXPECT_EQ(AccessibleName(FindControl<QLineEdit>(&enter, kIdcMasterPasswordEntry)), QStringLiteral("Master password"));

  MasterPWFrm change(nullptr, state.ctx);
  EXPECT_EQ(AccessibleName(FindControl<QLineEdit>(&change, kIdcNewPassword)), QStringLiteral("Enter New Master Password"));
  EXPECT_EQ(AccessibleName(FindControl<QLineEdit>(&change, kIdcConfirmPassword)), QStringLiteral("Confirm New Password"));
  // A password field never tells its value.
  FindControl<QLineEdit>(&change, kIdcNewPassword)->setText(QStringLiteral("secret"));
  // The Value text is compared with the typed word; it must differ, whatever the field reports
  // instead.
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(FindControl<QLineEdit>(&change, kIdcNewPassword));
  ASSERT_NE(face, nullptr);
  EXPECT_NE(face->text(QAccessible::Value), QStringLiteral("secret"));
}

}  // namespace
}  // namespace quorvel

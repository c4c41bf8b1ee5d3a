// "About My Vaultrix": every value in its field.
#include <gtest/gtest.h>

#include <QDate>
#include <QLabel>

#include "GuiFixture.h"
#include "Screenshot.h"
#include "gui/AboutFrm.h"
#include "gui/ControlId.h"
#include "store/RemoteSettings.h"

namespace quorvel {
namespace {

class AboutFrmTest : public test::GuiTest {
 protected:
  // A label that is not found gives "<missing>", so a lookup failure shows up as a readable
  // mismatch instead of a null dereference.
  static QString Field(const AboutFrm& d, int id) {
    auto* label = FindControl<QLabel>(&d, id);
    return label != nullptr ? label->text() : QStringLiteral("<missing>");
  }
};

// The archived record is counted and the record that is not live is not, nor is the
// remote-settings record, so the count of systems reads 2.
TEST_F(AboutFrmTest, ShowsProductCountSavedTimeFolderRemoteAndFormat) {
  state.Add("one");
  state.Add("two", kArchiveFlag);
  test::Put(state.table, test::RecordSpec{.name = "deleted", .live = false});
  state.Add(kRemoteSettingsMarker, 3 * 2 + 1);
  state.remote.type = kRemoteSftp;
  state.remote.location = "sftp.example.org:/backups";
  state.dbOptions.lastFormatNumber = 19;
  AboutFrm d(nullptr, state.ctx);
  d.show();
  EXPECT_EQ(d.windowTitle(), QStringLiteral("About My Vaultrix"));
  EXPECT_EQ(Field(d, kIdcAboutProduct), QStringLiteral("My Vaultrix Version 1.0.0"));
  EXPECT_EQ(Field(d, kIdcAboutCopyright), QStringLiteral("Copyright (C) Tessaly"));
  // Today's date is read at run time and formatted month/day/year, the same as the dialog shows
  // it.
  EXPECT_EQ(Field(d, kIdcAboutToday), QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy")));
  EXPECT_EQ(Field(d, kIdcAboutSystems), QStringLiteral("2"));
  EXPECT_EQ(Field(d, kIdcAboutSaved), QStringLiteral("03-04-2024  05:06:07"));
  EXPECT_EQ(Field(d, kIdcAboutFolder), QStringLiteral("/data/passwdData/"));
  EXPECT_EQ(Field(d, kIdcAboutRemote), QStringLiteral("sftp.example.org:/backups"));
  EXPECT_EQ(Field(d, kIdcAboutFormat), QStringLiteral("19"));
  test::SaveScreenshot(d, QStringLiteral("AboutFrm"));
}

// With an empty table both the count of systems and the remote location read "none" rather than 0
// or an empty field.
TEST_F(AboutFrmTest, NothingStoredShowsNone) {
  AboutFrm d(nullptr, state.ctx);
  EXPECT_EQ(Field(d, kIdcAboutSystems), QStringLiteral("none"));
  EXPECT_EQ(Field(d, kIdcAboutRemote), QStringLiteral("none"));
}

}  // namespace
}  // namespace quorvel

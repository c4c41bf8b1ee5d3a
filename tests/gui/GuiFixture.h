#pragma once
// A fresh run state for one window test: the table and settings the windows work on, a manual
// clock, a message recorder that answers questions from a list, and a context over all of it.
// Saves only count; records are put in with test::Put (store/StoreFixture.h).
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <deque>
#include <ostream>
#include <string>

#include "ManualGuiClock.h"
#include "dbfile/Database.h"
#include "gui/GuiContext.h"
#include "settings/SettingsState.h"
#include "store/RemoteSettings.h"
#include "store/SecretTable.h"
#include "store/StoreFixture.h"
#include "support/MessageRecorder.h"

// Readable QStrings in assertion failures.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace quorvel::test {

struct GuiState {
  SecretTable table;
  RemoteSettings remote;
  DatabaseOptions dbOptions;
  SettingsState settings;
  SecretString masterPassword{"master"};
  std::string fileTimeText{"03-04-2024  05:06:07"};
  ManualGuiClock clock;
  int saves = 0;
  GuiContext ctx{.table = table,
                 .remote = remote,
                 .dbOptions = dbOptions,
                 .settings = settings,
                 .masterPassword = masterPassword,
                 .fileTimeText = fileTimeText,
                 .clock = clock,
                 .productName = "My Vaultrix",
                 .productVersion = "1.0.0",
                 .copyright = "Copyright (C) Tessaly",
                 .dataFolder = "/data/passwdData/"};

  GuiState() {
    ReserveTable(table, 10);
    ctx.hooks.save = [this] {
      ++saves;
      return 1;
    };
  }
  ~GuiState() { FreeTable(table); }

  std::int32_t Add(const std::string& name, std::uint8_t flags = 0) {
    return Put(table, RecordSpec{.name = name, .flags = flags});
  }
};

// Shows a window and waits until it is the active one, so focus and shortcuts work.
inline bool ShowActive(QWidget& window) {
  window.show();
  window.activateWindow();
  return QTest::qWaitForWindowActive(&window);
}

class GuiTest : public ::testing::Test {
 protected:
  GuiState state;
  ScopedReporterMode guiMode{ReporterMode::Gui};
  MessageRecorder messages;
};

}  // namespace quorvel::test

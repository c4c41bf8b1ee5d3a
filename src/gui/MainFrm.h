#pragma once
// The main window ("My Vaultrix"): the names of the secrets in a drop-down list, a regular-
// expression search that refills the list as the user types, the way into the display, edit and
// change-master-password dialogs, the two-minute inactivity lock and "Stay Open".
// It ends with kResultOk ("Exit") or kEndProgram (closed, or a dialog ended the program).
#include <QDialog>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "gui/GuiClock.h"
#include "gui/GuiContext.h"

class QCheckBox;
class QComboBox;
class QCompleter;
class QLineEdit;

namespace quorvel {

inline constexpr int kIdcNames = 1000;
inline constexpr int kIdcEditData = 1012;
inline constexpr int kIdcExit = 2;
inline constexpr int kIdcChangePassword = 3;
inline constexpr int kIdcNamesGroup = 1083;
inline constexpr int kIdcSearch = 1089;
inline constexpr int kIdcHelp = 1087;
inline constexpr int kIdcSearchGroup = 1090;
inline constexpr int kIdcStayOpen = 1091;

// The highlight colour of the window while "Stay Open" is checked.
inline constexpr std::uint32_t kStayOpenRgb = 0xA377D9;

// The dialogs the main window opens; tests put their own here.
struct MainFrmDialogs {
  std::function<int(QWidget* parent, GuiContext& ctx, std::int32_t record)> display;  // "System Data"
  std::function<int(QWidget* parent, GuiContext& ctx)> edit;                          // "Edit"
  std::function<int(QWidget* parent, GuiContext& ctx)> changePassword;                // kResultOk/kGuiCancel/kEndProgram
  std::function<int(QWidget* parent, GuiContext& ctx, SecretString& out)> enterPassword;  // kResultOk/kEndProgram
  std::function<void(QWidget* parent, GuiContext& ctx)> about;
};

// Live, named, not archived: the records the names list shows (the hidden remote-settings
// record carries the archive bit, deleted secrets are not live).
bool IsMainListRecord(const SecretTable& table, std::int32_t r);

class MainFrm final : public QDialog {
  Q_OBJECT

 public:
  MainFrm(GuiContext& ctx, MainFrmDialogs dialogs, QWidget* parent = nullptr);
  ~MainFrm() override;

  // Entry i of the names list shows record ComboMap()[i].
  const std::vector<std::int32_t>& ComboMap() const { return comboMap_; }
  QComboBox* Names() const { return names_; }
  QLineEdit* Search() const { return search_; }
  // The drop-down list of the search results (it leaves the keyboard with the search field).
  QCompleter* SearchList() const { return searchList_; }
  bool StayOpen() const { return stayOpen_; }
  bool LockTimerRunning() const { return lockTimer_->IsActive(); }

  void reject() override;  // Escape: the "Exit" button

 protected:
  void closeEvent(QCloseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void BuildWindow();
  void FillNames(bool selectFirst);
  void OnNameChosen(int index);
  void OnEditData();
  void OnChangePassword();
  void OnSearchChanged(const QString& text);
  void OnStayOpen(bool checked);
  void OnHelp();
  // Before an action: when locked, the master password. kResultOk to go on, kGuiCancel when the
  // password was wrong, kEndProgram when the user quit.
  int UnlockCheck();
  void ActionDone();
  void ApplyHighlight();

  GuiContext& ctx_;
  MainFrmDialogs dialogs_;
  QComboBox* names_ = nullptr;
  QLineEdit* search_ = nullptr;
  QCheckBox* stayOpenBox_ = nullptr;
  QCompleter* searchList_ = nullptr;
  std::vector<std::int32_t> comboMap_;
  std::unique_ptr<GuiTimer> lockTimer_;
  bool stayOpen_ = false;
};

// Runs the main window modally until it ends: kResultOk or kEndProgram.
int RunMainFrm(GuiContext& ctx, MainFrmDialogs dialogs);

}  // namespace quorvel

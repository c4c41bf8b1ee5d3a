#pragma once
// The options dialog ("Options"): About, the global and the database file options, merge and
// write, and the sync with the remote copy (offered only when a remote type is set).
#include <QDialog>

#include "gui/GuiContext.h"

class QPushButton;

namespace quorvel {

inline constexpr int kIdOptionsDone = 1;
// Object names of the buttons that carry no number of their own.
inline constexpr const char* kOptionsAbout = "OptionsAbout";
inline constexpr const char* kOptionsGlobal = "OptionsGlobal";
inline constexpr const char* kOptionsFile = "OptionsFile";
inline constexpr const char* kOptionsMerge = "OptionsMerge";
inline constexpr const char* kOptionsWrite = "OptionsWrite";
inline constexpr const char* kOptionsRestore = "OptionsRestore";
inline constexpr const char* kOptionsSync = "OptionsSync";

class OptionsFrm : public QDialog {
  Q_OBJECT
 public:
  explicit OptionsFrm(GuiContext& ctx, QWidget* parent = nullptr);

  void reject() override;

 private:
  QPushButton* AddButton(const QString& text, const char* name);
  void About();
  void GlobalOptions();
  void FileOptions();
  void Merge();
  void Write();
  void Sync();
  // The sync button follows the remote type, which the global options can change.
  void UpdateSync();

  GuiContext& ctx_;
  QPushButton* sync_ = nullptr;
};

// Runs the dialog modally: kResultOk, or kEndProgram when the program is to end.
int RunOptionsFrm(QWidget* parent, GuiContext& ctx);

}  // namespace quorvel

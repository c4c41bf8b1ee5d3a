#pragma once
// The windows as a front end: starting makes the QApplication (after making sure a display can
// be opened at all), the main window is the main loop, the master-password dialogs ask the
// passwords, Qt's file dialogs choose files and message boxes show the messages.
#include <memory>

#include "session/FrontEnd.h"

class QApplication;

namespace quorvel {

struct GuiContext;
class GuiMessageSink;

// Results of GuiFrontEnd::Start besides 0.
inline constexpr int kGuiNoDisplay = 1;  // the platform could not open a window

class GuiFrontEnd final : public FrontEnd {
 public:
  GuiFrontEnd();
  ~GuiFrontEnd() override;

  int Start(const FrontEndOptions& options) override;
  void Stop() override;
  void Attach(RunSession& run) override;
  void Detach() override;
  int RunMainLoop() override;
  int AskMasterPassword(SecretString& out) override;
  int AskNewMasterPassword() override;
  FileDialogHook FileDialog() override;
  MessageSink* Messages() override;
  bool NamesChosenFiles() const override { return false; }
  bool ShowFirstRunHelp() override;

  // The windows' context while attached (nullptr otherwise).
  GuiContext* Context() { return ctx_.get(); }

 private:
  // The data folder is known after discovery and the cipher state after the big-number set-up,
  // both later than Attach: the context picks them up before each use.
  void Refresh();

  int argc_ = 1;
  char programName_[8] = "quorvel";
  char* argv_[2] = {programName_, nullptr};
  std::unique_ptr<QApplication> app_;
  std::unique_ptr<GuiMessageSink> sink_;
  std::unique_ptr<GuiContext> ctx_;
  RunSession* run_ = nullptr;
};

// Whether Qt can open its platform here. Qt ends the process when it cannot, so a child process
// tries first; its complaints go nowhere, the caller prints one line of its own.
bool QtPlatformStarts();

}  // namespace quorvel

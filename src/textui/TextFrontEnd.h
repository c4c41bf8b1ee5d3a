#pragma once
// The text mode as a front end: the script engine is its start and stop, the text main menu its
// main loop, the numbered prompts ask the master passwords and the file screens choose files.
#include <memory>

#include "session/FrontEnd.h"
#include "textui/TextUiContext.h"

namespace quorvel {

class TextFrontEnd final : public FrontEnd {
 public:
  TextFrontEnd();
  ~TextFrontEnd() override;

  int Start(const FrontEndOptions& options) override;
  void Stop() override;
  void Attach(RunSession& run) override;
  void Detach() override;
  int RunMainLoop() override;
  int AskMasterPassword(SecretString& out) override;
  int AskNewMasterPassword() override;
  FileDialogHook FileDialog() override;
  MessageSink* Messages() override { return nullptr; }
  bool NamesChosenFiles() const override { return true; }

  // The menus' context while attached (nullptr otherwise).
  TextUiContext* Context() { return ctx_.get(); }

 private:
  // The data folder is known after discovery and the cipher state after the big-number set-up,
  // both later than Attach: the context picks them up before each use.
  void Refresh();

  RunSession* run_ = nullptr;
  std::unique_ptr<TextUiContext> ctx_;
};

}  // namespace quorvel

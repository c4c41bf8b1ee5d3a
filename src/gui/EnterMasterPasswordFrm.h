#pragma once
// "Input Master Password": asks the master password of the database being opened, and again
// after the inactivity lock. kResultOk with the entry, or kEndProgram when the user chose to quit.
#include <QDialog>
#include <functional>

#include "platform/SecureMemory.h"

class QLineEdit;

namespace quorvel {

inline constexpr int kIdcMasterPasswordEntry = 1001;
inline constexpr std::size_t kMaxEnteredPassword = 254;

class EnterMasterPasswordFrm final : public QDialog {
  Q_OBJECT

 public:
  // showHelp opens the help topic on F1 (may be empty).
  EnterMasterPasswordFrm(QWidget* parent, std::function<void()> showHelp);
  ~EnterMasterPasswordFrm() override;

  // The accepted entry; wiped in the dialog afterwards.
  SecretString TakePassword();

  void accept() override;  // OK: the checks, then ends with kResultOk
  void reject() override;  // Cancel, Escape or closing: "Do you wish to quit?"

 private:
  QLineEdit* edit_;
  SecretString entered_;
  std::function<void()> showHelp_;
};

// Runs the dialog modally: kResultOk with `out` set, or kEndProgram.
int RunEnterMasterPasswordFrm(QWidget* parent, const std::function<void()>& showHelp, SecretString& out);

}  // namespace quorvel

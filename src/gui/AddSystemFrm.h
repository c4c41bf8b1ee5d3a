#pragma once
// The "Add System" dialog: name, web location, user account and password of a new secret. "Done"
// adds it (name required and unique, every field at most 254 characters) and saves at once.
#include <QDialog>

#include "gui/GuiContext.h"

class QLineEdit;

namespace quorvel {

inline constexpr int kIdAddName = 1007;
inline constexpr int kIdAddLocation = 1002;
inline constexpr int kIdAddUser = 1003;
inline constexpr int kIdAddPassword = 1004;
inline constexpr int kIdAddDone = 1;
inline constexpr int kIdAddCancel = 2;

class AddSystemFrm : public QDialog {
  Q_OBJECT
 public:
  explicit AddSystemFrm(GuiContext& ctx, QWidget* parent = nullptr);
  ~AddSystemFrm() override;

  // kResultOk once the secret was added; kGuiCancel otherwise.
  void done(int result) override;
  void reject() override;

 private:
  void Add();

  GuiContext& ctx_;
  QLineEdit* name_ = nullptr;
  QLineEdit* location_ = nullptr;
  QLineEdit* user_ = nullptr;
  QLineEdit* password_ = nullptr;
};

// Runs the dialog modally: kResultOk when a secret was added, else kGuiCancel.
int RunAddSystemFrm(QWidget* parent, GuiContext& ctx);

}  // namespace quorvel

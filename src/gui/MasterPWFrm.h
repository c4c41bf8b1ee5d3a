#pragma once
// The change-master-password dialog ("Change Master Password", or "Create a Master Password"
// while a new database is being created): the new password twice, checked, then stored and the
// database written with it. kResultOk when a new password was stored, kGuiCancel when the user
// left; while creating, leaving means quitting (kEndProgram) once the user confirms it.
#include <QDialog>

#include "gui/GuiContext.h"

class QLineEdit;

namespace quorvel {

inline constexpr int kIdcNewPassword = 1003;
inline constexpr int kIdcConfirmPassword = 1004;

class MasterPWFrm final : public QDialog {
  Q_OBJECT

 public:
  MasterPWFrm(QWidget* parent, GuiContext& ctx);
  ~MasterPWFrm() override;

  void accept() override;  // "Done"
  void reject() override;  // "Cancel", Escape or closing

 private:
  bool Checked();

  GuiContext& ctx_;
  bool creating_;
  QLineEdit* first_;
  QLineEdit* second_;
};

int RunMasterPWFrm(QWidget* parent, GuiContext& ctx);

}  // namespace quorvel

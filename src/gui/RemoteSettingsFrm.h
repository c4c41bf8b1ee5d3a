#pragma once
// The "Remote Settings" dialog: where the remote copy lives (type, location, account, password).
// OK stores the settings in the hidden remote-settings record and ends with kResultChanged, so the
// caller saves the database they live in; Cancel and closing end with kGuiCancel.
#include <QDialog>

#include "gui/GuiContext.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace quorvel {

inline constexpr int kIdRemoteType = 1096;
inline constexpr int kIdRemoteLocation = 1097;
inline constexpr int kIdRemoteUser = 1098;
inline constexpr int kIdRemotePassword = 1010;
inline constexpr int kIdRemoteViewPassword = 1102;
inline constexpr int kIdRemoteOk = 1;
inline constexpr int kIdRemoteCancel = 2;

class RemoteSettingsFrm : public QDialog {
  Q_OBJECT
 public:
  explicit RemoteSettingsFrm(GuiContext& ctx, QWidget* parent = nullptr);
  ~RemoteSettingsFrm() override;

  void done(int result) override;
  void reject() override;

 private:
  void TypeChosen(int type);
  void Store();

  GuiContext& ctx_;
  QComboBox* type_ = nullptr;
  QLineEdit* location_ = nullptr;
  QLineEdit* user_ = nullptr;
  QLineEdit* password_ = nullptr;
  QCheckBox* view_ = nullptr;
};

int RunRemoteSettingsFrm(QWidget* parent, GuiContext& ctx);

}  // namespace quorvel

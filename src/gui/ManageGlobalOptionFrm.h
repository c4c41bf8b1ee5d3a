#pragma once
// The global options ("Manage Global Options"): how many backup copies to keep and their minimum
// age difference, and the way into the remote-settings dialog. OK stores them and ends with
// kResultChanged (the caller writes the settings file); Cancel and closing end with kResultOk.
#include <QDialog>

#include "gui/GuiContext.h"

class QComboBox;

namespace quorvel {

class CappedSpinBox;

inline constexpr int kIdGlobalEncryption = 1049;
inline constexpr int kIdGlobalChecksum = 1050;
inline constexpr int kIdGlobalBackupsArrows = 1052;
inline constexpr int kIdGlobalBackups = 1053;
inline constexpr int kIdGlobalAgeArrows = 1054;
inline constexpr int kIdGlobalAge = 1009;
inline constexpr int kIdGlobalServer = 1106;
inline constexpr int kIdGlobalOk = 1;
inline constexpr int kIdGlobalCancel = 2;

inline constexpr int kMaxBackupsToKeep = 10000;
inline constexpr int kMaxBackupAge = 10000;

class ManageGlobalOptionFrm : public QDialog {
  Q_OBJECT
 public:
  explicit ManageGlobalOptionFrm(GuiContext& ctx, QWidget* parent = nullptr);
  ~ManageGlobalOptionFrm() override;

  void reject() override;

 private:
  void Store();
  void ServerSettings();

  GuiContext& ctx_;
  QComboBox* encryption_ = nullptr;
  QComboBox* checksum_ = nullptr;
  CappedSpinBox* backups_ = nullptr;
  CappedSpinBox* age_ = nullptr;
};

int RunManageGlobalOptionFrm(QWidget* parent, GuiContext& ctx);

}  // namespace quorvel

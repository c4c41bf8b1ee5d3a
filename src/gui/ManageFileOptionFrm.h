#pragma once
// The database file options ("Manage Database File Options"): output file format, encryption
// format, hash cycles (or the suggestion for this machine) and the memory reserved for growth.
// OK stores them and ends with kResultChanged (the caller saves the database); Cancel and closing
// end with kResultOk.
#include <QDialog>

#include "gui/GuiContext.h"

class QCheckBox;
class QComboBox;

namespace quorvel {

class CappedSpinBox;

inline constexpr int kIdFileFormat = 1060;
inline constexpr int kIdFileCyclesArrows = 1062;
inline constexpr int kIdFileCycles = 1063;
inline constexpr int kIdFileCyclesAuto = 1065;
inline constexpr int kIdFileCyclesGroup = 1066;
inline constexpr int kIdFileSuggest = 1067;
inline constexpr int kIdFileEncryption = 1069;
inline constexpr int kIdFileHeaderGroup = 1070;
inline constexpr int kIdFileHeaderYes = 1071;
inline constexpr int kIdFileHeaderNo = 1072;
inline constexpr int kIdFileReserveGroup = 1073;
inline constexpr int kIdFileReserveAuto = 1074;
inline constexpr int kIdFileReserve = 1009;
inline constexpr int kIdFileReserveArrows = 1075;
inline constexpr int kIdFileCharacterSets = 1076;
inline constexpr int kIdFileOk = 1;
inline constexpr int kIdFileCancel = 2;

// The file format numbers the dialog offers, and the encryption types.
inline constexpr int kEncryptionStandard = 2;
inline constexpr int kEncryptionEnhanced = 3;
inline constexpr int kFormatExtended = 16;

// How the writer's format setting reads as the dialog's file format number and encryption type,
// and back (formats the writer does not produce fall back to the extended format).
int FileFormatNumber(const DatabaseOptions& options);
int EncryptionType(const DatabaseOptions& options);
int FormatSettingFor(int fileFormatNumber);

class ManageFileOptionFrm : public QDialog {
  Q_OBJECT
 public:
  explicit ManageFileOptionFrm(GuiContext& ctx, QWidget* parent = nullptr);
  ~ManageFileOptionFrm() override;

  void reject() override;

 private:
  void AutoCyclesToggled(bool on);
  void Store();

  GuiContext& ctx_;
  int suggested_;
  QComboBox* format_ = nullptr;
  QComboBox* encryption_ = nullptr;
  QCheckBox* autoCycles_ = nullptr;
  CappedSpinBox* cycles_ = nullptr;
  QCheckBox* autoReserve_ = nullptr;
  CappedSpinBox* reserve_ = nullptr;
};

int RunManageFileOptionFrm(QWidget* parent, GuiContext& ctx);

}  // namespace quorvel

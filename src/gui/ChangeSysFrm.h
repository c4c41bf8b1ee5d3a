#pragma once
// The change dialog ("Edit System Data"): a secret's fields, its archive and hide flags and one
// row per auxiliary password (label, value, "Generate Word", "Hide"), made and dropped at run
// time as "Edit Schema" changes their number. "Test" switches to copy mode, where a field that
// takes the focus goes to the clipboard and typing changes nothing. "Done" writes everything back
// with a new date and saves; "Cancel" leaves the secret as it was.
#include <QDialog>
#include <cstdint>
#include <map>
#include <vector>

#include "generator/GeneratorOptions.h"
#include "gui/AuxRowIds.h"
#include "gui/GuiContext.h"
#include "store/RecordEditing.h"

class QCheckBox;
class QGridLayout;
class QLineEdit;
class QPushButton;

namespace quorvel {

// Control identifiers of the fixed controls.
inline constexpr int kIdChangeName = 1007;
inline constexpr int kIdChangeLocation = 1009;
inline constexpr int kIdChangeUser = 1010;
inline constexpr int kIdChangePassword = 1011;
inline constexpr int kIdChangeGenerateUser = 1025;
inline constexpr int kIdChangeGeneratePassword = 1026;
inline constexpr int kIdChangeArchive = 1027;
inline constexpr int kIdChangeHideUser = 1081;
inline constexpr int kIdChangeHidePassword = 1082;
inline constexpr int kIdChangeSchema = 1022;
inline constexpr int kIdChangeTest = 1024;
inline constexpr int kIdChangeDone = 1;
inline constexpr int kIdChangeCancel = 2;

// Longest name, account, password or auxiliary value the dialog keeps.
inline constexpr int kChangeFieldMax = 229;

class ChangeSysFrm : public QDialog {
  Q_OBJECT
 public:
  ChangeSysFrm(GuiContext& ctx, std::int32_t record, QWidget* parent = nullptr);
  ~ChangeSysFrm() override;

  bool CopyMode() const { return copyMode_; }
  // The working copy the fields edit (for tests).
  const SecretEdit& Edit() const { return edit_; }

  void done(int result) override;
  void reject() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct AuxRow {
    QLineEdit* label = nullptr;
    QLineEdit* value = nullptr;
    QPushButton* generate = nullptr;
    QCheckBox* hide = nullptr;
  };

  void Build();
  QLineEdit* AddField(int row, const QString& label, int id);
  void LoadFields();
  // Makes or drops run-time rows until there is one per auxiliary entry of the edit.
  void SyncAuxRows();
  void AddAuxRow(int k);
  void DropAuxRow();
  void FixTabOrder();
  void WatchField(QLineEdit* edit);

  // Takes an edited field into the working copy, cutting it at kChangeFieldMax with `tooLong`.
  void FieldEdited(QLineEdit* edit, SecretString& slot, const char* tooLong);
  void Generate(int entryIndex, QLineEdit* edit, SecretString& slot);
  void EditSchema();
  void ToggleCopyMode();
  void Apply();
  // The working-copy text behind a field (for copy mode), nullptr for none.
  const SecretString* StoredText(const QObject* field) const;
  void WipeFields();

  GuiContext& ctx_;
  std::int32_t record_;
  SecretEdit edit_;
  // Generator settings accepted in this dialog, by entry index; kept with the secret on "Done".
  std::map<int, GeneratorOptions> generated_;
  bool copyMode_ = false;

  QGridLayout* grid_ = nullptr;
  QLineEdit* name_ = nullptr;
  QLineEdit* location_ = nullptr;
  QLineEdit* user_ = nullptr;
  QLineEdit* password_ = nullptr;
  QPushButton* generateUser_ = nullptr;
  QPushButton* generatePassword_ = nullptr;
  QCheckBox* hideUser_ = nullptr;
  QCheckBox* hidePassword_ = nullptr;
  QCheckBox* archive_ = nullptr;
  QPushButton* schema_ = nullptr;
  QPushButton* test_ = nullptr;
  QPushButton* doneButton_ = nullptr;
  QPushButton* cancel_ = nullptr;
  std::vector<AuxRow> rows_;
};

// Runs the dialog modally for live record `record`: kResultOk after the changes were stored,
// kGuiCancel otherwise.
int RunChangeSysFrm(QWidget* parent, GuiContext& ctx, std::int32_t record);

}  // namespace quorvel

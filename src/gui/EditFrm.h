#pragma once
// The edit dialog ("Edit"): the names of the secrets (archived ones too) and the ways to add,
// change and delete one, and to reach the options. "Done" saves.
#include <QDialog>
#include <cstdint>
#include <vector>

#include "gui/GuiContext.h"

class QComboBox;

namespace quorvel {

inline constexpr int kIdEditNames = 1006;
inline constexpr int kIdEditAdd = 1080;
inline constexpr int kIdEditChange = 1005;
inline constexpr int kIdEditDelete = 4;
inline constexpr int kIdEditOptions = 5;
inline constexpr int kIdEditDone = 1;

// The most secrets the table takes from this dialog.
inline constexpr std::int32_t kMaxSystems = 10000;

class EditFrm : public QDialog {
  Q_OBJECT
 public:
  explicit EditFrm(GuiContext& ctx, QWidget* parent = nullptr);

  // The record the selected name belongs to; 0 when none is selected.
  std::int32_t Current() const { return current_; }

  void reject() override;

 private:
  // Lists every named, live secret in table order (not the hidden remote-settings record) and
  // selects the first one, or none.
  void Refill(bool selectFirst);
  void Selected(int index);
  void Add();
  void Change();
  void Delete();
  void Options();
  void Done();

  GuiContext& ctx_;
  QComboBox* names_ = nullptr;
  std::vector<std::int32_t> map_;  // combo entry -> record
  std::int32_t current_ = 0;
};

// Runs the dialog modally: kResultOk, or kEndProgram when the program is to end.
int RunEditFrm(QWidget* parent, GuiContext& ctx);

}  // namespace quorvel

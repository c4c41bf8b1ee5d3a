#pragma once
// The display dialog ("System Data"): one secret's fields, its change date in UTC and local time
// and its auxiliary passwords, read-only. Fields marked hidden show password characters until
// "Show Password(s)" is checked; a field that takes the focus is copied to the clipboard. The
// dialog closes itself two minutes after it opened.
#include <QDialog>
#include <cstdint>
#include <memory>
#include <vector>

#include "gui/GuiContext.h"

class QCheckBox;
class QFormLayout;
class QLabel;
class QLineEdit;

namespace quorvel {

inline constexpr int kIdShowName = 1007;
inline constexpr int kIdShowLocation = 1009;
inline constexpr int kIdShowUser = 1010;
inline constexpr int kIdShowPassword = 1011;
inline constexpr int kIdShowTimeUtc = 1021;
inline constexpr int kIdShowTimeLocal = 1022;
inline constexpr int kIdShowPasswords = 1079;
inline constexpr int kIdShowDone = 1;

class DisplayDialog : public QDialog {
  Q_OBJECT
 public:
  DisplayDialog(GuiContext& ctx, std::int32_t record, QWidget* parent = nullptr);
  ~DisplayDialog() override;

  void done(int result) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLineEdit* AddField(QFormLayout& form, const QString& label, int id, std::string_view text, bool hidden);
  void ShowHidden(bool shown);
  void Clear();

  GuiContext& ctx_;
  std::unique_ptr<GuiTimer> closeTimer_;
  QLineEdit* name_ = nullptr;
  // Every value field, and those whose text is hidden until "Show Password(s)".
  std::vector<QLineEdit*> fields_;
  std::vector<QLineEdit*> copied_;
  std::vector<QLineEdit*> hidden_;
  QCheckBox* show_ = nullptr;
};

// Shows record `record` modally until "Done", closing or the two-minute timer. kResultOk.
int RunDisplayDialog(QWidget* parent, GuiContext& ctx, std::int32_t record);

}  // namespace quorvel

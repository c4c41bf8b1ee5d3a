#pragma once
// The "Generate Random Word" dialog: the character classes, the first-character and one-of-each
// rules and the length of one field's generator, a fresh word at every change, and the word
// (editable) handed back on "Accept". The caller keeps the accepted settings with the field.
#include <QDialog>
#include <cstdint>

#include "generator/GeneratorOptions.h"
#include "gui/GuiContext.h"
#include "platform/SecureMemory.h"
#include "store/SecretTable.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace quorvel {

class CappedSpinBox;

// Results of the dialog.
inline constexpr int kGenerateAccepted = 1038;
inline constexpr int kGenerateCancelled = 2;
inline constexpr int kGenerateClosed = 1;

// Control identifiers.
inline constexpr int kIdGenLower = 1028;
inline constexpr int kIdGenUpper = 1029;
inline constexpr int kIdGenNumbers = 1030;
inline constexpr int kIdGenAll = 1031;
inline constexpr int kIdGenCustom = 1032;
inline constexpr int kIdGenFirstLower = 1033;
inline constexpr int kIdGenLengthArrows = 1034;
inline constexpr int kIdGenTryAgain = 1035;
inline constexpr int kIdGenLength = 1036;
inline constexpr int kIdGenCustomSets = 1037;
inline constexpr int kIdGenAccept = 1038;
inline constexpr int kIdGenOneOfEach = 1039;
inline constexpr int kIdGenWord = 1009;
inline constexpr int kIdGenCancel = 2;

class GeneratePwFrm : public QDialog {
  Q_OBJECT
 public:
  // Opens on `options` (the field's settings) and shows a first word when the length allows one.
  GeneratePwFrm(GuiContext& ctx, const GeneratorOptions& options, QWidget* parent = nullptr);
  ~GeneratePwFrm() override;

  // The settings as the dialog holds them; after "Accept" the ones to keep with the field.
  const GeneratorOptions& Options() const { return options_; }
  // The result buffer: the accepted word, empty after "Cancel" or closing.
  const SecretString& Word() const { return word_; }

  void done(int result) override;
  void reject() override;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void Build();
  void ShowOptions();
  void OptionClicked(GeneratorOption which, bool on);
  void LengthChanged(int length);
  void WordEdited();
  // Takes the length from the field, checks it (with its message) and shows a new word.
  void Regenerate();
  void Accept();

  GuiContext& ctx_;
  GeneratorOptions options_;
  SecretString word_;
  QCheckBox* lower_ = nullptr;
  QCheckBox* upper_ = nullptr;
  QCheckBox* numbers_ = nullptr;
  QCheckBox* all_ = nullptr;
  QCheckBox* custom_ = nullptr;
  QComboBox* customSets_ = nullptr;
  QCheckBox* firstLower_ = nullptr;
  QCheckBox* oneOfEach_ = nullptr;
  CappedSpinBox* length_ = nullptr;
  QLineEdit* wordEdit_ = nullptr;
};

// The settings the dialog opens with for entry `entryIndex` (0 user account, 1 password, 2.. the
// auxiliary values) of record r: the entry's own; the dialog's defaults when the secret has no
// list yet; those of a new entry when the list does not reach that far yet.
GeneratorOptions FieldGeneratorOptions(const SecretTable& table, std::int32_t r, int entryIndex);

// Keeps accepted settings in a field's entry: number 0, the length and the seven option bits,
// each tag stamped only when its value changes (the hide bit is left alone).
void StoreAcceptedGeneratorOptions(const GeneratorOptions& options, AuxEntry& entry);

// Runs the dialog modally. kGenerateAccepted with `word` and `accepted` set; otherwise `word` is
// empty and `accepted` untouched.
int RunGeneratePwFrm(QWidget* parent, GuiContext& ctx, const GeneratorOptions& start, GeneratorOptions& accepted,
                     SecretString& word);

}  // namespace quorvel

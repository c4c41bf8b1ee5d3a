/*
 * Runs the "Generate Random Word" dialog over one field's generator settings. options_ is the only
 * source of truth: each click or length change edits it, ShowOptions copies it back onto the
 * controls, and Regenerate draws a fresh word from it. word_ holds the result; done() empties it
 * unless the dialog was accepted, and it always wipes the word field. The free functions load a
 * field's settings before the dialog runs and store the accepted ones afterwards, stamping each
 * value's tag only when that value changes.
 */
#include "gui/GeneratePwFrm.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "messages/Messages.h"
#include "generator/RandomWord.h"
#include "gui/CappedSpinBox.h"
#include "gui/ControlId.h"
#include "gui/SecretText.h"
#include "store/TagTime.h"

namespace quorvel {

namespace {

// Lengths the keyboard may type; anything from kMaxWordLength + 1 on is answered with the
// "too long" message.
constexpr int kTypedLengthMaximum = 999;
constexpr int kWordCharacters = 48;  // width of the word field, in average characters

// Check boxes get a control identifier as well as their text, so each can be found by its kIdGen*
// number.
QCheckBox* NewCheck(QWidget* parent, const QString& text, int id) {
  auto* box = new QCheckBox(text, parent);
  SetControlId(box, id);
  return box;
}

}  // namespace

GeneratePwFrm::GeneratePwFrm(GuiContext& ctx, const GeneratorOptions& options, QWidget* parent)
    : QDialog(parent), ctx_(ctx), options_(options) {
  setWindowTitle(QStringLiteral("Generate Random Word"));
  Build();
  ShowOptions();
  Regenerate();
}

GeneratePwFrm::~GeneratePwFrm() {
  // The children outlive this part of the object; a focus change while they go must not reach it.
  disconnect(length_, nullptr, this, nullptr);
  // The word field may still show a generated word if the dialog is destroyed without passing
  // through done(), so it is wiped here too.
  ClearSecretEdit(*wordEdit_);
}

void GeneratePwFrm::Build() {
  lower_ = NewCheck(this, QStringLiteral("&Lower case letters"), kIdGenLower);
  upper_ = NewCheck(this, QStringLiteral("&Upper case letters"), kIdGenUpper);
  numbers_ = NewCheck(this, QStringLiteral("&Numbers"), kIdGenNumbers);
  all_ = NewCheck(this, QStringLiteral("All &printable characters"), kIdGenAll);
  custom_ = NewCheck(this, QStringLiteral("&Custom set of characters"), kIdGenCustom);
  customSets_ = new QComboBox(this);
  SetControlId(customSets_, kIdGenCustomSets);
  customSets_->addItem(QStringLiteral("(no custom sets)"));
  customSets_->setCurrentIndex(0);
  customSets_->setAccessibleName(QStringLiteral("Custom set of characters"));
  // Custom sets are not offered in this version: the controls are there, switched off.
  custom_->setEnabled(false);
  customSets_->setEnabled(false);
  firstLower_ = NewCheck(this, QStringLiteral("&Force first character to lower case letter"), kIdGenFirstLower);
  oneOfEach_ = NewCheck(this, QStringLiteral("Force &one of each character type"), kIdGenOneOfEach);

  // The arrows stay between 1 and kMaxWordLength. The keyboard may type up to 999, so
  // LengthChanged can see a typed value above the maximum and report it.
  length_ = new CappedSpinBox(1, kMaxWordLength, kTypedLengthMaximum, this);
  SetControlId(length_, kIdGenLengthArrows);
  SetControlId(length_->Edit(), kIdGenLength);
  wordEdit_ = new QLineEdit(this);
  SetControlId(wordEdit_, kIdGenWord);
  wordEdit_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  // A fixed-width font and a minimum of 48 average character widths keep a long generated word
  // readable without scrolling.
  wordEdit_->setMinimumWidth(wordEdit_->fontMetrics().averageCharWidth() * kWordCharacters);

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* accept = buttons->addButton(QStringLiteral("&Accept"), QDialogButtonBox::AcceptRole);
  QPushButton* again = buttons->addButton(QStringLiteral("&Try Again"), QDialogButtonBox::ActionRole);
  QPushButton* cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
  SetControlId(accept, kIdGenAccept);
  SetControlId(again, kIdGenTryAgain);
  SetControlId(cancel, kIdGenCancel);
  // Enter presses Accept, not Try Again.
  accept->setDefault(true);

  auto* customRow = new QHBoxLayout;
  customRow->addWidget(custom_);
  customRow->addWidget(customSets_, 1);
  auto* form = new QFormLayout;
  auto* lengthLabel = new QLabel(QStringLiteral("Maximum &length of word:"), this);
  lengthLabel->setBuddy(length_);
  form->addRow(lengthLabel, length_);
  auto* wordLabel = new QLabel(QStringLiteral("&Word:"), this);
  wordLabel->setBuddy(wordEdit_);
  form->addRow(wordLabel, wordEdit_);

  auto* layout = new QVBoxLayout(this);
  for (QCheckBox* box : {lower_, upper_, numbers_, all_}) layout->addWidget(box);
  layout->addLayout(customRow);
  layout->addWidget(firstLower_);
  layout->addWidget(oneOfEach_);
  layout->addLayout(form);
  layout->addWidget(buttons);

  // The clicked signal fires only on user interaction and never on setChecked. ShowOptions can
  // therefore re-check boxes without looping back into OptionClicked.
  connect(lower_, &QCheckBox::clicked, this, [this](bool on) { OptionClicked(GeneratorOption::Lower, on); });
  connect(upper_, &QCheckBox::clicked, this, [this](bool on) { OptionClicked(GeneratorOption::Upper, on); });
  connect(numbers_, &QCheckBox::clicked, this, [this](bool on) { OptionClicked(GeneratorOption::Numbers, on); });
  connect(all_, &QCheckBox::clicked, this, [this](bool on) { OptionClicked(GeneratorOption::All, on); });
  connect(firstLower_, &QCheckBox::clicked, this,
          [this](bool on) { OptionClicked(GeneratorOption::FirstLower, on); });
  connect(oneOfEach_, &QCheckBox::clicked, this, [this](bool on) { OptionClicked(GeneratorOption::OneOfEach, on); });
  connect(length_, &QSpinBox::valueChanged, this, &GeneratePwFrm::LengthChanged);
  connect(wordEdit_, &QLineEdit::textEdited, this, &GeneratePwFrm::WordEdited);
  connect(again, &QPushButton::clicked, this, &GeneratePwFrm::Regenerate);
  connect(accept, &QPushButton::clicked, this, &GeneratePwFrm::Accept);
  // Cancel goes through reject(), and so does Escape in a QDialog. Both end with
  // kGenerateCancelled, which is 2, the same value as kIdGenCancel.
  connect(cancel, &QPushButton::clicked, this, &GeneratePwFrm::reject);
}

void GeneratePwFrm::ShowOptions() {
  const struct {
    QCheckBox* box;
    bool on;
  } boxes[] = {{lower_, options_.lower}, {upper_, options_.upper},           {numbers_, options_.numbers},
               {all_, options_.all},     {custom_, options_.custom},         {firstLower_, options_.firstLower},
               {oneOfEach_, options_.oneOfEach}};
  // This covers all seven boxes, including the disabled custom box, so its check mark still
  // follows options_.custom.
  for (const auto& b : boxes) b.box->setChecked(b.on);
  // The blocker keeps setValue from emitting valueChanged. Without it, a value that ShowOptions
  // puts back would run LengthChanged and Regenerate again.
  const QSignalBlocker quiet(length_);
  length_->setValue(options_.length);
}

void GeneratePwFrm::OptionClicked(GeneratorOption which, bool on) {
  SetGeneratorOption(options_, which, on);
  // All boxes are re-shown from options_ rather than trusting the clicked box's own state, so
  // whatever SetGeneratorOption made of the click is what the user sees.
  ShowOptions();
  Regenerate();
}

void GeneratePwFrm::LengthChanged(int length) {
  // Arrow steps are taken straight into options_ and checked against the chosen character rules.
  if (length_->ChangingByArrows()) {
    options_.length = length;
    if (CheckLength(length, options_.lower, options_.upper, options_.numbers, options_.all, options_.oneOfEach,
                    true) != kLengthValid) {
      // The arrow went below what the rules need: step back up.
      options_.length = length + 1;
      ShowOptions();
      return;
    }
  } else if (length > kMaxWordLength) {
    SetWordLength(options_, length);  // says why and keeps the maximum
    ShowOptions();
  }
  Regenerate();
}

void GeneratePwFrm::WordEdited() {
  // A word typed or pasted past kMaxWordLength is cut back to that length after the message. word_
  // then takes whatever the field holds.
  if (EditLength(*wordEdit_) > kMaxWordLength) {
    ReportMessage(
        "The Password that you entered is too long.\nIt must be less than 230 chartacters.\nIt will be truncated...");
    TruncateEdit(*wordEdit_, kMaxWordLength);
  }
  word_ = SecretFromEdit(*wordEdit_);
}

void GeneratePwFrm::Regenerate() {
  // interpretText commits a typed length that has not been confirmed yet, so Try Again uses what
  // the user sees in the field.
  length_->interpretText();  // a length typed but not yet committed counts
  options_.length = length_->value();
  if (CheckLength(options_.length, options_.lower, options_.upper, options_.numbers, options_.all,
                  options_.oneOfEach, true) != kLengthValid) {
    // If the length does not satisfy the rules, the previous word stays both in the field and in
    // word_.
    return;
  }
  // The word is built in a local buffer and only then copied to the field and to word_, so a
  // generation never leaves the two out of step.
  SecretString word;
  GenerateWordFor(word, options_, ctx_.Generator(), ctx_.cipher);
  SetEditSecret(*wordEdit_, word);
  word_ = word;
}

void GeneratePwFrm::Accept() {
  length_->interpretText();
  options_.length = length_->value();
  // The accepted settings always carry number 0, matching what StoreAcceptedGeneratorOptions
  // writes into the entry.
  options_.number = 0;
  // The word is taken from the field, not from word_, so an accepted word includes the user's own
  // edits.
  word_ = SecretFromEdit(*wordEdit_);
  done(kGenerateAccepted);
}

void GeneratePwFrm::done(int result) {
  // Every result other than kGenerateAccepted empties word_, so Cancel and closing hand back an
  // empty word.
  if (result != kGenerateAccepted) word_.clear();
  ClearSecretEdit(*wordEdit_);
  QDialog::done(result);
}

void GeneratePwFrm::reject() { done(kGenerateCancelled); }

void GeneratePwFrm::closeEvent(QCloseEvent* event) {
  done(kGenerateClosed);
  // done() has already ended the dialog with kGenerateClosed (1), so the close event only has to
  // be let through.
  event->accept();
}

GeneratorOptions FieldGeneratorOptions(const SecretTable& table, std::int32_t r, int entryIndex) {
  // Records are numbered from 1 to table.count. A record out of range, a record with no list yet,
  // or a negative index all open on the default GeneratorOptions.
  if (r < 1 || r > table.count || table.ExData[r] == nullptr || entryIndex < 0) return GeneratorOptions{};
  const AuxList& list = *table.ExData[r];
  const auto index = static_cast<std::size_t>(entryIndex);
  if (index < list.entries.size()) return LoadGeneratorOptions(list.entries[index]);
  // A row not stored yet starts as the entry it will become.
  return LoadGeneratorOptions(NewAuxEntry(entryIndex % 2 == 1 ? kEntryFlagsHidden : kEntryFlagsShown, std::tm{}));
}

void StoreAcceptedGeneratorOptions(const GeneratorOptions& options, AuxEntry& entry) {
  // One timestamp is taken, so every tag changed in this call carries the same time.
  const std::tm now = CurrentUtcTag();
  if (entry.number != 0) {
    entry.number = 0;
    entry.numberTag = now;
  }
  // The length is stored narrowed to int16, which holds any length up to kMaxWordLength.
  const auto size = static_cast<std::int16_t>(options.length);
  if (entry.size != size) {
    entry.size = size;
    entry.sizeTag = now;
  }
  // Only the kGenOptionBits are replaced. Every other bit of the entry's flags, such as the hide
  // bit, is kept as it was.
  const auto flags = static_cast<std::uint8_t>((entry.flags & ~kGenOptionBits) | GeneratorFlags(options));
  if (entry.flags != flags) {
    entry.flags = flags;
    entry.flagsTag = now;
  }
}

int RunGeneratePwFrm(QWidget* parent, GuiContext& ctx, const GeneratorOptions& start, GeneratorOptions& accepted,
                     SecretString& word) {
  GeneratePwFrm dialog(ctx, start, parent);
  const int result = dialog.exec();
  // The word is copied on every result. After Cancel or closing, done() has emptied word_, so
  // `word` comes back empty.
  word = dialog.Word();
  if (result == kGenerateAccepted) accepted = dialog.Options();
  return result;
}

}  // namespace quorvel

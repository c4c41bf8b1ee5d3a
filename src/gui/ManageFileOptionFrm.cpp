/*
 * Runs the dialog that edits the database file options in ctx_.dbOptions. The constructor fills
 * the controls from those options and the Store slot writes them back. The file format and
 * encryption lists are read together: only the Standard encryption keeps a listed format, and
 * anything else writes the extended format. Spin boxes can take typed values above their maximum;
 * a value-change handler reports the value and caps it. OK ends with kResultChanged; Cancel and
 * Escape end with kResultOk and change nothing.
 */
#include "gui/ManageFileOptionFrm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

#include "dbfile/DatabaseFormat.h"
#include "gui/CappedSpinBox.h"
#include "gui/ControlId.h"
#include "messages/Messages.h"

namespace quorvel {

namespace {

constexpr int kMaxReserve = 10000;
// The highest number the spin boxes let the user type. Anything above a box's real maximum is
// caught by CapTyped.
constexpr int kTypedMaximum = 99999;

// File format numbers of the list entries 1 to 5; entry 0 and 6 stand for the extended format.
constexpr std::array<int, 5> kListedFormats = {0, 1, 2, 6, 8};
// The index of "Standard" in the encryption list; Store compares the current index with it.
constexpr int kStandardEntry = 1;  // "Standard" in the encryption list

int FormatEntry(int number) {
  const auto* it = std::find(kListedFormats.begin(), kListedFormats.end(), number);
  // A number's list entry is its position plus 1; for example 6 sits at position 3, so its entry
  // is 4. A number not in the table gets entry 0, "Default".
  return it == kListedFormats.end() ? 0 : static_cast<int>(it - kListedFormats.begin()) + 1;
}

CappedSpinBox* NewNumber(QWidget* parent, int value, int maximum, int arrowsId, int editId) {
  auto* spin = new CappedSpinBox(1, maximum, kTypedMaximum, parent);
  SetControlId(spin, arrowsId);
  SetControlId(spin->Edit(), editId);
  // The starting value is clamped to 1 through maximum, so a stored value out of range shows as
  // the nearest limit.
  spin->setValue(std::clamp(value, 1, maximum));
  return spin;
}

void CapTyped(CappedSpinBox* spin, int value, int maximum, const char* tooLarge) {
  if (value <= maximum) return;
  // tooLarge is a printf-style format whose %i receives maximum.
  ReportMessage(tooLarge, maximum);
  // Blocks signals so setting the capped value does not run the valueChanged handler, and
  // CapTyped, again.
  const QSignalBlocker quiet(spin);
  spin->setValue(maximum);
}

QLabel* BuddyLabel(QWidget* parent, const QString& text, QWidget* buddy) {
  auto* label = new QLabel(text, parent);
  label->setBuddy(buddy);
  return label;
}

QGroupBox* NewGroup(QWidget* parent, const QString& title, int id) {
  auto* group = new QGroupBox(title, parent);
  SetControlId(group, id);
  return group;
}

}  // namespace

int FileFormatNumber(const DatabaseOptions& options) {
  // Only the two clear-text settings give their own numbers; every other setting reads as the
  // extended format.
  if (options.fileFormatSetting == kSettingFormat0) return kFormatClear;
  if (options.fileFormatSetting == kSettingFormat6) return kFormatClearDated;
  return kFormatExtended;
}

int EncryptionType(const DatabaseOptions& options) {
  // Formats numbered below kFirstExtendedFormat count as Standard encryption; all others count as
  // Enhanced.
  return FileFormatNumber(options) < kFirstExtendedFormat ? kEncryptionStandard : kEncryptionEnhanced;
}

int FormatSettingFor(int fileFormatNumber) {
  if (fileFormatNumber == kFormatClear) return kSettingFormat0;
  if (fileFormatNumber == kFormatClearDated) return kSettingFormat6;
  // The extended format and every other number go back to setting 0.
  return 0;
}

ManageFileOptionFrm::ManageFileOptionFrm(GuiContext& ctx, QWidget* parent)
    : QDialog(parent),
      ctx_(ctx),
      suggested_(ctx.hooks.suggestedHashCycles ? ctx.hooks.suggestedHashCycles() : ctx.dbOptions.hashCycles) {
  setWindowTitle(QStringLiteral("Manage Database File Options"));
  const DatabaseOptions& o = ctx_.dbOptions;

  format_ = new QComboBox(this);
  SetControlId(format_, kIdFileFormat);
  format_->addItems({QStringLiteral("Default (recomended)"), QStringLiteral("Clear text (no date tags)"),
                     QStringLiteral("Version 1 (no date tag)"), QStringLiteral("Version 1 with date tags"),
                     QStringLiteral("Clear text plus date tags"), QStringLiteral("Version 1A (obsolete)"),
                     QStringLiteral("Extended format (default)")});
  format_->setCurrentIndex(FormatEntry(FileFormatNumber(o)));
  encryption_ = new QComboBox(this);
  SetControlId(encryption_, kIdFileEncryption);
  encryption_->addItems(
      {QStringLiteral("Default (recomended)"), QStringLiteral("Standard"), QStringLiteral("Enhanced (default)")});
  // Any encryption other than Standard shows as "Default", entry 0, not as "Enhanced".
  encryption_->setCurrentIndex(EncryptionType(o) == kEncryptionStandard ? kStandardEntry : 0);

  auto* cyclesGroup = NewGroup(this, QStringLiteral("Number of cycles for hash  (see help)"), kIdFileCyclesGroup);
  autoCycles_ = new QCheckBox(QStringLiteral("&Automatic"), cyclesGroup);
  SetControlId(autoCycles_, kIdFileCyclesAuto);
  cycles_ = NewNumber(cyclesGroup, o.hashCycles, kMaxHashCycles, kIdFileCyclesArrows, kIdFileCycles);
  cycles_->setAccessibleName(QStringLiteral("Number of cycles for hash"));
  auto* suggest = new QPushButton(QStringLiteral("S&uggest"), cyclesGroup);
  SetControlId(suggest, kIdFileSuggest);
  suggest->setAutoDefault(false);
  auto* cyclesRow = new QHBoxLayout(cyclesGroup);
  cyclesRow->addWidget(autoCycles_);
  cyclesRow->addWidget(cycles_, 1);
  cyclesRow->addWidget(suggest);

  auto* headerGroup = NewGroup(this, QStringLiteral("Encrypt header information"), kIdFileHeaderGroup);
  auto* yes = new QRadioButton(QStringLiteral("Yes"), headerGroup);
  auto* no = new QRadioButton(QStringLiteral("No"), headerGroup);
  SetControlId(yes, kIdFileHeaderYes);
  SetControlId(no, kIdFileHeaderNo);
  yes->setChecked(true);
  headerGroup->setEnabled(false);  // the header is always enciphered in this version
  auto* headerRow = new QHBoxLayout(headerGroup);
  headerRow->addWidget(yes);
  headerRow->addWidget(no);
  headerRow->addStretch(1);

  auto* reserveGroup = NewGroup(this, QStringLiteral("Minimum memory reserved"), kIdFileReserveGroup);
  autoReserve_ = new QCheckBox(QStringLiteral("Au&tomatic"), reserveGroup);
  SetControlId(autoReserve_, kIdFileReserveAuto);
  autoReserve_->setChecked(o.autoReserve);
  reserve_ = NewNumber(reserveGroup, o.vectorSize, kMaxReserve, kIdFileReserveArrows, kIdFileReserve);
  reserve_->setAccessibleName(QStringLiteral("Minimum memory reserved"));
  auto* reserveRow = new QHBoxLayout(reserveGroup);
  reserveRow->addWidget(autoReserve_);
  reserveRow->addWidget(reserve_, 1);

  auto* sets = new QPushButton(QStringLiteral("Manage custum character sets"), this);
  SetControlId(sets, kIdFileCharacterSets);
  sets->setEnabled(false);  // custom character sets are not offered in this version
  sets->setAutoDefault(false);

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  QPushButton* cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
  SetControlId(ok, kIdFileOk);
  SetControlId(cancel, kIdFileCancel);
  ok->setDefault(true);

  auto* top = new QFormLayout;
  top->addRow(BuddyLabel(this, QStringLiteral("Output &file format :"), format_), format_);
  top->addRow(BuddyLabel(this, QStringLiteral("&Encryption format :"), encryption_), encryption_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(cyclesGroup);
  layout->addWidget(headerGroup);
  layout->addWidget(reserveGroup);
  layout->addWidget(sets, 0, Qt::AlignLeft);
  layout->addWidget(buttons);

  autoCycles_->setChecked(o.autoHashCycles);
  // Called directly because setChecked runs before toggled is connected, so the initial state
  // would not be applied otherwise.
  AutoCyclesToggled(o.autoHashCycles);
  connect(autoCycles_, &QCheckBox::toggled, this, &ManageFileOptionFrm::AutoCyclesToggled);
  connect(suggest, &QPushButton::clicked, this, [this] { cycles_->setValue(suggested_); });
  connect(cycles_, &QSpinBox::valueChanged, this, [this](int v) {
    CapTyped(cycles_, v, kMaxHashCycles, "Too many cycles specified for hash (see help)...\nThe maximum allowed is %i.");
  });
  connect(reserve_, &QSpinBox::valueChanged, this, [this](int v) {
    CapTyped(reserve_, v, kMaxReserve,
             "The maximum vector length specified is too large (see help)...\nThe maximum allowed is %i.");
  });
  connect(ok, &QPushButton::clicked, this, &ManageFileOptionFrm::Store);
  connect(cancel, &QPushButton::clicked, this, &ManageFileOptionFrm::reject);
}

ManageFileOptionFrm::~ManageFileOptionFrm() {
  // Disconnects the value-change handlers before Qt destroys the child spin boxes, so none of them
  // runs against a dialog that is being torn down.
  disconnect(cycles_, nullptr, this, nullptr);
  disconnect(reserve_, nullptr, this, nullptr);
}

void ManageFileOptionFrm::AutoCyclesToggled(bool on) {
  // Turning Automatic on replaces the typed count with the suggestion; turning it off keeps the
  // value on show and enables editing.
  if (on) cycles_->setValue(suggested_);
  cycles_->setEnabled(!on);
}

void ManageFileOptionFrm::Store() {
  // Commits any text still being typed, which can emit valueChanged and let CapTyped cap it before
  // the values are read.
  cycles_->interpretText();
  reserve_->interpretText();
  DatabaseOptions& o = ctx_.dbOptions;
  const int entry = format_->currentIndex();
  // List entries 1 to 5 take their number from kListedFormats; entry 0, entry 6 or no selection
  // gives the extended format.
  int number = entry >= 1 && entry <= static_cast<int>(kListedFormats.size())
                   ? kListedFormats[static_cast<std::size_t>(entry - 1)]
                   : kFormatExtended;
  // Only the standard encryption keeps an old format; anything else writes the extended one.
  if (encryption_->currentIndex() != kStandardEntry) number = kFormatExtended;
  o.fileFormatSetting = FormatSettingFor(number);
  o.autoHashCycles = autoCycles_->isChecked();
  // With Automatic on, the suggestion is stored whatever the spin box shows.
  o.hashCycles = o.autoHashCycles ? suggested_ : cycles_->value();
  o.autoReserve = autoReserve_->isChecked();
  // A manual reserve value is stored only when Automatic is off; otherwise vectorSize keeps its
  // old value.
  if (!o.autoReserve) o.vectorSize = reserve_->value();
  done(kResultChanged);
}

// Cancel and Escape end with kResultOk rather than kResultChanged, so the caller can tell that
// nothing was stored.
void ManageFileOptionFrm::reject() { done(kResultOk); }

int RunManageFileOptionFrm(QWidget* parent, GuiContext& ctx) {
  ManageFileOptionFrm dialog(ctx, parent);
  // Returns the code the dialog ended with: kResultChanged from OK, kResultOk from Cancel or
  // Escape.
  return dialog.exec();
}

}  // namespace quorvel

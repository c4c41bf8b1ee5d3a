/*
 * Shows one record's fields as read-only line edits in a form, then its time tag as UTC and local
 * labels, and the "Show Password(s)" box. AddField records every edit in fields_, and the hidden
 * ones in hidden_. ShowHidden switches only the hidden ones between normal and password echo.
 * eventFilter copies a focused field from copied_ to the clipboard. Clear wipes every field, and
 * runs both from done and from the destructor. The close timer ends the dialog through
 * done(kResultOk), just as the Done button does.
 */
#include "gui/DisplayDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <chrono>

#include "gui/AuxRowIds.h"
#include "gui/ControlId.h"
#include "gui/SecretClipboard.h"
#include "gui/SecretText.h"
#include "store/TagTime.h"

namespace quorvel {

namespace {

constexpr int kFieldCharacters = 40;  // width of the fields, in average characters
constexpr const char* kNoTimeTag = "(no time tag)";

// A null pointer gives an empty view, so a missing field shows as empty text.
std::string_view Text(const SecretPtr& p) { return p ? p->view() : std::string_view(); }

// A user's label as a buddy label's text: "&" is not an accelerator there.
QString PlainLabel(std::string_view text) {
  // Doubling each ampersand keeps it literal: a label "A&B" becomes "A&&B" and is shown as "A&B".
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).replace('&', QStringLiteral("&&"));
}

}  // namespace

DisplayDialog::DisplayDialog(GuiContext& ctx, std::int32_t record, QWidget* parent)
    : QDialog(parent), ctx_(ctx), closeTimer_(ctx.clock.NewTimer([this] { done(kResultOk); })) {
  setWindowTitle(QStringLiteral("System Data"));
  const SecretTable& t = ctx_.table;
  // An out-of-range or dead record gives empty fixed fields and no auxiliary rows.
  const bool valid = record >= 1 && record <= t.count && t.IsLive(record);
  const AuxList* list = valid ? t.ExData[record].get() : nullptr;
  // Entries 0 and 1 hold only the account and password flags; auxiliary passwords start at entry
  // 2.
  const bool listed = list != nullptr && list->entries.size() >= 2;
  // Without a list the account is shown and the password hidden, as a new list has it.
  const bool hideUser = listed && (list->entries[0].flags & kHideFlag) != 0;
  const bool hidePassword = !listed || (list->entries[1].flags & kHideFlag) != 0;

  auto* form = new QFormLayout(this);
  name_ = AddField(*form, QStringLiteral("System &Name"), kIdShowName, valid ? Text(t.SysName[record]) : "", false);
  AddField(*form, QStringLiteral("&Web Location"), kIdShowLocation, valid ? Text(t.SysLocation[record]) : "", false);
  AddField(*form, QStringLiteral("&User Account"), kIdShowUser, valid ? Text(t.SysUN[record]) : "", hideUser);
  AddField(*form, QStringLiteral("&Password"), kIdShowPassword, valid ? Text(t.SysPW[record]) : "", hidePassword);
  // This relies on the name being added first, at fields_[0], so begin() + 1 skips just that
  // field.
  copied_.assign(fields_.begin() + 1, fields_.end());  // every field but the name
  if (listed) {
    for (std::size_t j = 2; j < list->entries.size(); ++j) {
      const AuxEntry& e = list->entries[j];
      // Entry j becomes auxiliary row k = j - 2, so entry 2 gets AuxValueId(0).
      const int k = static_cast<int>(j) - 2;
      QLineEdit* value = AddField(*form, PlainLabel(e.name.view()), AuxValueId(k), e.value.view(),
                                  (e.flags & kHideFlag) != 0);
      copied_.push_back(value);
    }
  }

  QString utc = QString::fromLatin1(kNoTimeTag);
  QString local = utc;
  // With no tag or an empty one, both labels keep kNoTimeTag.
  if (valid && t.SysPWdat[record] != nullptr && !t.SysPWdat[record]->empty()) {
    utc = QString::fromUtf8(t.SysPWdat[record]->c_str());
    local = QString::fromStdString(DisplayTag(t.SysPWdat[record]->c_str()));
  }
  auto* utcValue = new QLabel(utc, this);
  auto* localValue = new QLabel(local, this);
  SetControlId(utcValue, kIdShowTimeUtc);
  SetControlId(localValue, kIdShowTimeLocal);
  for (QLabel* l : {utcValue, localValue}) l->setTextInteractionFlags(Qt::TextSelectableByMouse);
  form->addRow(QStringLiteral("time saved  (UTC):"), utcValue);
  form->addRow(QStringLiteral("time saved  (local):"), localValue);

  show_ = new QCheckBox(QStringLiteral("&Show Password(s)"), this);
  SetControlId(show_, kIdShowPasswords);
  form->addRow(show_);
  auto* buttons = new QDialogButtonBox(this);
  QPushButton* doneButton = buttons->addButton(QStringLiteral("&Done"), QDialogButtonBox::AcceptRole);
  SetControlId(doneButton, kIdShowDone);
  doneButton->setDefault(true);
  form->addRow(buttons);

  // The box starts unchecked, so hidden fields begin in password echo before the toggle is
  // connected.
  ShowHidden(false);
  connect(show_, &QCheckBox::toggled, this, &DisplayDialog::ShowHidden);
  connect(doneButton, &QPushButton::clicked, this, [this] { done(kResultOk); });
  closeTimer_->Start(std::chrono::milliseconds(kInactivityMs));
}

DisplayDialog::~DisplayDialog() { Clear(); }

QLineEdit* DisplayDialog::AddField(QFormLayout& form, const QString& label, int id, std::string_view text,
                                   bool hidden) {
  auto* edit = new QLineEdit(this);
  SetControlId(edit, id);
  edit->setReadOnly(true);
  edit->setMinimumWidth(edit->fontMetrics().averageCharWidth() * kFieldCharacters);
  SetEditSecret(*edit, SecretString(text));
  auto* caption = new QLabel(label, this);
  caption->setBuddy(edit);
  form.addRow(caption, edit);
  // Every field is filtered, but eventFilter copies only those in copied_, so focusing the name
  // copies nothing.
  edit->installEventFilter(this);
  fields_.push_back(edit);
  if (hidden) hidden_.push_back(edit);
  return edit;
}

void DisplayDialog::ShowHidden(bool shown) {
  for (QLineEdit* edit : hidden_) edit->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
}

bool DisplayDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn) {
    for (QLineEdit* edit : copied_) {
      if (watched != edit) continue;
      QString text = edit->text();
      // The clipboard takes the text, and the local QString copy is wiped right after.
      CopySecretToClipboard(ctx_, text);
      WipeQString(text);
    }
  }
  // The event is still passed on, so the field takes the focus as usual.
  return QDialog::eventFilter(watched, event);
}

void DisplayDialog::Clear() {
  for (QLineEdit* edit : fields_) ClearSecretEdit(*edit);
}

void DisplayDialog::done(int result) {
  // The timer is stopped first, so it does not end the dialog again once it has closed.
  closeTimer_->Stop();
  Clear();
  QDialog::done(result);
}

int RunDisplayDialog(QWidget* parent, GuiContext& ctx, std::int32_t record) {
  DisplayDialog dialog(ctx, record, parent);
  dialog.exec();
  // The result of exec is ignored; every way of closing reports kResultOk.
  return kResultOk;
}

}  // namespace quorvel

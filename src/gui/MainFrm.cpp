/*
 * Builds the main window and keeps its names list in step with the secret table. comboMap_ maps
 * each list row to its record number. Every search keystroke recompiles the pattern and refills
 * the list. Each action runs UnlockCheck first, then its dialog, then ActionDone, which clears the
 * lock and restarts the inactivity timer. That timer's callback sets ctx_.locked, and "Stay Open"
 * stops it.
 */
#include "gui/MainFrm.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCompleter>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "messages/Messages.h"
#include "gui/ControlId.h"
#include "gui/HelpViewer.h"
#include "gui/NamePattern.h"

namespace quorvel {

namespace {

constexpr const char* kCaption = "My Vaultrix";
constexpr const char* kCustomTag = " Custom Build";
constexpr std::size_t kMaxCaptionForTag = 86;
// Texts longer than this, that is 255 characters or more, are refused.
constexpr qsizetype kMaxSearchText = 254;  // a search text must be shorter than 255 characters

QString NameOf(const SecretTable& table, std::int32_t r) {
  // Dereferences the name without a null check; callers pass only rows that IsMainListRecord
  // accepted.
  const SecretString& name = *table.SysName[r];
  return QString::fromUtf8(name.c_str(), static_cast<qsizetype>(name.size()));
}

bool HasListableRecord(const SecretTable& table) {
  // Records are numbered 1 to count; the scan stops at the first listable one.
  for (std::int32_t r = 1; r <= table.count; ++r) {
    if (IsMainListRecord(table, r)) return true;
  }
  return false;
}

}  // namespace

bool IsMainListRecord(const SecretTable& table, std::int32_t r) {
  // The range check comes first so IsLive, SystemFlags and SysName are never indexed outside 1 to
  // count.
  if (r < 1 || r > table.count || !table.IsLive(r)) return false;
  if ((table.SystemFlags[r] & kArchiveFlag) != 0) return false;
  return table.SysName[r] != nullptr && !table.SysName[r]->empty();
}

MainFrm::MainFrm(GuiContext& ctx, MainFrmDialogs dialogs, QWidget* parent)
    : QDialog(parent), ctx_(ctx), dialogs_(std::move(dialogs)) {
  // The timer is created before BuildWindow. Its callback locks the window and stops the timer, so
  // the lock fires once until ActionDone or OnStayOpen starts the timer again.
  lockTimer_ = ctx_.clock.NewTimer([this] {
    ctx_.locked = true;
    lockTimer_->Stop();
  });
  BuildWindow();
  FillNames(true);
  search_->setFocus();
  // The window opens unlocked: the first action asks for no password.
  ctx_.locked = false;
  stayOpen_ = false;
  lockTimer_->Start(std::chrono::milliseconds(kInactivityMs));
}

// Stopped first because the timer's callback captures this.
MainFrm::~MainFrm() { lockTimer_->Stop(); }

void MainFrm::BuildWindow() {
  setObjectName(QStringLiteral("129"));
  std::string caption = kCaption;
  if (ctx_.customBuild) {
    // The tag is appended only while the caption is at most 86 characters long.
    if (caption.size() > kMaxCaptionForTag) {
      ReportMessage("Main Window Caption too big to add \"custom build\" tag");
    } else {
      caption += kCustomTag;
    }
  }
  setWindowTitle(QString::fromStdString(caption));

  auto* namesGroup = new QGroupBox(QStringLiteral("&Press arrow and select secret to display"), this);
  SetControlId(namesGroup, kIdcNamesGroup);
  names_ = new QComboBox(namesGroup);
  SetControlId(names_, kIdcNames);
  names_->setEditable(true);
  names_->setInsertPolicy(QComboBox::NoInsert);
  names_->setAccessibleName(QStringLiteral("Press arrow and select secret to display"));
  names_->setMinimumContentsLength(32);
  (new QVBoxLayout(namesGroup))->addWidget(names_);

  auto* searchGroup = new QGroupBox(QStringLiteral("&Search for secret"), this);
  SetControlId(searchGroup, kIdcSearchGroup);
  search_ = new QLineEdit(searchGroup);
  SetControlId(search_, kIdcSearch);
  search_->setAccessibleName(QStringLiteral("Search for secret"));
  (new QVBoxLayout(searchGroup))->addWidget(search_);

  // The search results drop down under the names list while the keyboard stays in the search
  // field; choosing one is the same as choosing it in the list.
  searchList_ = new QCompleter(names_->model(), this);
  searchList_->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
  searchList_->setWidget(search_);
  searchList_->setMaxVisibleItems(names_->maxVisibleItems());

  auto* editData = new QPushButton(QStringLiteral("&Edit Data"), this);
  SetControlId(editData, kIdcEditData);
  auto* changePassword = new QPushButton(QStringLiteral("&Change Password"), this);
  SetControlId(changePassword, kIdcChangePassword);
  auto* help = new QPushButton(QStringLiteral("Help"), this);
  SetControlId(help, kIdcHelp);
  help->setToolTip(QStringLiteral("F1"));
  stayOpenBox_ = new QCheckBox(QStringLiteral("Stay &Open"), this);
  SetControlId(stayOpenBox_, kIdcStayOpen);
  auto* exit = new QPushButton(QStringLiteral("E&xit"), this);
  SetControlId(exit, kIdcExit);
  // With no auto-default buttons, Enter in the list or the search field does not press a button.
  for (QPushButton* b : {editData, changePassword, help, exit}) b->setAutoDefault(false);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(editData);
  buttons->addWidget(changePassword);
  buttons->addWidget(help);
  buttons->addWidget(stayOpenBox_);
  buttons->addStretch(1);
  buttons->addWidget(exit);

  auto* menu = new QMenuBar(this);
  QMenu* file = menu->addMenu(QStringLiteral("&File"));
  file->addAction(QStringLiteral("E&xit"), this, [this] { done(kResultOk); });
  QMenu* helpMenu = menu->addMenu(QStringLiteral("&Help"));
  helpMenu->addAction(QStringLiteral("Help &Topics"), this, [this] { ShowHelpTopic(ctx_, nullptr); });
  QAction* about = helpMenu->addAction(QStringLiteral("&About ..."), this, [this] {
    if (dialogs_.about) dialogs_.about(this, ctx_);
  });
  about->setShortcuts({QKeySequence(QStringLiteral("Alt+?")), QKeySequence(QStringLiteral("Alt+/"))});
  // Also added to the window so its Alt+? and Alt+/ shortcuts work from any control, not only
  // through the menu bar.
  addAction(about);

  auto* layout = new QVBoxLayout(this);
  layout->setMenuBar(menu);
  layout->addWidget(namesGroup);
  layout->addWidget(searchGroup);
  layout->addLayout(buttons);
  setTabOrder(names_, search_);
  setTabOrder(search_, editData);
  setTabOrder(editData, changePassword);
  setTabOrder(changePassword, help);
  setTabOrder(help, stayOpenBox_);
  setTabOrder(stayOpenBox_, exit);

  // activated fires only on the user's choice, so the setCurrentIndex calls in FillNames and
  // OnSearchChanged do not open a secret.
  connect(names_, qOverload<int>(&QComboBox::activated), this, &MainFrm::OnNameChosen);
  connect(searchList_, qOverload<const QModelIndex&>(&QCompleter::activated), this,
          [this](const QModelIndex& index) {
            // The popup row is also the names_ row, so selecting it keeps the list and comboMap_
            // in step.
            names_->setCurrentIndex(index.row());
            OnNameChosen(index.row());
          });
  connect(search_, &QLineEdit::textChanged, this, &MainFrm::OnSearchChanged);
  connect(editData, &QPushButton::clicked, this, &MainFrm::OnEditData);
  connect(changePassword, &QPushButton::clicked, this, &MainFrm::OnChangePassword);
  connect(help, &QPushButton::clicked, this, &MainFrm::OnHelp);
  connect(exit, &QPushButton::clicked, this, [this] { done(kResultOk); });
  connect(stayOpenBox_, &QCheckBox::clicked, this, &MainFrm::OnStayOpen);
  auto* f1 = new QShortcut(QKeySequence::HelpContents, this);
  connect(f1, &QShortcut::activated, this, &MainFrm::OnHelp);
}

void MainFrm::FillNames(bool selectFirst) {
  names_->clear();
  // comboMap_ is rebuilt together with the list so that entry i always shows record comboMap_[i].
  comboMap_.clear();
  for (std::int32_t r = 1; r <= ctx_.table.count; ++r) {
    if (!IsMainListRecord(ctx_.table, r)) continue;
    names_->addItem(NameOf(ctx_.table, r));
    comboMap_.push_back(r);
  }
  // When selectFirst is false, or no record is listable, the list shows no selection at all (index
  // -1).
  names_->setCurrentIndex(selectFirst && !comboMap_.empty() ? 0 : -1);
}

int MainFrm::UnlockCheck() {
  if (!ctx_.locked) return kResultOk;
  SecretString typed;
  // Without a password dialog a locked window ends the program.
  const int rc = dialogs_.enterPassword ? dialogs_.enterPassword(this, ctx_, typed) : kEndProgram;
  if (rc == kEndProgram) return kEndProgram;
  if (typed != ctx_.masterPassword) {
    ReportMessage("oops... try again !");
    // A wrong password leaves ctx_.locked set, so the next action asks again.
    return kGuiCancel;
  }
  return kResultOk;
}

void MainFrm::ActionDone() {
  ctx_.locked = false;
  // While "Stay Open" is on, the timer stays stopped and the window never locks by itself.
  if (!stayOpen_) lockTimer_->Start(std::chrono::milliseconds(kInactivityMs));
}

void MainFrm::OnNameChosen(int index) {
  // An empty list ignores the choice silently; the search field is where the user is told that the
  // list is empty.
  if (!HasListableRecord(ctx_.table)) return;
  if (index < 0) {
    ReportMessage("Select a system name from the list.");
    return;
  }
  // Guards against a row that the combo box and comboMap_ disagree about.
  if (static_cast<std::size_t>(index) >= comboMap_.size()) {
    ReportMessage("Combo Box index out of range.");
    return;
  }
  const std::int32_t record = comboMap_[static_cast<std::size_t>(index)];
  const int unlock = UnlockCheck();
  if (unlock == kEndProgram) {
    done(kEndProgram);
    return;
  }
  if (unlock != kResultOk) return;
  // The display dialog's result is not looked at; any return counts as a finished action.
  if (dialogs_.display) dialogs_.display(this, ctx_, record);
  ActionDone();
}

void MainFrm::OnEditData() {
  const int unlock = UnlockCheck();
  if (unlock == kEndProgram) {
    done(kEndProgram);
    return;
  }
  if (unlock != kResultOk) return;
  // A missing edit dialog counts as a finished edit.
  const int rc = dialogs_.edit ? dialogs_.edit(this, ctx_) : kResultOk;
  if (rc == kEndProgram) {
    done(kEndProgram);
    return;
  }
  ActionDone();
  // Refilled after the edit because names may have been added, renamed or removed; no row is
  // selected afterwards.
  FillNames(false);
}

void MainFrm::OnChangePassword() {
  // Whoever finds the window locked must not set a new master password without knowing the old.
  const int unlock = UnlockCheck();
  if (unlock == kEndProgram) {
    done(kEndProgram);
    return;
  }
  if (unlock != kResultOk) return;
  // A missing dialog counts as a cancel. Both kResultOk and kGuiCancel still go to ActionDone.
  const int rc = dialogs_.changePassword ? dialogs_.changePassword(this, ctx_) : kGuiCancel;
  if (rc == kEndProgram) {
    done(kEndProgram);
    return;
  }
  ActionDone();
}

void MainFrm::OnSearchChanged(const QString& text) {
  if (!HasListableRecord(ctx_.table)) {
    // Shown on every keystroke while no record is listable.
    ReportMessage("Your list is empty. There is nothing to display.");
    return;
  }
  if (text.size() > kMaxSearchText) {
    ReportMessage("The expression that you entered is too long.\nThe expression must be less than 254 chartacters.");
    return;
  }
  // Mirrors the search text into the list's edit field before the pattern is checked, so it shows
  // there even when the pattern fails.
  names_->setEditText(text);
  const QByteArray pattern = text.toUtf8();
  NamePattern regex;
  std::string error;
  // An invalid pattern reports the compiler's error and leaves the list as it was.
  if (!regex.Compile(std::string_view(pattern.constData(), static_cast<std::size_t>(pattern.size())), error)) {
    ReportMessage("Error in regex search pattern, %s", error.c_str());
    return;
  }
  names_->clear();
  comboMap_.clear();
  for (std::int32_t r = 1; r <= ctx_.table.count; ++r) {
    if (!IsMainListRecord(ctx_.table, r) || !regex.Matches(ctx_.table.SysName[r]->view())) continue;
    names_->addItem(NameOf(ctx_.table, r));
    comboMap_.push_back(r);
  }
  // Clearing the selection also clears the edit text, so the search text is put back right after.
  names_->setCurrentIndex(-1);
  names_->setEditText(text);
  // An empty prefix with the unfiltered popup mode shows every matching row.
  searchList_->setCompletionPrefix(QString());
  // The names list's top-left corner is mapped into the search field's coordinates, so the popup
  // opens at the list's position and width while the search field keeps the focus.
  searchList_->complete(QRect(search_->mapFromGlobal(names_->mapToGlobal(QPoint(0, 0))), names_->size()));
}

void MainFrm::OnStayOpen(bool checked) {
  // Either way the window locks, so the next action asks for the master password.
  ctx_.locked = true;
  stayOpen_ = checked;
  if (checked) {
    lockTimer_->Stop();
  } else {
    lockTimer_->Start(std::chrono::milliseconds(kInactivityMs));
  }
  ApplyHighlight();
}

void MainFrm::ApplyHighlight() {
  QPalette pal = palette();
  if (stayOpen_) {
    pal.setColor(QPalette::Window, QColor::fromRgb(kStayOpenRgb));
  } else {
    // Unchecking restores the application palette's window colour for this widget rather than a
    // saved copy.
    pal.setColor(QPalette::Window, QApplication::palette(this).color(QPalette::Window));
  }
  setPalette(pal);
  // Without auto-fill the Window role colour would not be painted behind the child widgets.
  setAutoFillBackground(true);
  update();
}

void MainFrm::OnHelp() { ShowHelpTopic(ctx_, kHelpEnterMasterPassword); }

// Escape ends the window like "Exit", with kResultOk.
void MainFrm::reject() { done(kResultOk); }

void MainFrm::closeEvent(QCloseEvent* event) {
  event->accept();
  // Closing the window ends the program, not just the window.
  done(kEndProgram);
}

void MainFrm::contextMenuEvent(QContextMenuEvent* event) {
  event->accept();
  // A right-click anywhere opens the help page rather than a menu.
  OnHelp();
}

int RunMainFrm(GuiContext& ctx, MainFrmDialogs dialogs) {
  MainFrm window(ctx, std::move(dialogs));
  const int rc = window.exec();
  // Any code other than kResultOk, whatever dialog ended the window, becomes kEndProgram.
  return rc == kResultOk ? kResultOk : kEndProgram;
}

}  // namespace quorvel

#include "gui/AboutFrm.h"

#include <QApplication>
#include <QDate>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include "messages/Messages.h"
#include "gui/ControlId.h"

namespace quorvel {

namespace {

// Plain text keeps a value containing '<' from being read as rich text; no wrapping keeps each
// value on one line.
QLabel* NewValue(QWidget* parent, int id, const QString& text) {
  auto* value = new QLabel(text, parent);
  SetControlId(value, id);
  value->setTextFormat(Qt::PlainText);
  // Selectable by keyboard, so the caption above it can lead the focus there.
  value->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  value->setFocusPolicy(Qt::StrongFocus);
  value->setWordWrap(false);
  return value;
}

// The buddy link lets the '&' mnemonic in the caption send focus to its value label.
QLabel* NewCaption(QWidget* parent, const QString& text, QLabel* buddy) {
  auto* caption = new QLabel(text, parent);
  caption->setBuddy(buddy);
  QFont bold = caption->font();
  bold.setBold(true);
  caption->setFont(bold);
  return caption;
}

}  // namespace

int VisibleSecretCount(const SecretTable& table) {
  int n = 0;
  // Rows run from 1 to count inclusive; deleted rows and rows without a name are skipped.
  for (std::int32_t r = 1; r <= table.count; ++r) {
    if (!table.IsLive(r) || table.SysName[r] == nullptr) continue;
    // Only an archived row whose name starts with the remote-settings marker is hidden; an
    // unarchived row with that prefix still counts.
    const bool hidden = (table.SystemFlags[r] & kArchiveFlag) != 0 &&
                        table.SysName[r]->view().substr(0, kRemoteSettingsMarkerLength) == kRemoteSettingsMarker;
    if (!hidden) ++n;
  }
  return n;
}

AboutFrm::AboutFrm(QWidget* parent, const GuiContext& ctx) : QDialog(parent) {
  setObjectName(QStringLiteral("103"));
  setWindowTitle(QStringLiteral("About My Vaultrix"));

  auto* icon = new QLabel(this);
  QIcon appIcon = QApplication::windowIcon();
  // Falls back to the standard information icon when the application has none.
  if (appIcon.isNull()) appIcon = style()->standardIcon(QStyle::SP_MessageBoxInformation);
  icon->setPixmap(appIcon.pixmap(48, 48));
  icon->setAccessibleName(QStringLiteral("My Vaultrix"));

  const int count = VisibleSecretCount(ctx.table);
  // A remote type with an empty location is also shown as "none".
  const bool remote = ctx.remote.type != kRemoteNone && !ctx.remote.location.empty();
  auto* product = NewValue(this, kIdcAboutProduct,
                           QString::fromStdString(ctx.productName + " Version " + ctx.productVersion));
  QFont big = product->font();
  big.setBold(true);
  product->setFont(big);
  auto* copyright = NewValue(this, kIdcAboutCopyright, QString::fromStdString(ctx.copyright));
  auto* today = NewValue(this, kIdcAboutToday, QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy")));
  // Zero visible secrets shows "none" instead of 0.
  auto* systems = NewValue(this, kIdcAboutSystems, count > 0 ? QString::number(count) : QStringLiteral("none"));
  auto* saved = NewValue(this, kIdcAboutSaved, QString::fromStdString(ctx.fileTimeText));
  auto* folder = NewValue(this, kIdcAboutFolder, QString::fromStdString(ctx.dataFolder));
  auto* sync = NewValue(this, kIdcAboutRemote,
                        remote ? QString::fromUtf8(ctx.remote.location.c_str()) : QStringLiteral("none"));
  auto* format = NewValue(this, kIdcAboutFormat, QString::number(ctx.dbOptions.lastFormatNumber));

  auto* grid = new QGridLayout(this);
  grid->setHorizontalSpacing(fontMetrics().averageCharWidth() * 3);
  grid->addWidget(icon, 0, 0, 2, 1, Qt::AlignTop);
  grid->addWidget(product, 0, 1, 1, 3);
  grid->addWidget(copyright, 1, 1, 1, 3);
  // Row 2 stays empty as a half-line gap below the heading. Captions sit on row 3 above their
  // values on row 4, and the icon spans rows 0 and 1.
  grid->setRowMinimumHeight(2, fontMetrics().height() / 2);
  grid->addWidget(NewCaption(this, QStringLiteral("&Today's Date"), today), 3, 1);
  grid->addWidget(NewCaption(this, QStringLiteral("Total &Systems"), systems), 3, 2);
  grid->addWidget(NewCaption(this, QStringLiteral("Time Data Sa&ved (UTC)"), saved), 3, 3);
  grid->addWidget(today, 4, 1);
  grid->addWidget(systems, 4, 2);
  grid->addWidget(saved, 4, 3);
  grid->addWidget(NewCaption(this, QStringLiteral("My Vaultrix &Data Folder Location:"), folder), 5, 1, 1, 3);
  grid->addWidget(folder, 6, 1, 1, 3);
  grid->addWidget(NewCaption(this, QStringLiteral("&Remote Sync Location:"), sync), 7, 1, 1, 3);
  grid->addWidget(sync, 8, 1, 1, 3);
  grid->addWidget(NewCaption(this, QStringLiteral("&File Format Version:"), format), 9, 1, 1, 3);
  grid->addWidget(format, 10, 1, 1, 3);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  SetControlId(buttons->button(QDialogButtonBox::Ok), kIdOk);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  grid->addWidget(buttons, 11, 0, 1, 4);
  // Focus starts on OK, so Return or Space closes the dialog.
  buttons->button(QDialogButtonBox::Ok)->setFocus();
}

void RunAboutFrm(QWidget* parent, GuiContext& ctx) {
  // The dialog's result is not used, since it only shows information.
  AboutFrm dialog(parent, ctx);
  dialog.exec();
}

}  // namespace quorvel

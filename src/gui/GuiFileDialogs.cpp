/*
 * Builds Qt file dialogs from a FileDialogSpec, runs them modally and writes the chosen path back
 * into the caller's string. The hook picks the active modal widget or window as the dialog's
 * parent.
 */
#include "gui/GuiFileDialogs.h"

#include <QApplication>
#include <QStringList>

namespace quorvel {

QString QtNameFilter(const FileDialogFilter& filter) {
  QStringList patterns;
  // Patterns are split on ';' with empty pieces dropped and each piece trimmed. Example: label
  // "Text" with "*.txt; *.*" gives "Text (*.txt *.TXT *)".
  for (const QString& p : QString::fromStdString(filter.pattern).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    const QString pattern = p.trimmed();
    if (pattern == QStringLiteral("*.*")) {
      patterns << QStringLiteral("*");
      continue;
    }
    patterns << pattern;
    // The upper-case spelling is added only when it differs, so "*.TXT" or "*" appears once.
    if (pattern.toUpper() != pattern) patterns << pattern.toUpper();
  }
  return QString::fromStdString(filter.label) + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) +
         QStringLiteral(")");
}

// The dialog is returned configured but not shown, and the caller deletes it. It opens in open
// mode only for FileDialogKind::OpenDatabase; every other kind opens in save mode.
QFileDialog* NewGuiFileDialog(const FileDialogSpec& spec, const std::string& fileName, QWidget* parent) {
  auto* dialog = new QFileDialog(parent, QString::fromStdString(spec.title));
  dialog->setObjectName(QStringLiteral("FileDialog"));
  // Qt's own dialog looks and behaves the same on every desktop (and under test).
  dialog->setOption(QFileDialog::DontUseNativeDialog, true);
  dialog->setOption(QFileDialog::HideNameFilterDetails, true);
  // The option is inverted: the spec asks for confirmation, and Qt's flag turns it off.
  dialog->setOption(QFileDialog::DontConfirmOverwrite, !spec.confirmOverwrite);
  const bool open = spec.kind == FileDialogKind::OpenDatabase;
  dialog->setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
  dialog->setFileMode(spec.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  if (!spec.defaultExtension.empty()) dialog->setDefaultSuffix(QString::fromStdString(spec.defaultExtension));
  QStringList filters;
  for (const FileDialogFilter& f : spec.filters) filters << QtNameFilter(f);
  if (!filters.isEmpty()) dialog->setNameFilters(filters);
  if (!fileName.empty()) dialog->selectFile(QString::fromStdString(fileName));
  return dialog;
}

FileDialogResult RunGuiFileDialog(const FileDialogSpec& spec, std::string& fileName, QWidget* parent) {
  QFileDialog* dialog = NewGuiFileDialog(spec, fileName, parent);
  // Accepting with no selected file counts as a cancel.
  const bool chosen = dialog->exec() == QDialog::Accepted && !dialog->selectedFiles().isEmpty();
  const QString path = chosen ? dialog->selectedFiles().constFirst() : QString();
  // The path was copied out first, because it is not read from the dialog after it is deleted.
  delete dialog;
  if (!chosen) {
    // On cancel the caller's name is cleared, so no stale default is taken for a choice.
    fileName.clear();
    return FileDialogResult{kDialogCancelled, 0};
  }
  fileName = path.toStdString();
  return FileDialogResult{kDialogChosen, 0};
}

FileDialogHook GuiFileDialogHook() {
  return [](const FileDialogSpec& spec, std::string& fileName) {
    QWidget* owner = QApplication::activeModalWidget();
    // Both lookups may return nullptr, in which case the dialog has no parent.
    if (owner == nullptr) owner = QApplication::activeWindow();
    return RunGuiFileDialog(spec, fileName, owner);
  };
}

}  // namespace quorvel

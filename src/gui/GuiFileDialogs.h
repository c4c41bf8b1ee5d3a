#pragma once
// The file dialogs of merge, write and the reset instructions in GUI mode: Qt's file dialog with
// the title, default name, filters and checks the caller asks for.
#include <QFileDialog>
#include <string>

#include "settings/FileDialogHook.h"

namespace quorvel {

// The dialog for `spec`, preset with `fileName` (tests drive it; RunGuiFileDialog runs it).
QFileDialog* NewGuiFileDialog(const FileDialogSpec& spec, const std::string& fileName, QWidget* parent);

// The filter line Qt shows for one of the caller's filters. Patterns are written the desktop way
// ("*.*" for every file, letters in any case); here "*.*" becomes "*", and a pattern with letters
// also matches its upper-case spelling, so "passwd*" finds "PASSWD_3".
QString QtNameFilter(const FileDialogFilter& filter);

// Runs the dialog: kDialogChosen with `fileName` set to the full path, or kDialogCancelled.
FileDialogResult RunGuiFileDialog(const FileDialogSpec& spec, std::string& fileName, QWidget* parent);

// The hook for SaveContext: runs the dialog over the active window.
FileDialogHook GuiFileDialogHook();

}  // namespace quorvel

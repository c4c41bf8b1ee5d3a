#pragma once
// The text-mode file screens: choose a folder and a file name through the script engine, to open
// an existing file (GetOpenFileNameTX) or to save one (GetSaveFileNameTX). They start in the
// current folder with `fileName` as the name (a name holding a folder starts there instead).
// Results: kDialogChosen with `fileName` set to the full path (shorter than bufferSize),
// kDialogCancelled, or kDialogFailed (the current folder cannot be read, or the engine gave up).
#include <cstddef>
#include <string>

#include "settings/FileDialogHook.h"
#include "tutor/TutorState.h"

namespace quorvel {

// Longest file name the name prompt takes.
inline constexpr std::size_t kFileNameMaxLength = 255;

int GetOpenFileNameTX(TutorState& st, std::string& fileName, std::size_t bufferSize = kFileNameBufferSize);
int GetSaveFileNameTX(TutorState& st, std::string& fileName, std::size_t bufferSize = kFileNameBufferSize);

// The file dialog hook of text mode: the open screen for FileDialogKind::OpenDatabase, the save
// screen otherwise.
FileDialogHook TextFileDialogHook(TutorState& st);

}  // namespace quorvel

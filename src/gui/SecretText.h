#pragma once
// Secret texts cross into Qt only at the widget: a line edit's text is copied straight into a
// SecretString (the temporary UTF-8 copy is wiped), and edits are emptied in a way that also
// drops their undo history, which would otherwise keep the old text.
#include <QLineEdit>
#include <string_view>

#include "platform/SecureMemory.h"

namespace quorvel {

// The edit's text as UTF-8.
SecretString EditText(const QLineEdit& edit);

// Shows `text` (UTF-8) in the edit; its undo history starts afresh.
void SetEditText(QLineEdit& edit, std::string_view text);

// Empties the edit and its undo history.
void WipeEdit(QLineEdit& edit);

// Cuts the edit's text to `length` characters (its undo history goes with the cut part).
void TruncateEdit(QLineEdit& edit, int length);

// The number of characters of `text` (UTF-8) as the edit counts them.
int EditLength(const QLineEdit& edit);

}  // namespace quorvel

#pragma once
// Moving secrets between the widgets and SecretString. Qt keeps its own copy inside a line edit;
// what passes through our hands is wiped as soon as it has been copied.
#include <QLineEdit>
#include <QString>

#include "platform/SecureMemory.h"

namespace quorvel {

// Overwrites the characters of a QString that we own, then empties it.
void WipeQString(QString& text);

// The text of an edit (UTF-8) as a secret string; the temporary copies are wiped.
SecretString SecretFromEdit(const QLineEdit& edit);

// A secret as text for a widget; the caller wipes it with WipeQString once it is set.
QString SecretToQString(const SecretString& secret);

// Puts a secret into an edit, wiping the temporary copy.
void SetEditSecret(QLineEdit& edit, const SecretString& secret);

// Overwrites an edit's text with blanks of the same length before clearing it, so the edit's own
// buffer holds no secret afterwards.
void ClearSecretEdit(QLineEdit& edit);

// Cuts the edit's text to `length` characters.
void TruncateEdit(QLineEdit& edit, int length);

// The number of characters in the edit.
int EditLength(const QLineEdit& edit);

}  // namespace quorvel

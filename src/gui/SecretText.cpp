/*
 * Moves secrets between QLineEdit widgets and SecretString and overwrites the temporary QString
 * and QByteArray copies made on the way.
 */
#include "gui/SecretText.h"

#include <QByteArray>

namespace quorvel {

void WipeQString(QString& text) {
  // A copy shared with a widget is detached by fill(): only our own buffer is overwritten.
  text.fill(QChar(u'\0'));
  text.clear();
}

namespace {

void WipeBytes(QByteArray& bytes) {
  if (!bytes.isEmpty()) SecureWipe(bytes.data(), static_cast<std::size_t>(bytes.size()));
  bytes.clear();
}

}  // namespace

// Converts through UTF-8 and wipes both intermediate buffers before returning, so only the
// SecretString keeps the text.
SecretString SecretFromEdit(const QLineEdit& edit) {
  QString text = edit.text();
  QByteArray bytes = text.toUtf8();
  SecretString out(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  WipeBytes(bytes);
  WipeQString(text);
  return out;
}

QString SecretToQString(const SecretString& secret) {
  return QString::fromUtf8(secret.c_str(), static_cast<qsizetype>(secret.size()));
}

void SetEditSecret(QLineEdit& edit, const SecretString& secret) {
  QString text = SecretToQString(secret);
  edit.setText(text);
  WipeQString(text);
}

void ClearSecretEdit(QLineEdit& edit) {
  const qsizetype n = edit.text().size();
  // Overwrites the text with as many spaces as it had characters before clearing; a 10-character
  // entry becomes 10 spaces, then empty.
  if (n > 0) edit.setText(QString(n, QChar(u' ')));
  edit.clear();
}

void TruncateEdit(QLineEdit& edit, int length) {
  // Text at or under the length is left alone; with length 3, "abcdef" keeps "abc", the edit is
  // blanked, refilled with "abc", and the local copy is wiped.
  if (edit.text().size() <= length) return;
  QString kept = edit.text().left(length);
  ClearSecretEdit(edit);
  edit.setText(kept);
  WipeQString(kept);
}

// Counts UTF-16 code units, not bytes.
int EditLength(const QLineEdit& edit) { return static_cast<int>(edit.text().size()); }

}  // namespace quorvel

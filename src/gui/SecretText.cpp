#include "gui/SecretText.h"

#include <QByteArray>
#include <QString>

namespace quorvel {

SecretString EditText(const QLineEdit& edit) {
  QByteArray bytes = edit.text().toUtf8();
  SecretString out(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  SecureWipe(bytes.data(), static_cast<std::size_t>(bytes.size()));
  return out;
}

void SetEditText(QLineEdit& edit, std::string_view text) {
  // setText (unlike clear or typing) resets the undo stack, so the previous text is gone with it.
  edit.setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

void WipeEdit(QLineEdit& edit) { edit.setText(QString()); }

void TruncateEdit(QLineEdit& edit, int length) {
  if (edit.text().size() > length) edit.setText(edit.text().left(length));
}

int EditLength(const QLineEdit& edit) { return static_cast<int>(edit.text().size()); }

}  // namespace quorvel

#pragma once
// Copying secrets to the clipboard the way desktop password managers do: the data is marked for
// clipboard managers as a secret (x-kde-passwordManagerHint = secret, so they keep no history of
// it), and it is cleared after 20 seconds, or when the program ends, if the clipboard still holds
// what we put there.
#include <QString>
#include <cstdint>
#include <memory>

#include "gui/GuiContext.h"

namespace quorvel {

inline constexpr int kClipboardClearMs = 20000;
inline constexpr const char* kPasswordManagerHint = "x-kde-passwordManagerHint";

class SecretClipboard {
 public:
  explicit SecretClipboard(GuiClock& clock);
  ~SecretClipboard();
  SecretClipboard(const SecretClipboard&) = delete;
  SecretClipboard& operator=(const SecretClipboard&) = delete;

  void Copy(const QString& text);
  // Empties the clipboard now.
  void Empty();
  // Whether the clipboard still holds our last copy.
  bool HoldsOurs() const;

 private:
  void ClearIfOurs();

  std::unique_ptr<GuiTimer> timer_;
  std::uint64_t serial_ = 0;
};

// The run's clipboard guard (made on first use, on the context's clock).
SecretClipboard& ClipboardOf(GuiContext& ctx);
void CopySecretToClipboard(GuiContext& ctx, const QString& text);
void EmptyClipboard(GuiContext& ctx);

}  // namespace quorvel

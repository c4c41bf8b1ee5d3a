#pragma once
// The "Additional Passwords (pairs)" dialog: how many auxiliary passwords a secret has (0 to 5).
// Fewer than before asks first, since the dropped ones lose their data.
#include <QDialog>
#include <string_view>

#include "platform/SecureMemory.h"

namespace quorvel {

class CappedSpinBox;

inline constexpr int kAuxPairsAccepted = 1038;
inline constexpr int kAuxPairsCancelled = 2;

inline constexpr int kIdAuxPairsCount = 1043;
inline constexpr int kIdAuxPairsArrows = 1044;
inline constexpr int kIdAuxPairsAccept = 1038;
inline constexpr int kIdAuxPairsCancel = 2;

class AuxPairsFrm : public QDialog {
  Q_OBJECT
 public:
  // `name`: the secret's name for the question; `current`: its number of auxiliary passwords.
  AuxPairsFrm(std::string_view name, int current, QWidget* parent = nullptr);
  ~AuxPairsFrm() override;

  // The number to keep: after "Accept" the one chosen (or `current` when a reduction was not
  // confirmed); otherwise `current`.
  int Pairs() const { return pairs_; }

  void reject() override;

 private:
  void CountChanged(int count);
  void Accept();

  SecretString name_;
  int current_;
  int pairs_;
  CappedSpinBox* count_ = nullptr;
};

// Runs the dialog modally; kAuxPairsAccepted with `pairs` set, or kAuxPairsCancelled.
int RunAuxPairsFrm(QWidget* parent, std::string_view name, int current, int& pairs);

}  // namespace quorvel

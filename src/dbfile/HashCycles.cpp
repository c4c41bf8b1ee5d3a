/*
 * Estimates a hash-cycle count for this machine by timing rounds that do the same work as one
 * password-digest round: SHA-512 of 64 bytes, then PreScram on the process cipher state. Timing
 * stops after about 0.05 s or 4096 rounds. The per-round time is then scaled by powers of two to
 * find the count whose 2^(x−1) rounds come nearest one second. The timed data is only a fixed seed
 * that is fed back each round, and nothing of it is kept.
 */
#include "dbfile/HashCycles.h"

#include <chrono>
#include <cmath>

#include "crypto/PreScram.h"
#include "crypto/Sha512.h"
#include "dbfile/CipherResources.h"
#include "dbfile/DatabaseFormat.h"
#include "dbfile/PasswordDigest.h"

namespace quorvel {

namespace {

constexpr int kMaxSampleRounds = 4096;
constexpr int kClockEvery = 32;
constexpr double kSampleSeconds = 0.05;
constexpr double kTargetSeconds = 1.0;

}  // namespace

int SuggestedHashCycles() {
  using Clock = std::chrono::steady_clock;
  CipherState& cs = ProcessCipherState();
  Digest d;
  Digest t;
  d.bytes.fill(0x5A);
  const auto start = Clock::now();
  double elapsed = 0;
  int rounds = 0;
  while (rounds < kMaxSampleRounds) {
    // The same work as one digest round: SHA-512 of 64 bytes, then the scrambling step.
    t.bytes = d.bytes;
    Sha512(t.bytes.data(), t.bytes.size(), d.bytes.data());
    PreScram(cs, d.bytes, d.bytes);
    ++rounds;
    // The clock is read only every 32 rounds, so reading it adds little to the measured time.
    if (rounds % kClockEvery == 0) {
      elapsed = std::chrono::duration<double>(Clock::now() - start).count();
      if (elapsed >= kSampleSeconds) break;
    }
  }
  elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  // A zero elapsed time would give a per-round time of zero, so a tiny positive value is used
  // instead.
  const double perRound = elapsed > 0 ? elapsed / rounds : 1e-9;

  int best = kMinHashCycles;
  double bestGap = INFINITY;
  for (int x = kMinHashCycles; x <= kMaxHashCycles; ++x) {
    // With 1e-6 s per round, x = 21 gives 2^20 × 1e-6 ≈ 1.05 s (gap 0.05) and x = 20 gives ≈ 0.52
    // s, so 21 wins.
    const double seconds = std::ldexp(perRound, x - 1);
    const double gap = std::fabs(seconds - kTargetSeconds);
    // The strict comparison keeps the smaller count when two gaps are equal.
    if (gap < bestGap) {
      bestGap = gap;
      best = x;
    }
  }
  return best;
}

}  // namespace quorvel

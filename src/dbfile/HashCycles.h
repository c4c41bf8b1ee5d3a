#pragma once
// The hash-cycle count the database options suggest for this machine.
namespace quorvel {

// The x in 1 … 31 whose 2^(x−1) digest rounds take closest to one second here. Measured in a
// few hundredths of a second on the process cipher state.
int SuggestedHashCycles();

}  // namespace quorvel

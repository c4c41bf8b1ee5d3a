#pragma once
// Keeps this process's memory, which holds the master password and decrypted secrets, out of
// reach of other processes of the same user and out of crash files: not dumpable (no core file,
// no ptrace attach without privilege, /proc/PID/mem closed) and a core size limit of 0.
namespace quorvel {

// Called first thing in main; the settings last for the whole run. False when one of them could
// not be made (the run goes on: the secret heap still keeps its pages out of dumps).
bool KeepSecretsOutOfDumps();

}  // namespace quorvel

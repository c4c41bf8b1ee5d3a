#pragma once
// Results that travel between the program's steps, screens and dialogs. Every layer uses these
// names, so "end the program" has one value that nobody has to keep equal by hand.
namespace quorvel {

inline constexpr int kResultOk = 1;         // done; back to the caller
inline constexpr int kResultFailed = 8;     // failed after its message
inline constexpr int kEndProgram = 32;      // the user ends the program (no backup rotation)
inline constexpr int kResultChanged = 1024; // settings changed: the caller writes or saves

// Data folder and database discovery.
inline constexpr int kDiscoveryStop = 0;      // stop the run; the message has been shown
inline constexpr int kDiscoveryOk = 1;        // database and working paths are set
inline constexpr int kDiscoveryNotFound = 2;  // the caller tries its fallback search ("PASSWD" here)

}  // namespace quorvel

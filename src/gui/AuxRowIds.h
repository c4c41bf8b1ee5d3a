#pragma once
// Identifiers of the run-time rows of auxiliary passwords (row k = 0 .. 9, two rows per pair):
// the value edit, its "Generate Word" button and its "Hide" check box count up from 10002, six
// per pair; the label fields count down from 9999.
namespace quorvel {

inline constexpr int AuxValueId(int k) { return 10002 + 3 * k; }
inline constexpr int AuxGenerateId(int k) { return 10003 + 3 * k; }
inline constexpr int AuxHideId(int k) { return 10004 + 3 * k; }
inline constexpr int AuxLabelId(int k) { return 9999 - k; }

}  // namespace quorvel

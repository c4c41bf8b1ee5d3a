#pragma once
// Constants of the database file layout shared by its readers and writers.
#include <cstdint>

namespace quorvel {

inline constexpr const char* kStartMarker = "0s0t0a0r0t0o0f0f0i0l0e0";
inline constexpr const char* kEndMarker = "9e9n9d9o9f9f9i9l9e9";
inline constexpr int kStartMarkerRead = 25;  // text reads take size - 1 characters
inline constexpr int kEndMarkerRead = 21;

// File format numbers.
inline constexpr int kFormatClear = 0;        // old, clear text, password not checked
inline constexpr int kFormatClearDated = 6;   // old, clear text with dates
inline constexpr int kFirstExtendedFormat = 16;
inline constexpr int kFormatTagged = 18;      // extended with field tags from here on
inline constexpr int kFormatCurrent = 19;     // extended with deleted records
inline constexpr int kLastFormat = 19;

// File-format setting → number written.
inline constexpr int kSettingFormat0 = 1;
inline constexpr int kSettingFormat6 = 2;

// Old formats.
inline constexpr int kDefaultSeed = 58417;
inline constexpr int kMaxSeed = 2147483562;
inline constexpr const char* kClearTextMasterPassword = "gardenia";
inline constexpr int kOldPasswordLineRead = 512;  // at most 511 characters
inline constexpr int kOldTextRead = 10000;        // at most 9999 characters
inline constexpr int kOldDateRead = 24;
inline constexpr const char* kPlaceholderDate = "07-07-2010";

// Extended header.
inline constexpr int kHeaderLinesWritten = 27;
inline constexpr int kHeaderLinesMinimum = 25;
inline constexpr int kHeaderLinesNoExtra = 28;
inline constexpr int kCodetypeWritten = 3;
inline constexpr int kCodetypePlain = 2;
inline constexpr int kMinHashCycles = 1;
inline constexpr int kMaxHashCycles = 31;
inline constexpr int kHeaderTimeRead = 27;
inline constexpr int kKeyLineRead = 20;    // 16 digits expected
inline constexpr int kIdeaLineRead = 36;   // 32 digits expected
inline constexpr int kHashLineRead = 132;  // 128 digits expected
inline constexpr int kExtraHeaderLineRead = 15;
inline constexpr int kMinVectorSize = 100;
inline constexpr int kVectorHeadroom = 100;

// Extended records.
inline constexpr int kMaxSystems = 10000;
inline constexpr int kMaxRecordLines = 10000;
inline constexpr int kMinRecordLines = 4;
inline constexpr int kLinesDeleted19 = 10;
inline constexpr int kLinesLive19 = 30;
inline constexpr int kLinesNoList = 13;
inline constexpr int kLinesWithList = 19;
inline constexpr int kRecordTypeLabel = 2;
inline constexpr int kSystemTypeLabel = 1;
inline constexpr int kMaxAuxEntries = 10;  // entry count E; E + 2 entries in the list
inline constexpr int kStringFieldRead = 10000;
inline constexpr int kTagLineRead = 62;   // at most 61 characters
inline constexpr int kDateLineRead = 62;

// Master passwords.
inline constexpr std::size_t kMaxTypedPassword = 254;
inline constexpr std::size_t kMaxDigestPassword = 150;
inline constexpr int kPasswordAttempts = 5;

// Messages used in more than one place.
inline constexpr const char* kMsgReadError = "Error reading passwd file.";
inline constexpr const char* kMsgExtendedReadError = "Error reading extened passwd file.";
inline constexpr const char* kMsgExtendedWriteError = "Error writing extened passwd file.";
inline constexpr const char* kMsgOldReadError = "Error reading ECB passwd file.";
inline constexpr const char* kMsgPreScram = "Bad length returned from PreScram.";

}  // namespace quorvel

#pragma once
// The read-only memory file system compiled into the program: "tutorDB.txt" (the prompt database)
// and "SettingsResetREADME.txt" (the settings-reset instructions with the keywords
// SETTINGSLOCATION and EXECUTABLELOCATION).
//
// Image layout, little-endian: u32 directory offset, u16 entry count, the stored bytes of the
// entries back to back, 16-byte directory entries (u32 data offset, u32 name offset, u16 stored
// size, u16 inflated size, u16 name length, u8 compressed flag, u8 reserved), the NUL-ended names.
#include <cstddef>
#include <span>
#include <string>

namespace quorvel {

inline constexpr int kMemDirOk = 0;
inline constexpr int kMemDirZlibError = 1;   // wrong zlib major version, or inflation failed
inline constexpr int kMemDirNoMemory = -2;
inline constexpr int kMemDirNotFound = -3;   // no entry matches, or the image is malformed
inline constexpr int kMemDirNoImage = -4;

// The zlib version the image is made for; only its first character is compared at run time.
inline constexpr const char* kMemImageZlibVersion = "1.2.11";

// Whether a zlib library of this version can inflate the image (same major version).
bool MemImageZlibCompatible(const char* runtimeVersion);

// The image carried by the program.
std::span<const unsigned char> MemFileSystemImage();

// Loads the first entry whose name is a prefix of `name` (compared over the entry's name length).
// On kMemDirOk `out` holds the inflated file and `length` its size; otherwise `out` is empty.
int LoadMemDir(const char* name, std::string& out, std::size_t& length);
// The same over another image (tests); an empty span reports the missing-image error.
int LoadMemDir(std::span<const unsigned char> image, const char* name, std::string& out, std::size_t& length);

// The bytes of a carried file by name, for callers that only want the text (the reset
// instructions). Empty when it cannot be loaded (the loader has reported why).
std::string GetMemFile(const char* name);

}  // namespace quorvel

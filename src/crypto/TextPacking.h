#pragma once
// Text packing into 6-bit codes, four codes to three bytes. Alphabet codes: NUL 0; space 1;
// "0"–"9" 2–11; "A"–"Z" 12–37; "a"–"z" 38–63; the printable punctuation in ASCII order 64–95;
// TAB 96. Codes from 64 are sent as the pair 0, c − 63; a lone 0 ends the text. Mode 1 (stored
// strings) puts a random filler code before every tenth character; mode 0 (master password) none.
#include <span>
#include <string_view>

#include "platform/SecureMemory.h"

namespace quorvel {

inline constexpr int kPackMaster = 0;
inline constexpr int kPackStored = 1;
inline constexpr int kMaxPackedCodes = 1028;  // codes in one packed buffer, the four end codes included

// Packs text into out (resized to whole 3-byte groups, at least the returned length) and returns
// the packed length n: ⌊6k/8⌋ bytes for k codes in mode 0 (the digest input, kept as files
// expect it), ⌈6k/8⌉ in mode 1 so that the last code is carried whole. 0 means refused: an
// illegal character ("String contains illegal characters!") or a text too long to pack
// ("String is too long to encode!"); `refusal`, when given, tells which (kPackFine otherwise).
// Silent: dbfile's PackTextReported shows the reason. An empty text gives 0 and kPackFine.
enum class PackRefusal { kPackFine, kIllegalCharacter, kTooLong };
int PackText(SecureBytes& out, std::string_view text, int mode, PackRefusal* refusal = nullptr);

// True when every character of `text` has a code, so that a file can hold it. Silent.
bool IsPackableText(std::string_view text);
// The punctuation of the alphabet, for messages that say which characters are allowed.
inline constexpr std::string_view kPackablePunctuation = "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~";

// Unpacks codes from bytes up to the end code or the end of the bytes (give it the whole
// decrypted block: it also reads fields whose stored length cut the last code short).
// Returns the text length, or -1 when the codes do not form text (out is then empty).
int UnpackText(SecretString& out, std::span<const unsigned char> bytes, int mode);

}  // namespace quorvel

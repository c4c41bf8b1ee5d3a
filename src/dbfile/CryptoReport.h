#pragma once
// The messages of the silent crypto primitives, shown where the file layer uses them.
#include <string_view>

#include "crypto/CipherState.h"
#include "crypto/TextPacking.h"
#include "platform/SecureMemory.h"

namespace quorvel {

// Shows what a set-up result means to the user when it needs saying (a modulus that is not
// 2^64); other results pass silently. Returns rc.
int ReportCipherSetup(int rc, const CipherState& cs);

// PackText that names the reason of a refusal ("String contains illegal characters!", "String is
// too long to encode!"). Same result as PackText.
int PackTextReported(SecureBytes& out, std::string_view text, int mode);

}  // namespace quorvel

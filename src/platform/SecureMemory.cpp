/*
 * Wipes n bytes with explicit_bzero, skipping a null pointer or zero length.
 */
#include "platform/SecureMemory.h"

#include <string.h>

namespace quorvel {

void SecureWipe(void* p, std::size_t n) noexcept {
  if (p != nullptr && n != 0) explicit_bzero(p, n);
}

}  // namespace quorvel

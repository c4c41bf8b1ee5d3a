#include "app/ProductInfo.h"

#include <cstdio>

#include "platform/BuildInfo.h"

namespace quorvel {

namespace {

bool CopyCut(char* buffer, std::size_t size, const char* text) {
  if (buffer == nullptr || size == 0) return false;
  // snprintf with "%s" cuts the text to size - 1 characters and always terminates it.
  std::snprintf(buffer, size, "%s", text);
  return true;
}

}  // namespace

bool GetProductAndVersion(char* name, std::size_t nameSize, char* version, std::size_t versionSize,
                          char* copyright, std::size_t copyrightSize) {
  if (!CopyCut(name, nameSize, QUORVEL_PRODUCT_NAME)) {
    std::fputs("Can't obtain ProductName from resources in GetProductAndVersion\n", stderr);
    return false;
  }
  if (!CopyCut(version, versionSize, QUORVEL_VERSION)) {
    std::fputs("Can't obtain ProductVersion from resources in GetProductAndVersion\n", stderr);
    return false;
  }
  if (!CopyCut(copyright, copyrightSize, QUORVEL_COPYRIGHT)) {
    std::fputs("Can't obtain ProductCopyright from resources in GetProductAndVersion\n", stderr);
    return false;
  }
  return true;
}

}  // namespace quorvel

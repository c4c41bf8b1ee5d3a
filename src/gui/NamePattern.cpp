/*
 * Keeps a TRE compiled regex in a heap struct defined only here, so the header needs no TRE
 * include. Compile replaces any earlier pattern, and Matches is false until a compile succeeds.
 */
#include "gui/NamePattern.h"

#include <tre/tre.h>

namespace quorvel {

namespace {
constexpr std::size_t kErrorTextSize = 256;
}

struct NamePattern::Compiled {
  regex_t regex{};
};

NamePattern::~NamePattern() { Release(); }

void NamePattern::Release() {
  // Does nothing when no pattern is held, so Compile and the destructor can both call it.
  if (compiled_ == nullptr) return;
  tre_regfree(&compiled_->regex);
  delete compiled_;
  compiled_ = nullptr;
}

bool NamePattern::Compile(std::string_view pattern, std::string& error) {
  // The old pattern goes first, so a failed compile leaves none and Matches then returns false.
  Release();
  auto* c = new Compiled;
  const int rc = tre_regncomp(&c->regex, pattern.data(), pattern.size(), REG_EXTENDED | REG_ICASE);
  if (rc != REG_OK) {
    char text[kErrorTextSize] = {};
    // The text is read before the struct is deleted and is cut to the buffer's size.
    tre_regerror(rc, &c->regex, text, sizeof text);
    error = text;
    delete c;
    return false;
  }
  compiled_ = c;
  return true;
}

bool NamePattern::Matches(std::string_view name) const {
  if (compiled_ == nullptr) return false;
  // Asks for no match positions (nmatch 0), only whether a match exists.
  return tre_regnexec(&compiled_->regex, name.data(), name.size(), 0, nullptr, 0) == REG_OK;
}

}  // namespace quorvel

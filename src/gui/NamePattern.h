#pragma once
// The main window's name search: a POSIX extended, case-insensitive regular expression (TRE),
// matched anywhere in a secret's name.
#include <string>
#include <string_view>

namespace quorvel {

class NamePattern {
 public:
  NamePattern() = default;
  ~NamePattern();
  NamePattern(const NamePattern&) = delete;
  NamePattern& operator=(const NamePattern&) = delete;

  // False with TRE's error text (at most 255 characters) in `error` when the pattern is invalid.
  bool Compile(std::string_view pattern, std::string& error);
  // Whether the whole of `name` (by its length, so embedded zero bytes do not cut it) holds a match.
  bool Matches(std::string_view name) const;

 private:
  void Release();

  struct Compiled;
  Compiled* compiled_ = nullptr;
};

}  // namespace quorvel

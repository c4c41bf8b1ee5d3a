#pragma once
// Memory that is overwritten with zeros before it is released.
// Every buffer that can hold a secret (passwords, keys, decrypted fields) uses these types; their
// blocks come from the secret heap (SecretHeap.h): locked in RAM where allowed, out of core dumps.
#include <cstddef>
#include <cstring>
#include <new>
#include <string_view>
#include <vector>

#include "platform/SecretHeap.h"

namespace quorvel {

// Overwrites n bytes at p in a way the compiler cannot drop.
void SecureWipe(void* p, std::size_t n) noexcept;

template <class T>
struct WipingAllocator {
  using value_type = T;
  WipingAllocator() noexcept = default;
  template <class U>
  WipingAllocator(const WipingAllocator<U>&) noexcept {}
  T* allocate(std::size_t n) {
    if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_alloc();
    return static_cast<T*>(SecretAllocate(n * sizeof(T)));
  }
  // The heap wipes the block as it takes it back.
  void deallocate(T* p, std::size_t n) noexcept { SecretRelease(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const WipingAllocator<U>&) const noexcept { return true; }
};

using SecureBytes = std::vector<unsigned char, WipingAllocator<unsigned char>>;

// A NUL-terminated narrow string whose bytes are wiped on release, on shrink and on reassignment.
// Unlike std::string it has no small-string buffer, so no copy of the secret escapes the allocator.
class SecretString {
 public:
  // An empty string holds no block: buf_ is either empty (the string "") or the text and its NUL.
  SecretString() = default;
  SecretString(const char* s) : SecretString(std::string_view(s ? s : "")) {}  // NOLINT
  explicit SecretString(std::string_view s) { assign(s); }
  SecretString(const SecretString& o) : buf_(o.buf_) {}
  SecretString(SecretString&& o) noexcept : buf_(std::move(o.buf_)) { o.clear(); }
  SecretString& operator=(const SecretString& o) {
    if (this != &o) assign(o.view());
    return *this;
  }
  SecretString& operator=(SecretString&& o) noexcept {
    if (this != &o) {
      wipe();
      buf_.swap(o.buf_);
      o.clear();
    }
    return *this;
  }
  SecretString& operator=(std::string_view s) {
    assign(s);
    return *this;
  }
  SecretString& operator=(const char* s) {
    assign(s ? std::string_view(s) : std::string_view());
    return *this;
  }
  ~SecretString() { wipe(); }

  void assign(std::string_view s) {
    wipe();
    buf_.clear();
    if (s.empty()) return;
    buf_.reserve(s.size() + 1);
    buf_.insert(buf_.end(), s.begin(), s.end());
    buf_.push_back('\0');
  }
  void append(std::string_view s) {
    // Grow through a fresh buffer so the old one is wiped by the allocator, never left behind.
    std::vector<char, WipingAllocator<char>> next;
    next.reserve(size() + s.size() + 1);
    const std::string_view kept = view();
    next.insert(next.end(), kept.begin(), kept.end());
    next.insert(next.end(), s.begin(), s.end());
    next.push_back('\0');
    wipe();
    buf_.swap(next);
  }
  void clear() noexcept {
    wipe();
    buf_.clear();
  }
  // Cuts the string to n characters; the cut bytes are wiped.
  void truncate(std::size_t n) {
    if (n >= size()) return;
    SecureWipe(buf_.data() + n, buf_.size() - n);
    buf_.resize(n + 1);
    buf_[n] = '\0';
  }

  const char* c_str() const noexcept { return buf_.empty() ? "" : buf_.data(); }
  std::size_t size() const noexcept { return buf_.empty() ? 0 : buf_.size() - 1; }
  bool empty() const noexcept { return size() == 0; }
  std::string_view view() const noexcept { return {c_str(), size()}; }
  char operator[](std::size_t i) const noexcept { return c_str()[i]; }
  bool operator==(const SecretString& o) const noexcept { return view() == o.view(); }
  bool operator==(std::string_view o) const noexcept { return view() == o; }
  bool operator==(const char* o) const noexcept { return view() == std::string_view(o ? o : ""); }

 private:
  void wipe() noexcept { SecureWipe(buf_.data(), buf_.size()); }
  std::vector<char, WipingAllocator<char>> buf_;
};

}  // namespace quorvel

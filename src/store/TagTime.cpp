/*
 * Converts change-date tags between UTC text, broken-down std::tm and seconds since 1970. ParseTag
 * first tries the exact shape FormatTag writes and otherwise falls back to a small sscanf-like
 * scanner. TagSeconds turns a std::tm into seconds with civil-date arithmetic, so no time zone or
 * mktime takes part. TagIsNewer compares those seconds. DisplayTag converts the same seconds to
 * local time for showing, and GetFileTime2 renders a file's modification time in the tag text
 * form.
 */
#include "store/TagTime.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "messages/Messages.h"
#include "platform/CLocaleChars.h"

namespace quorvel {
namespace {

constexpr const char* kWeekdayNames[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                          "Thursday", "Friday", "Saturday"};
constexpr const char* kMonthNames[12] = {"January", "February", "March",     "April",
                                         "May",     "June",     "July",      "August",
                                         "September", "October", "November", "December"};

// Numbers in tags are bounded so that no later arithmetic on them can overflow.
constexpr long long kTagNumberLimit = 100000000;

// The subset of sscanf used for tags: "%d", white space (matches any run, also none) and literal
// characters. Returns how many numbers were converted before the first mismatch.
int ScanNumbers(const char* text, const char* format, int* out, int maxOut) {
  const char* s = text;
  int converted = 0;
  // A space in the format skips any run of white space in the text, including none, so "1-2-2020
  // 3:4:5" still matches the two-space format.
  for (const char* f = format; *f != '\0'; ++f) {
    if (IsCSpace(*f)) {
      while (IsCSpace(*s)) ++s;
      continue;
    }
    if (f[0] == '%' && f[1] == 'd') {
      ++f;
      while (IsCSpace(*s)) ++s;
      bool negative = false;
      if (*s == '+' || *s == '-') {
        negative = (*s == '-');
        ++s;
      }
      // A sign with no digit after it, or a full output array, ends the scan. The sign has already
      // been consumed by then.
      if (!IsCDigit(*s) || converted >= maxOut) return converted;
      long long value = 0;
      while (IsCDigit(*s)) {
        // Digits past the limit are still consumed but no longer added. "12345678901" stops
        // growing at 123456789, and the clamp below turns that into 100000000.
        if (value < kTagNumberLimit) value = value * 10 + (*s - '0');
        ++s;
      }
      if (value > kTagNumberLimit) value = kTagNumberLimit;
      out[converted++] = static_cast<int>(negative ? -value : value);
      continue;
    }
    if (*s != *f) return converted;
    ++s;
  }
  return converted;
}

// The shape every tag this program writes has, "MM-DD-YYYY  HH:MM:SS" and nothing after it,
// read without the general scan (the numbers are the same either way).
bool ScanStandardTag(const char* text, int* n) {
  // A '0' in the shape stands for any digit; every other character must match exactly.
  static constexpr char kShape[] = "00-00-0000  00:00:00";
  for (std::size_t i = 0; i < sizeof kShape - 1; ++i) {
    if (kShape[i] == '0' ? !IsCDigit(text[i]) : text[i] != kShape[i]) return false;
  }
  // Any trailing characters send the text to the general scan instead.
  if (text[sizeof kShape - 1] != '\0') return false;
  auto two = [text](int at) { return (text[at] - '0') * 10 + (text[at + 1] - '0'); };
  n[0] = two(0);
  n[1] = two(3);
  // The year is built from two digit pairs, so "2020" gives 20 * 100 + 20.
  n[2] = two(6) * 100 + two(8);
  n[3] = two(12);
  n[4] = two(15);
  n[5] = two(18);
  return true;
}

// Rounds towards negative infinity, unlike '/'. FloorDiv(-1, 12) gives 0 - 1 = -1.
long long FloorDiv(long long a, long long b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Days from 1970-01-01 to the given proleptic Gregorian date (month 1..12).
long long DaysFromCivil(long long y, long long m, long long d) {
  // Counts years from March, so the leap day falls at the end of the year. For 1970-01-01: y =
  // 1969, era 4, yoe 369, doy 306, doe 135080, and 4 * 146097 + 135080 - 719468 = 0.
  y -= m <= 2;
  const long long era = FloorDiv(y, 400);
  const long long yoe = y - era * 400;
  const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

std::tm BrokenDown(int month, int day, int year, int hour, int minute, int second) {
  std::tm t{};
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_year = year - 1900;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  t.tm_isdst = -1;
  return t;
}

std::string SystemErrorText(int error) {
  char buffer[256];
  // The GNU strerror_r returns its text, possibly a static one instead of the buffer.
  const char* text = strerror_r(error, buffer, sizeof buffer);
  // Caps the text at 255 characters, whichever buffer strerror_r used.
  return std::string(text).substr(0, 255);
}

class FdCloser {
 public:
  explicit FdCloser(int fd) : fd_(fd) {}
  ~FdCloser() {
    if (fd_ >= 0) ::close(fd_);
  }
  FdCloser(const FdCloser&) = delete;
  FdCloser& operator=(const FdCloser&) = delete;

 private:
  int fd_;
};

}  // namespace

std::tm CurrentUtcTag() {
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  gmtime_r(&now, &t);
  return t;
}

bool FormatTag(const std::tm& t, std::string& out) {
  char buffer[64];
  const int n = std::snprintf(buffer, sizeof buffer, "%02d-%02d-%lld  %02d:%02d:%02d", t.tm_mon + 1,
                              t.tm_mday, static_cast<long long>(t.tm_year) + 1900, t.tm_hour,
                              t.tm_min, t.tm_sec);
  // A four-digit year renders in 20 characters. Only a year of five or more digits, or a field out
  // of range, exceeds kTagTextMax.
  if (n <= 0 || static_cast<std::size_t>(n) > kTagTextMax) return false;
  out.assign(buffer, static_cast<std::size_t>(n));
  return true;
}

std::string CurrentTagText() {
  std::string text;
  FormatTag(CurrentUtcTag(), text);
  return text;
}

std::tm ParseTag(const char* text) {
  // Year 1 gives a large negative TagSeconds, so an absent tag loses to any real date.
  if (text == nullptr) return BrokenDown(1, 1, 1, 0, 0, 0);
  int n[6] = {0, 0, 0, 0, 0, 0};
  if (ScanStandardTag(text, n)) return BrokenDown(n[0], n[1], n[2], n[3], n[4], n[5]);
  // Numbers the scan does not reach stay 0. "3-4-2021" therefore reads as midnight on 4 March
  // 2021.
  if (std::strlen(text) < 12) {
    ScanNumbers(text, "%d-%d-%d", n, 3);
  } else {
    ScanNumbers(text, "%d-%d-%d  %d:%d:%d", n, 6);
  }
  return BrokenDown(n[0], n[1], n[2], n[3], n[4], n[5]);
}

std::int64_t TagSeconds(const std::tm& t) {
  long long year = static_cast<long long>(t.tm_year) + 1900;
  long long month = t.tm_mon;
  // Carries a month outside 0..11 into the year: tm_mon 13 becomes February of the next year, and
  // -1 becomes December of the year before.
  year += FloorDiv(month, 12);
  month -= FloorDiv(month, 12) * 12;
  // The day is added as an offset, so day 0 or day 32 rolls into the neighbouring month, as
  // normalisation would.
  const long long days = DaysFromCivil(year, month + 1, 1) + (static_cast<long long>(t.tm_mday) - 1);
  return days * 86400 + static_cast<long long>(t.tm_hour) * 3600 +
         static_cast<long long>(t.tm_min) * 60 + t.tm_sec;
}

bool TagIsNewer(const std::tm& a, const std::tm& b) { return TagSeconds(a) > TagSeconds(b); }

std::string DisplayTag(const char* text) {
  const std::tm utc = ParseTag(text);
  const std::time_t when = static_cast<std::time_t>(TagSeconds(utc));
  std::tm local{};
  // These range checks guard the indexes into the name arrays; on failure the raw tag text is
  // shown instead.
  if (localtime_r(&when, &local) == nullptr || local.tm_wday < 0 || local.tm_wday > 6 ||
      local.tm_mon < 0 || local.tm_mon > 11) {
    return text != nullptr ? std::string(text) : std::string();
  }
  // Twelve-hour clock: 0 is 12 AM (midnight), 12 is 12 PM (noon).
  int hour = local.tm_hour;
  const char* half = hour >= 12 ? "PM" : "AM";
  // Hour 13 shows as 1 PM, and hour 0 as 12 AM.
  if (hour > 12) hour -= 12;
  if (hour == 0) hour = 12;
  char buffer[128];
  std::snprintf(buffer, sizeof buffer, "%s, %s %d, %lld, %d:%02d:%02d %s", kWeekdayNames[local.tm_wday],
                kMonthNames[local.tm_mon], local.tm_mday, static_cast<long long>(local.tm_year) + 1900,
                hour, local.tm_min, local.tm_sec, half);
  return buffer;
}

int GetFileTime2(const char* file, std::string& out) {
  const int fd = ::open(file, O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    ReportMessage("Could not open the %s file.\nThe Windows error number is %x\nWindows says:\n\"%s\"", file,
                  static_cast<unsigned>(error), SystemErrorText(error).c_str());
    return kFileTimeFailed;
  }
  // Closes the descriptor on every return below.
  FdCloser closer(fd);
  struct stat info {};
  if (::fstat(fd, &info) != 0) return kFileTimeFailed;
  std::tm t{};
  const std::time_t written = info.st_mtime;
  // Converts to UTC, so the result compares directly with tags.
  if (gmtime_r(&written, &t) == nullptr) return kFileTimeFailed;
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%02d-%02d-%lld  %02d:%02d:%02d", t.tm_mon + 1, t.tm_mday,
                static_cast<long long>(t.tm_year) + 1900, t.tm_hour, t.tm_min, t.tm_sec);
  out = buffer;
  return kFileTimeOk;
}

}  // namespace quorvel

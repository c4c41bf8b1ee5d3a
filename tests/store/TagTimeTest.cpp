/*
 * Checks tag times: the month-first text "MM-DD-YYYY  HH:MM:SS" written by FormatTag and read by
 * ParseTag into a std::tm. TagIsNewer and TagSeconds compare and count those values, DisplayTag
 * shows a tag in local time, and GetFileTime2 reads a file's last-write time as a tag. ZoneGuard
 * switches the TZ variable for one scope so that results tied to a zone can be pinned.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "store/TagTime.h"
#include "support/MessageRecorder.h"
#include "support/TempDir.h"

namespace quorvel {
namespace {

// Sets TZ for its lifetime and restores the old value, or removes TZ if it was unset. tzset makes
// the C library reread the zone after each change.
class ZoneGuard {
 public:
  explicit ZoneGuard(const char* zone) {
    const char* old = std::getenv("TZ");
    hadOld_ = old != nullptr;
    if (hadOld_) old_ = old;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~ZoneGuard() {
    if (hadOld_) {
      setenv("TZ", old_.c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  bool hadOld_ = false;
  std::string old_;
};

// Turns calendar numbers into std::tm fields, with the year counted from 1900 and the month from
// 0.
std::tm Tm(int year, int month, int day, int hour, int minute, int second) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  return t;
}

TEST(TagTime, WritesMonthFirstWithTwoBlanks) {
  std::string text;
  ASSERT_TRUE(FormatTag(Tm(2021, 3, 7, 4, 5, 6), text));
  EXPECT_EQ(text, "03-07-2021  04:05:06");
  ASSERT_TRUE(FormatTag(Tm(1999, 12, 31, 23, 59, 59), text));
  EXPECT_EQ(text, "12-31-1999  23:59:59");
  // A year too wide for the 23-character tag is refused, never cut.
  EXPECT_FALSE(FormatTag(Tm(2000000000, 1, 1, 0, 0, 0), text));
}

TEST(TagTime, CurrentTagReadsBackAsNow) {
  const std::time_t before = std::time(nullptr);
  const std::string text = CurrentTagText();
  const std::time_t after = std::time(nullptr);
  // 10 date characters, two blanks and 8 time characters.
  EXPECT_EQ(text.size(), 20u);
  const std::int64_t seconds = TagSeconds(ParseTag(text.c_str()));
  // TagSeconds gives 0 for 01-01-1970, so the current tag must be written in the zone it counts
  // in.
  EXPECT_GE(seconds, before);
  EXPECT_LE(seconds, after);
}

TEST(TagTime, ParsesBothForms) {
  struct Case {
    const char* text;
    int mon, mday, year, hour, min, sec;
  };
  // Expected fields in std::tm terms, so month 3 is 2 and 2021 is 121. Unreadable input gives
  // month 0, day 0 and year 0, which becomes -1, 0 and -1900.
  const Case cases[] = {
      {"03-07-2021  04:05:06", 2, 7, 121, 4, 5, 6},
      {"3-7-2021 4:5:6", 2, 7, 121, 4, 5, 6},      // 14 characters: the long form, blanks optional
      {"03-07-2021", 2, 7, 121, 0, 0, 0},          // short form: date only
      {"12-31-1999 ", 11, 31, 99, 0, 0, 0},        // 11 characters is still the short form
      {"03-07-2021  04", 2, 7, 121, 4, 0, 0},      // missing parts are 0
      {"00-00-0000  99:99:99", -1, 0, -1900, 99, 99, 99},  // the written shape, out of range
      {"03-07-2021  04:05:06x", 2, 7, 121, 4, 5, 6},  // text after it is ignored
      {"03-07-2021  04:05:0", 2, 7, 121, 4, 5, 0},
      {"garbage text here", -1, 0, -1900, 0, 0, 0},  // unreadable: month 0, day 0, year 0
      {"", -1, 0, -1900, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const std::tm t = ParseTag(c.text);
    EXPECT_EQ(t.tm_mon, c.mon) << c.text;
    EXPECT_EQ(t.tm_mday, c.mday) << c.text;
    EXPECT_EQ(t.tm_year, c.year) << c.text;
    EXPECT_EQ(t.tm_hour, c.hour) << c.text;
    EXPECT_EQ(t.tm_min, c.min) << c.text;
    EXPECT_EQ(t.tm_sec, c.sec) << c.text;
    // The daylight flag is always left for the library to decide.
    EXPECT_EQ(t.tm_isdst, -1) << c.text;
  }
  // No text at all reads as 01-01-0001, which is newer than an unreadable tag.
  const std::tm absent = ParseTag(nullptr);
  EXPECT_EQ(absent.tm_mon, 0);
  EXPECT_EQ(absent.tm_mday, 1);
  EXPECT_EQ(absent.tm_year, 1 - 1900);
}

TEST(TagTime, HugeNumbersStayBounded) {
  // Fields far beyond int range must be read without breaking the later calls.
  const std::tm t = ParseTag("99999999999999999999-99999999999-9999999999999  99999999:9:9");
  std::string text;
  EXPECT_FALSE(FormatTag(t, text));
  // Comparison must still work without overflow.
  EXPECT_TRUE(TagIsNewer(t, ParseTag("01-01-2020  00:00:00")));
}

TEST(TagTime, ComparesByTimeNotByText) {
  EXPECT_TRUE(TagIsNewer(ParseTag("01-01-2021  00:00:00"), ParseTag("12-31-2020  23:59:59")));
  EXPECT_FALSE(TagIsNewer(ParseTag("12-31-2020  23:59:59"), ParseTag("01-01-2021  00:00:00")));
  EXPECT_FALSE(TagIsNewer(ParseTag("05-05-2020  05:05:05"), ParseTag("5-5-2020 5:5:5")));  // equal
  // Unreadable is older than any real date, and older than an absent tag (01-01-0001).
  EXPECT_TRUE(TagIsNewer(ParseTag("01-01-1970  00:00:00"), ParseTag("junk")));
  EXPECT_TRUE(TagIsNewer(ParseTag(nullptr), ParseTag("junk")));
  // Counted from 01-01-1970 00:00:00.
  EXPECT_EQ(TagSeconds(ParseTag("01-01-1970  00:00:00")), 0);
  // Trace: 2000 lies 30 years and 7 leap days after 1970, which is 10957 days. January's 31 days
  // and February 2000's 29 days add 60, giving 11017 days, times 86400 is 951868800, plus 1
  // second.
  EXPECT_EQ(TagSeconds(ParseTag("03-01-2000  00:00:01")), 951868801);
  // Out-of-range fields carry over: month 13 of 2020 is January 2021.
  EXPECT_EQ(TagSeconds(ParseTag("13-01-2020  00:00:00")), TagSeconds(ParseTag("01-01-2021  00:00:00")));
}

TEST(TagTime, DisplaysInLocalTimeWithTwelveHourClock) {
  struct Case {
    const char* zone;
    const char* tag;
    const char* shown;
  };
  // Midnight shows as 12 AM and noon as 12 PM. EST5 is five hours west with no daylight rule, so
  // 03:00 on January 1 is shown as 22:00 on the day before.
  const Case cases[] = {
      {"UTC", "03-07-2021  04:05:06", "Sunday, March 7, 2021, 4:05:06 AM"},
      {"UTC", "03-07-2021  00:00:09", "Sunday, March 7, 2021, 12:00:09 AM"},
      {"UTC", "03-07-2021  12:30:00", "Sunday, March 7, 2021, 12:30:00 PM"},
      {"UTC", "03-07-2021  13:00:00", "Sunday, March 7, 2021, 1:00:00 PM"},
      {"UTC", "12-31-1999  23:59:59", "Friday, December 31, 1999, 11:59:59 PM"},
      {"UTC", "02-29-2000", "Tuesday, February 29, 2000, 12:00:00 AM"},
      {"EST5", "01-01-2021  03:00:00", "Thursday, December 31, 2020, 10:00:00 PM"},
  };
  for (const Case& c : cases) {
    ZoneGuard zone(c.zone);
    EXPECT_EQ(DisplayTag(c.tag), c.shown) << c.zone << " " << c.tag;
  }
}

TEST(TagTime, FileTimeIsUtcLastWrite) {
  ZoneGuard zone("EST5");  // must not matter
  test::TempDir dir;
  const auto file = dir.path() / "PASSWD";
  test::WriteFileBytes(file, "x");
  struct timespec times[2] = {{0, 0}, {0, 0}};
  times[0].tv_sec = times[1].tv_sec = 1615089906;  // 03-07-2021 04:05:06 UTC
  // Sets both the access and the modification time to the same second.
  ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
  std::string out;
  EXPECT_EQ(GetFileTime2(file.c_str(), out), kFileTimeOk);
  // Read back in UTC, although the zone guard set EST5.
  EXPECT_EQ(out, "03-07-2021  04:05:06");
}

TEST(TagTime, FileTimeOfMissingFileReportsAndFails) {
  test::MessageRecorder recorder;
  test::TempDir dir;
  const std::string missing = (dir.path() / "nothere").string();
  std::string out = "unchanged";
  EXPECT_EQ(GetFileTime2(missing.c_str(), out), kFileTimeFailed);
  // On failure the output string keeps its old value.
  EXPECT_EQ(out, "unchanged");
  ASSERT_EQ(recorder.messages().size(), 1u);
  // rfind at position 0 tests that the message starts with the expected open-failure text naming
  // the path.
  EXPECT_EQ(recorder.messages()[0].text.rfind("Could not open the " + missing + " file.\nThe Windows error number is 2\n"
                                              "Windows says:\n\"", 0), 0u)
      << recorder.Transcript();
}

}  // namespace
}  // namespace quorvel

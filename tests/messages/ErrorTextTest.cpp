// Error texts, the string table with the file-dialog errors, and how routed messages are recorded.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "messages/ErrorText.h"
#include "messages/Messages.h"
#include "messages/StringTable.h"
#include "platform/EventLog.h"
#include "platform/SecureMemory.h"
#include "support/MessageRecorder.h"

namespace quorvel {
namespace {

using test::MessageRecorder;

// GetErrorText writes the text for the given code followed by the code in hex in parentheses; the
// buffer is first filled with 'x' so that a missing terminator would show up in the compared
// string.
TEST(GetErrorText, FitsTheBufferAndShowsTheGivenCode) {
  char buf[64];
  std::memset(buf, 'x', sizeof buf);
  // errno holds a different code here, so the expected text can only come from the explicit
  // argument.
  errno = EACCES;  // a different current error must not leak into the text
  GetErrorText(buf, sizeof buf, ENOENT);
  EXPECT_EQ(std::string(buf), std::string(std::strerror(ENOENT)) + " (0x2)");

  // In a 20-byte buffer the message is cut and the " (0x2)" suffix is kept whole; the test expects
  // exactly the first four characters of the message.
  char small[20];
  GetErrorText(small, sizeof small, ENOENT);
  EXPECT_EQ(std::string(small), std::string(std::strerror(ENOENT)).substr(0, 4) + " (0x2)");

  // At 15 bytes nothing is kept and the buffer becomes empty; with size 0 the buffer is not
  // written at all, so "abc" survives.
  char tiny[15] = "untouched";
  GetErrorText(tiny, sizeof tiny, ENOENT);
  EXPECT_STREQ(tiny, "");
  char none[4] = "abc";
  GetErrorText(none, 0, ENOENT);
  EXPECT_STREQ(none, "abc");
}

// The operation text, ": " and the text for the current errno are routed as one message.
TEST(ReportLastError, NamesTheOperationAndErrno) {
  MessageRecorder rec;
  errno = ENOSPC;
  ReportLastError("GetTempPath for remote sync failed!");
  ASSERT_EQ(rec.messages().size(), 1u);
  EXPECT_EQ(rec.messages()[0].text, std::string("GetTempPath for remote sync failed!: ") + std::strerror(ENOSPC));
}

TEST(StringTable, LoadsEntriesAndReportsDialogErrors) {
  // An id missing from the table loads as an empty string.
  EXPECT_EQ(LoadStringFromResource(175), "Invalide filename passed to FileOpen or FileSave");
  EXPECT_EQ(LoadStringFromResource(9999), "");

  MessageRecorder rec;
  // Code 0 and an unknown code both return 0 and show nothing.
  EXPECT_EQ(ReportCommonDialogError(0), 0);       // the user cancelled
  EXPECT_EQ(ReportCommonDialogError(0x7777), 0);  // unknown code
  EXPECT_TRUE(rec.messages().empty());

  // A known code shows its table entry with style 48 and caption "quorvel Error", returns kIdOk,
  // and leaves no caption set afterwards.
  EXPECT_EQ(ReportCommonDialogError(0x3003), kIdOk);
  ASSERT_EQ(rec.messages().size(), 1u);
  EXPECT_EQ(rec.messages()[0].text, "Buffer passed to Common Dialog too small to accomodate string");
  EXPECT_EQ(rec.messages()[0].style, 48u);
  EXPECT_EQ(rec.messages()[0].caption, "quorvel Error");
  EXPECT_EQ(MessageCaption(), nullptr);

  // Id 4242 cannot be loaded, so the failure message is shown and 0 is returned.
  EXPECT_EQ(ReportResourceString(0x10, 1, 4242, 0), 0);
  EXPECT_EQ(rec.messages().back().text, "Cannot load string resource!");
}

// The cases tie the low hex digit of the style to the type: 0 to 3 information, 4 warning, 5 to 8
// error, 9 audit success, F audit failure. 0x10 alone gives category 1, and 0x1000 gives both
// category 1 and id 1.
TEST(EventRecords, TypeCategoryAndIdentifierFromStyle) {
  struct Case {
    std::uint32_t style;
    EventType type;
    unsigned category;
    std::uint32_t id;
  } cases[] = {
      {0x01000000, EventType::Information, 0, 0}, {0x01000003, EventType::Information, 0, 0},
      {0x01000004, EventType::Warning, 0, 0},     {0x01000005, EventType::Error, 0, 0},
      {0x01000008, EventType::Error, 0, 0},       {0x01000009, EventType::AuditSuccess, 0, 0},
      {0x0100000F, EventType::AuditFailure, 0, 0}, {0x01000010, EventType::Information, 1, 0},
      {0x01001000, EventType::Information, 1, 1}, {0xFFFFFFFF, EventType::AuditFailure, 1, 1},
  };
  for (const Case& c : cases) {
    EventRecord r = DescribeEvent("text", c.style);
    EXPECT_EQ(r.type, c.type) << std::hex << c.style;
    EXPECT_EQ(r.category, c.category) << std::hex << c.style;
    EXPECT_EQ(r.id, c.id) << std::hex << c.style;
  }
  // The text is "event 0x<id> type <type> category <n>", and ": " plus the message follows only
  // when the message is not empty.
  EXPECT_EQ(DescribeEvent("Disk full", 0x01001015).text, "event 0x1 type error category 1: Disk full");
  EXPECT_EQ(DescribeEvent("", 0x01000000).text, "event 0x0 type information category 0");
}

}  // namespace
}  // namespace quorvel

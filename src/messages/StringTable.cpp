/*
 * Holds the program's fixed texts in a table keyed by number and shows them as message boxes.
 * FindString looks an id up by linear search. LoadStringFromResource returns a text as a string.
 * ReportResourceString rings the bell, fills the entry with one integer through FormatWithValue,
 * and shows it under the "quorvel Error" caption via ReportMessage. ReportCommonDialogError maps a
 * file-dialog error code to an entry id through a second table.
 */
#include <cstdio>
#include <cstring>
#include <new>

#include "messages/Messages.h"
#include "messages/StringTable.h"
#include "platform/Console.h"

namespace quorvel {

namespace {

// Ids are not contiguous, so lookups search the table instead of indexing it.
struct StringEntry {
  int id;
  const char* text;
};

// The program's fixed texts by number. Entries 50 to 71 and 169 to 177 explain file-dialog errors.
constexpr StringEntry kStringTable[] = {
    {50, "Common dialog function failed to find a specified resource."},
    {51, "Common dialog function failed during initialization... probably low on memory."},
    {52, "Common dialog function failed to lock a specified resource."},
    {53, "Common dialog function failed to load a specified resource."},
    {54, "Common dialog function failed to load a specified string."},
    {55, "Common dialog function unable to allocate memory for internal data structures."},
    {56, "Common dialog function was unable to lock the memory associated with a handle."},
    {57, "The application failed to provide an instance handle to a common dialog function."},
    {58, "The application failed to provide a pointer to a hook function to a common dialog function."},
    {59, "The application failed to provide a template to a common dialog function."},
    {60, "The lStructSize member of a common dialog function data structure is invalid."},
    {61, "PrintDlg common dialog function failed to create an information context."},
    {62, "PrintDlg common dialog function detected that the printers specified in the DEVMODE and DEVNAMES data "
         "structures do no match. "},
    {63, "The printer device driver failed to initialize a DEVMODE data stucture for the PrintDlg common dialog "
         "function."},
    {64, "PrintDlg common dialog function failed during initialization."},
    {65, "PrintDlg common dialog function failed to load the specified printer's device driver."},
    {66, "The PrintDlg common dialog function detected that the default printer does not exist."},
    {67, "The PrintDlg common dialog function found no printer device drivers."},
    {68, "The PrintDlg common dialog function failed to parse the strings in the [devices] section of the WIN.INI "
         "file."},
    {69, "PrintDlg common dialog function detected that either the hDevMode or hDevNames fields in the PRINTDLG "
         "data structure were non-zero."},
    {70, "Common dialog function failed to load the required resources."},
    {71, "Common dialog function detected that no fonts exist."},
    {169, "Creation of Common Dialog failed on call to DialogBox()"},
    {170, "Couldn't show Dialog - Find Resource Failure"},
    {171, "Windows Common Dialog error - Default Different"},
    {172, "Printer not found"},
    {173, "Windows Common Dialog error - Maximum is less than Minimum"},
    {174, "Buffer passed to Common Dialog too small to accomodate string"},
    {175, "Invalide filename passed to FileOpen or FileSave"},
    {176, "Failure subclassing during initialization of CD"},
    {177, "Common Dialog call error - The buffer length specified was zero"},
};

struct DialogErrorEntry {
  std::uint32_t code;
  int id;
};

// Each code maps to one entry id, and each of the 31 text entries is reached by exactly one code;
// unlisted codes report nothing.
constexpr DialogErrorEntry kDialogErrors[] = {
    {0xFFFF, 169}, {1, 60},       {2, 51},       {3, 59},       {4, 57},       {5, 54},       {6, 50},
    {7, 53},       {8, 52},       {9, 55},       {10, 56},      {11, 58},      {12, 170},     {0x1001, 70},
    {0x1002, 68},  {0x1003, 69},  {0x1004, 65},  {0x1005, 63},  {0x1006, 64},  {0x1007, 67},  {0x1008, 66},
    {0x1009, 62},  {0x100A, 61},  {0x100B, 172}, {0x100C, 171}, {0x2001, 71},  {0x2002, 173}, {0x3001, 176},
    {0x3002, 175}, {0x3003, 174}, {0x4001, 177},
};

constexpr std::size_t kLoadBufferChars = 3000 - 1;
constexpr std::size_t kResourceMessageChars = 250;
constexpr const char* kResourceCaption = "quorvel Error";

const char* FindString(int id) {
  for (const StringEntry& e : kStringTable)
    if (e.id == id) return e.text;
  // Unknown ids give nullptr, which each caller turns into an empty result or its own error box.
  return nullptr;
}

// The entry is the format and `value` its one integer: every integer conversion shows the value,
// "%%" is a percent sign, anything else after "%" stands as it is.
std::string FormatWithValue(std::string_view text, int value) {
  std::string out;
  // Example: "Error %d%%" with 5 gives "Error 5%". "%s" stays as its two characters and reads
  // nothing, and a "%" as the last character is kept.
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c != '%' || i + 1 == text.size()) {
      out.push_back(c);
      continue;
    }
    char conv = text[++i];
    if (std::strchr("diuxXoc", conv) != nullptr) {
      char conversion[3] = {'%', conv, '\0'};
      char tmp[32];
      // Every integer conversion, "%c" included, formats the same value; 32 bytes hold any int in
      // these forms.
      std::snprintf(tmp, sizeof tmp, conversion, value);
      out += tmp;
    } else if (conv == '%') {
      out.push_back('%');
    } else {
      out.push_back('%');
      out.push_back(conv);
    }
  }
  return out;
}

int ShowResourceText(const char* text, std::uint32_t style) {
  SetMessageCaption(kResourceCaption);
  // The text goes in through "%s" rather than as the format, so a "%" inside it prints as is,
  // capped at kMessageStringCap. The "%&" ending makes style the first argument.
  int result = ReportMessage("%s%&", style, text);
  SetMessageCaption(nullptr);
  return result;
}

}  // namespace

std::string LoadStringFromResource(int id) {
  const char* text = FindString(id);
  if (text == nullptr) return {};
  try {
    // Texts longer than kLoadBufferChars (2999) come back cut, and an unknown id comes back empty.
    return std::string(text, strnlen(text, kLoadBufferChars));
  } catch (const std::bad_alloc&) {
    ReportMessage("calloc failed in LoadStringFromResource\nString ID = %i", id);
    return {};
  }
}

int ReportResourceString(std::uint32_t style, int severity, int id, int value) {
  // One terminal bell stands for the three system sounds.
  (void)severity;
  // The bell rings before the lookup, so it sounds even when the id is unknown.
  RingBell();
  const char* text = FindString(id);
  if (text == nullptr) {
    // An unknown id shows this error box and returns 0 instead of a message-box result.
    ShowResourceText("Cannot load string resource!", kMbIconError | kMbSystemModal);
    return 0;
  }
  // The entry is cut to 250 characters before it is formatted.
  std::string entry(text, strnlen(text, kResourceMessageChars));
  return ShowResourceText(FormatWithValue(entry, value).c_str(), style);
}

int ReportCommonDialogError(std::uint32_t code) {
  for (const DialogErrorEntry& e : kDialogErrors)
    if (e.code == code) return ReportResourceString(kMbIconExclamation, 0, e.id, 0);
  return 0;
}

}  // namespace quorvel

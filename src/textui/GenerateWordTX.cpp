// The text-mode random word screen: the field's generator options, changed line by line, then
// stored in the field's auxiliary entry and used for a new word.
#include <string>

#include "generator/GeneratorOptions.h"
#include "generator/RandomWord.h"
#include "messages/Messages.h"
#include "store/AuxPasswords.h"
#include "store/TagTime.h"
#include "textui/TextMenus.h"
#include "textui/TextUiCommon.h"
#include "tutor/PromptPositions.h"
#include "tutor/Tutor.h"

namespace quorvel {

namespace {

enum GenLine { kGenerateNow = 0, kLower = 1, kUpper, kNumbers, kAll, kCustom, kFirstLower, kOneOfEach, kLength };

void ShowOptions(TextUiContext& ctx, const GeneratorOptions& o) {
  PrintTX(ctx, "  The following are the present random word geration options for this word:");
  PrintFTX(ctx, "1)  The \"lower case letters\" option is %s", SetText(o.lower));
  PrintFTX(ctx, "2)  The \"upper case letters\" option is %s", SetText(o.upper));
  PrintFTX(ctx, "3)  The \"numbers\" option is %s", SetText(o.numbers));
  PrintFTX(ctx, "4)  The \"all printable characters\" option is %s", SetText(o.all));
  PrintFTX(ctx, "5)  The \"custom set of characters\" option is %s", "Not Available");
  PrintFTX(ctx, "6)  The \"force first character to lower case\" option is %s", SetText(o.firstLower));
  PrintFTX(ctx, "7)  The \"force one of each character type\" option is %s", SetText(o.oneOfEach));
  PrintFTX(ctx, "8)  The word length is set to %i", o.length);
}

// The entry that keeps the field's settings, made when the secret has no list or too few
// entries yet; nullptr for a record or index that cannot have one. `fresh` tells whether the
// list was just made (the screen then starts from the dialog's defaults).
AuxEntry* FieldEntry(SecretTable& table, std::int32_t r, int entryIndex, bool& fresh) {
  fresh = false;
  if (r < 1 || r > table.count || entryIndex < 0 || entryIndex > kMaxAuxEntryCount + 1) return nullptr;
  if (table.ExData[r] == nullptr) {
    table.ExData[r] = NewAuxList(CurrentUtcTag());
    fresh = true;
  }
  AuxList& list = *table.ExData[r];
  if (static_cast<int>(list.entries.size()) <= entryIndex) {
    int n = entryIndex - 1;
    if (n % 2 != 0) ++n;
    ResizeAuxPasswords(list, n);
  }
  if (static_cast<int>(list.entries.size()) <= entryIndex) return nullptr;
  return &list.entries[static_cast<std::size_t>(entryIndex)];
}

int AskFlagAnswer(TextUiContext& ctx, int position, bool current, bool& on) {
  int value = 0;
  if (!AskNumberTX(ctx, position, {{"STATE", SetText(current)}}, value)) return 0;
  on = (value == 1);
  return 1;
}

}  // namespace

int GenerateWordTX(TextUiContext& ctx, std::int32_t r, int entryIndex, SecretString& result) {
  result.clear();
  bool fresh = false;
  AuxEntry* entry = FieldEntry(ctx.table, r, entryIndex, fresh);
  if (entry == nullptr) return 0;
  GeneratorOptions o = fresh ? GeneratorOptions{} : LoadGeneratorOptions(*entry);
  // "All printable" (or a custom set) stands in for the three classes, so they show as off.
  if (o.all || o.custom) o.lower = o.upper = o.numbers = false;
  if (o.all) o.custom = false;

  for (;;) {
    ShowOptions(ctx, o);
    int line = kGenerateNow;
    if (!AskNumberTX(ctx, kPromptGeneratorOption, {}, line)) return 0;
    if (line == kGenerateNow) break;
    bool on = false;
    switch (line) {
      case kLower:
        if (AskFlagAnswer(ctx, kPromptSetLowerCase, o.lower, on)) SetGeneratorOption(o, GeneratorOption::Lower, on);
        break;
      case kUpper:
        if (AskFlagAnswer(ctx, kPromptSetUpperCase, o.upper, on)) SetGeneratorOption(o, GeneratorOption::Upper, on);
        break;
      case kNumbers:
        if (AskFlagAnswer(ctx, kPromptSetNumbers, o.numbers, on)) SetGeneratorOption(o, GeneratorOption::Numbers, on);
        break;
      case kAll:
        if (AskFlagAnswer(ctx, kPromptSetAllChars, o.all, on)) SetGeneratorOption(o, GeneratorOption::All, on);
        break;
      case kCustom:
        SetGeneratorOption(o, GeneratorOption::Custom, true);
        break;
      case kFirstLower:
        if (AskFlagAnswer(ctx, kPromptSetFirstChar, o.firstLower, on)) {
          SetGeneratorOption(o, GeneratorOption::FirstLower, on);
        }
        break;
      case kOneOfEach:
        if (AskFlagAnswer(ctx, kPromptSetEachChar, o.oneOfEach, on)) {
          SetGeneratorOption(o, GeneratorOption::OneOfEach, on);
        }
        break;
      case kLength: {
        const std::string state = std::to_string(o.length);
        int length = o.length;
        if (AskNumberTX(ctx, kPromptSetWordLength, {{"STATE", state}}, length)) SetWordLength(o, length);
        break;
      }
      default:
        break;
    }
  }

  StoreGeneratorOptions(o, *entry);
  if (CheckLength(o.length, o.lower, o.upper, o.numbers, o.all, o.oneOfEach, true) != kLengthValid) return 0;
  GenerateWordFor(result, o, ctx.Generator(), ctx.cipher);
  return 0;
}

}  // namespace quorvel

// The database options: hash cycles (with the suggestion for this machine), the automatic flags
// and the memory reserved for growth.
#include <string>

#include "messages/Messages.h"
#include "textui/TextMenus.h"
#include "textui/TextUiCommon.h"
#include "tutor/PromptPositions.h"
#include "tutor/Tutor.h"

namespace quorvel {

namespace {

// These caps go to AskCappedNumberTX together with the keywords MAXHASHCALLS and MAXVECTORLENGTH,
// and the capped prompts substitute them.
constexpr int kMaxHashCycles = 31;
constexpr int kMaxVectorLength = 10000;

enum DbAnswer { kCycles = 1, kAutoCycles = 2, kReserve = 3, kAutoReserve = 4, kReturn = 5 };

void ShowOptions(TextUiContext& ctx) {
  const DatabaseOptions& o = ctx.dbOptions;
  // Without the hook, the suggestion shown is the current cycle count.
  const int suggested = ctx.hooks.suggestedHashCycles ? ctx.hooks.suggestedHashCycles() : o.hashCycles;
  PrintFTX(ctx, "  The number of cycles for the hash algorithm = %i", static_cast<int>(o.hashCycles));
  PrintFTX(ctx, "  The suggested number of cycles for the hash algorithm = %i", suggested);
  PrintFTX(ctx, "  The number of cycles \"Automatic\" option flag is \"%s\"", SetText(o.autoHashCycles));
  PrintFTX(ctx, "  The amount of memory reserved for database growth = %i", static_cast<int>(o.vectorSize));
  PrintFTX(ctx, "  The reserved memory \"Automatic\" option flag is \"%s\"", SetText(o.autoReserve));
}

}  // namespace

int DatabaseOptionsTX(TextUiContext& ctx) {
  DatabaseOptions& o = ctx.dbOptions;
  for (;;) {
    ShowOptions(ctx);
    int answer = 0;
    // Running out of input leaves the way kReturn does, with kResultChanged, even if nothing was
    // changed.
    if (!AskNumberTX(ctx, kPromptDatabaseOptions, {}, answer)) return kResultChanged;
    int value = 0;
    switch (answer) {
      case kCycles:
        // A refused or missing number leaves the cycle count unchanged.
        if (!AskCappedNumberTX(ctx, kPromptSetHashCycles, "MAXHASHCALLS", kMaxHashCycles,
                               "Too many cycles specified for hash (see help)...\nThe maximum allowed is %i.", value)) {
          break;
        }
        // Values below 1 are ignored, so the cycle count can never drop to 0 here.
        if (value >= 1) o.hashCycles = value;
        break;
      case kAutoCycles:
        // Only an answer of 1 turns the automatic flag on; any other number turns it off.
        if (AskNumberTX(ctx, kPromptSetHashAuto, {}, value)) o.autoHashCycles = (value == 1);
        break;
      case kReserve:
        if (!AskCappedNumberTX(ctx, kPromptSetReserve, "MAXVECTORLENGTH", kMaxVectorLength,
                               "The maximum vector length specified is too large (see help)...\nThe maximum allowed "
                               "is %i.",
                               value)) {
          break;
        }
        // Unlike the cycles, 0 is an accepted reserve; only negative values are ignored.
        if (value >= 0) o.vectorSize = value;
        break;
      case kAutoReserve:
        if (AskNumberTX(ctx, kPromptSetReserveAuto, {}, value)) o.autoReserve = (value == 1);
        break;
      case kReturn:
        return kResultChanged;
      // Unknown answers show the options again.
      default:
        break;
    }
  }
}

}  // namespace quorvel

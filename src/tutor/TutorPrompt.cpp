// Asking one prompt: substitution, display, reading, logging and validation of the answer.
#include <cstdlib>
#include <cstring>

#include "messages/Messages.h"
#include "platform/StopSignals.h"
#include "tutor/FieldTypes.h"
#include "tutor/PromptStore.h"
#include "tutor/Tutor.h"

namespace quorvel {

namespace {

// Rejected shares 0 with kReadOk, which tutProcessInput never passes on, so the attempt results
// and the negative read codes cannot be confused.
constexpr int kAttemptAccepted = 1;
constexpr int kAttemptRejected = 0;

// An empty default is not shown in the prompt, but it still stands in for an empty answer.
bool HasShownDefault(const ParsedPrompt& p) { return p.hasDefault && !p.defaultValue.empty(); }

void LogAnswer(TutorState& st, const ParsedPrompt& prompt, const SecretString& segment) {
  // Hidden entries (master passwords) and secret values are never written to a log.
  const bool masked = st.secretAnswer || !tutEchoState(st);
  // With an empty answer the default is logged, so that a replayed log gives the value actually
  // used.
  const SecretString& shown = segment.empty() && prompt.hasDefault ? prompt.defaultValue : segment;
  if (std::FILE* log = st.inputLog.get()) {
    // Written the way a script says it, so that the log can be run again as one.
    if (!masked) {
      // Each ";" is written as "\;", which TakeSegment turns back into a ";" within the answer:
      // "a;b" is logged as "a\;b".
      for (char c : shown.view()) {
        if (c == ';') std::fputc('\\', log);
        std::fputc(c, log);
      }
      std::fputc('\n', log);
    } else {
      std::fputs("******\n", log);
    }
    std::fflush(log);
  }
  // Verbosity 1 logs the answer and the identifier; verbosity 2 first adds the identifier and the
  // prompt text.
  if (std::FILE* dbg = st.debugLog.get(); dbg != nullptr && st.verbosity >= 1) {
    if (st.verbosity >= 2) {
      // A secret value's prompt may show the current value (STATE): only its identifier is logged.
      if (st.secretAnswer) std::fprintf(dbg, "\n %s ::", prompt.identifier.c_str());
      else std::fprintf(dbg, "\n %s %s::", prompt.identifier.c_str(), prompt.text.c_str());
    }
    if (!masked) std::fprintf(dbg, "%s\t\t\t\t\033[1;35m%s\033[0m\n", shown.c_str(), prompt.identifier.c_str());
    else std::fprintf(dbg, "******\t\t\t\t\033[1;35m%s\033[0m\n", prompt.identifier.c_str());
    std::fflush(dbg);
  }
}

// Count, type and range checks of the parsed fields; reports the first problem found.
bool ValidateFields(TutorState& st, const PromptTypeSpec& spec, int mode) {
  int n = st.fields.Count();
  const char* plural = FieldTypePluralName(spec.type);
  // "V 3" allows 0 to 3 fields; without V exactly 3 are needed.
  if (spec.variableCount) {
    if (n > spec.count) {
      ReportMessage("Input error...Too many fields of data input.\n Enter %i or fewer %s.", spec.count, plural);
      return false;
    }
  } else if (n != spec.count) {
    ReportMessage("Input error...\n Enter exactly %i %s.", spec.count, plural);
    return false;
  }
  if (spec.type != kFieldAny) {
    for (int i = 0; i < n; ++i) {
      if (st.fields.types[i] != spec.type) {
        ReportMessage("Input error...Field number %i of the data that was input is of type %s.\n You must enter %s here.",
                      i + 1, FieldTypeName(st.fields.types[i]), plural);
        return false;
      }
    }
  }
  // Ranges are checked only for INT prompts whose type line had at least four tokens ("F 1 INT 1
  // TO 5" has six), and never for list input.
  if (spec.type == kFieldInt && spec.tokens >= 4 && mode != kModeListScan && n >= 1) {
    for (int i = 0; i < n; ++i) {
      int value = ReadDecimal(st.fields.texts[i].view());
      if (value < spec.minimum || value > spec.maximum) {
        // The bounds 1 and 2 read "of either 1 or 2", while 1 and 5 read "from 1 to 5". The
        // difference is taken in long long so that extreme bounds do not overflow.
        bool either = static_cast<long long>(spec.maximum) - spec.minimum < 2;
        ReportMessage("Input error...Field number %i of the data that was input is %i.\n Only integers %s %i %s %i are "
                      "allowed here.",
                      i + 1, value, either ? "of either" : "from", spec.minimum, either ? "or" : "to", spec.maximum);
        return false;
      }
    }
  }
  return true;
}

}  // namespace

void tutPrompt(TutorState& st, const ParsedPrompt& prompt) {
  // While segments of a line are held, no prompt is shown: "5;7" answers two prompts with only the
  // first one displayed.
  if (!st.context || st.context->lineHeld || !st.consoleAttached) return;
  std::FILE* out = tutOutputStream(st);
  if (out == nullptr) return;
  if (!prompt.identifier.empty() && std::fprintf(out, " %s", prompt.identifier.c_str()) < 0) {
    ReportMessage("print of DPID failed at line %i in tutPrompt\n", __LINE__);
  }
  if (std::fputs(prompt.text.c_str(), out) < 0) ReportMessage("print of DP text failed at line %i in tutPrompt\n", __LINE__);
  // A shown default ends the prompt line; otherwise " ::" leaves the cursor on it for the answer.
  int rc = HasShownDefault(prompt) ? std::fprintf(out, " (%s)::\n", prompt.defaultValue.c_str()) : std::fputs(" ::", out);
  if (rc < 0) ReportMessage("print of tutor prompt failed at line %i in tutPrompt\n", __LINE__);
  std::fflush(out);
}

int tutProcessInput(TutorState& st, const ParsedPrompt& prompt, int mode) {
  SecretString segment;
  // Line mode asks for the whole typed line, so a text answer typed at the keyboard keeps its ";".
  int rc = tutGetNextLineInput(st, segment, mode == kModeLine);
  // Read codes (switched, end of input, no keyboard, stopped) go back to tutPromptCore unchanged,
  // without logging.
  if (rc != kReadOk) return rc;
  LogAnswer(st, prompt, segment);

  st.nextLine = segment.empty() && prompt.hasDefault ? prompt.defaultValue : segment;
  st.haveNextLine = true;
  // A line answer is not parsed; it waits in nextLine for tutGetLine.
  if (mode == kModeLine) return kAttemptAccepted;

  // Fields are split with the separators set by SetParseFmt, which tutio sets to " " and ",".
  ParseFields(st.nextLine.view(), st.parseFormat, st.fields);
  if (!ValidateFields(st, prompt.spec, mode)) {
    // A refused answer leaves no line and no field table behind.
    st.nextLine.clear();
    st.haveNextLine = false;
    st.fields.Release();
    return kAttemptRejected;
  }
  // List input still shows the answer in its error messages; other answers live on as fields only.
  if (mode != kModeListScan) {
    st.nextLine.clear();
    st.haveNextLine = false;
  }
  return kAttemptAccepted;
}

int tutPromptCore(TutorState& st, int position, int mode, const TextPairs& pairs) {
  if (!st.context) return 0;
  std::string_view record;
  if (!LookupPromptRecord(st.promptDb, position, record)) {
    ReportMessage("Prompt number %i does not exist.\nThis is a programming error!", position);
    return 0;
  }
  // Every keyword must occur in the record before anything is substituted.
  int missing = FindMissingKeyword(record, pairs);
  if (missing >= 0) {
    std::string keyword(pairs[missing].keyword);
    ReportMessage("Prompt number %i has no \"%s\" to replace.\nThis is a programming error!", position, keyword.c_str());
    return 0;
  }
  std::optional<SecretString> text = ReplaceText2(record, pairs);
  if (!text) return 0;
  ParsedPrompt prompt;
  ParsePromptRecord(text->view(), prompt);

  // A new question: nothing of the previous answer may be read as this one's.
  st.nextLine.clear();
  st.haveNextLine = false;
  st.fields.Release();

  int unanswered = 0;
  // Refusals, end of input and switches each use up an attempt; a held segment is answered without
  // the prompt being shown again.
  for (int attempt = 0; attempt < kTutMaxAttempts; ++attempt) {
    tutPrompt(st, prompt);
    int rc = tutProcessInput(st, prompt, mode);
    if (rc == kAttemptAccepted) return 1;
    if (rc == kReadNoKeyboard || rc == kTutNoMemory || rc == kReadStopped) return 0;
    // unanswered reaches ten only when no attempt got an answer at all.
    if (rc == kReadEndOfInput || rc == kReadSwitched) ++unanswered;
  }
  ReportMessage("Are we having problesm?\nThere have been too many failed attempts to input valid data.\nThe program "
                "will now terminate.");
  // A keyboard that only ever reports end of input is gone; asking again would loop for ever.
  if (unanswered == kTutMaxAttempts) {
    if (st.hooks.exit) {
      st.hooks.exit(kExitNoTerminal);
    } else {
      EndRunEarly(EarlyEnd{.exitCode = kExitNoTerminal});
    }
  }
  return 0;
}

int tutPromptScan(TutorState& st, int position, const TextPairs& pairs) {
  return tutPromptCore(st, position, kModeScan, pairs);
}

int tutPromptLine(TutorState& st, int position, const TextPairs& pairs) {
  return tutPromptCore(st, position, kModeLine, pairs);
}

int tutPromptSecretLine(TutorState& st, int position, const TextPairs& pairs) {
  // LogAnswer reads this flag; it is set only for this one call.
  st.secretAnswer = true;
  const int rc = tutPromptCore(st, position, kModeLine, pairs);
  st.secretAnswer = false;
  return rc;
}

int tutGetLine(TutorState& st, char* buffer, std::size_t size) {
  if (buffer == nullptr || size == 0) return 1;
  buffer[0] = '\0';
  if (!st.haveNextLine) return 1;
  // With size 4 and the answer "hello", the buffer receives "hel".
  std::size_t n = st.nextLine.size() < size - 1 ? st.nextLine.size() : size - 1;
  std::memcpy(buffer, st.nextLine.c_str(), n);
  buffer[n] = '\0';
  return 0;
}

int tutGetLineSecret(TutorState& st, SecretString& out) {
  if (!st.haveNextLine) {
    out.clear();
    return 1;
  }
  // The answer stays in nextLine, so later calls return it again.
  out = st.nextLine;
  return 0;
}

int tutGetFieldCount(TutorState& st) { return st.fields.Count(); }

// Fields count from 1. The pointer stays valid only until the next prompt releases the field
// table.
const char* tutGetField(TutorState& st, int i) {
  if (!st.fields.exists || i < 1 || i > st.fields.Count()) return nullptr;
  return st.fields.texts[i - 1].c_str();
}

int tutGetFieldType(TutorState& st, int i) {
  // The index is checked before the table, so 0 gives kFieldBelowOne even when there is no table.
  if (i < 1) return kFieldBelowOne;
  if (!st.fields.exists) return kFieldNoTable;
  if (i > st.fields.Count()) return kFieldMissing;
  return st.fields.types[i - 1];
}

int tutGetFieldValue(TutorState& st, int i) {
  if (i < 1) return kFieldBelowOne;
  if (!st.fields.exists) return kFieldNoTable;
  if (i > st.fields.Count()) return kFieldMissing;
  // ReadDecimal ignores anything after the digits and clamps to the int range instead of
  // overflowing.
  return ReadDecimal(st.fields.texts[i - 1].view());
}

}  // namespace quorvel

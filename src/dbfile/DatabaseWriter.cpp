// The database file's frame on writing: start marker, format number, body, end marker.
#include "dbfile/CipherResources.h"
#include "dbfile/DatabaseFormat.h"
#include "dbfile/DatabaseInternal.h"
#include "messages/Messages.h"

namespace quorvel {

// Maps the options' file format setting to a format number. The two clear-text settings pick their
// own formats, and any other setting gives kFormatCurrent.
int FormatForSetting(int setting) {
  if (setting == kSettingFormat0) return kFormatClear;
  if (setting == kSettingFormat6) return kFormatClearDated;
  return kFormatCurrent;
}

int WriteDatabase(DatabaseSession& session, LineWriter& out) {
  return WriteDatabaseAs(session, out, FormatForSetting(session.options.fileFormatSetting));
}

int WriteDatabaseAs(DatabaseSession& session, LineWriter& out, int format) {
  // A negative format, or one at or above kFirstExtendedFormat, is replaced by kFormatCurrent
  // before the start marker is written.
  if (format < 0 || format >= kFirstExtendedFormat) format = kFormatCurrent;
  if (out.WriteString(kStartMarker, 64) == kLineFailed || out.WriteFormatNumber(format) == kLineFailed) {
    ReportMessage(kMsgExtendedWriteError);
    return kResultFailed;
  }
  // Formats at or above kFirstExtendedFormat go to the extended writer on the process cipher
  // state; all others go to WriteOldFormat.
  const int rc = format >= kFirstExtendedFormat ? WriteExtendedFormat(session, out, ProcessCipherState())
                                                : WriteOldFormat(session, out, format);
  if (rc != kResultOk) return rc;
  if (out.WriteString(kEndMarker, 64) == kLineFailed) {
    ReportMessage(kMsgExtendedWriteError);
    return kResultFailed;
  }
  // Recorded only after the end marker is written, so a failed write leaves lastFormatNumber as it
  // was.
  session.options.lastFormatNumber = format;
  return kResultOk;
}

}  // namespace quorvel

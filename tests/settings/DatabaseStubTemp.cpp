// Stand-in until the database reader and writer are merged.
#include "dbfile/Database.h"
namespace quorvel {
int OpenDatabase(DatabaseSession&, const std::string&) { return kDbFailed; }
int WriteDatabase(DatabaseSession&, LineWriter&) { return kDbFailed; }
}  // namespace quorvel

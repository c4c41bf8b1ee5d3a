#include "app/EventLog.h"

#include <syslog.h>

namespace quorvel {

int LogEvent(const char* text, std::uint32_t style) {
  // Placeholder mapping; refined with the start and stop events.
  openlog("VaultrixEventProvider", LOG_PID, LOG_USER);
  syslog(LOG_INFO, "type=%u %s", style & 0xF, text ? text : "");
  closelog();
  return 0;
}

}  // namespace quorvel

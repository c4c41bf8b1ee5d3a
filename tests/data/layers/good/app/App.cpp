#include "sync/sftp/Sftp.h"
#include "platform/Files.h"
#include "session/FrontEnd.h"

#include "sync/share/Share.h"
#include "settings/SaveDatabase.h"
#include <string>

#include "session/RunSession.h"

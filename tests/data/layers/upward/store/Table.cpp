#include "platform/Files.h"
#include "app/App.h"

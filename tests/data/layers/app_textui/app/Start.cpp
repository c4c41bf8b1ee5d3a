#include "session/FrontEnd.h"
#include "textui/TextMenus.h"

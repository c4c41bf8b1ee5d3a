#include "textui/TextUiContext.h"

#include "global/src/main/Main.h"
#include "global/src/fe/Menu.h"

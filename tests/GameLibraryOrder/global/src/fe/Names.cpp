#include "global/src/fe/Names.h"

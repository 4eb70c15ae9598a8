#include "global/src/render/Draw.h"

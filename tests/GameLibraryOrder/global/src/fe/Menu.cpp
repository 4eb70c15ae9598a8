#include "global/src/fe/Menu.h"
#include "global/src/render/Draw.h"
#include "global/src/audio/Sound.h"

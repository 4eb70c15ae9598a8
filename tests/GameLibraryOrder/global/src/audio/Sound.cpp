#include "global/src/audio/Sound.h"

// Private to flick detection and its tests: the letter history of one slot.
#pragma once

#include "engine/global/src/core/zkStaticRing.h"

// The ring of slot 0 to 3.
const StaticRing<char>& FlickDetectionHistory(int slot);

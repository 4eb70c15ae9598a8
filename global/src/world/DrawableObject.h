// The stadium world's drawables live with the game's rendering; the world includes them from here.
#pragma once

#include "global/src/render/DrawableObject.h"

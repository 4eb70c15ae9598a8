// Private to the pad library: the default backend over SDL2.
#pragma once

#include "platform/pad/PAD.h"

// The SDL2 game-controller and keyboard backend; one instance for the whole run. SDL starts on its first Read.
padBackend* PADSDLBackend();

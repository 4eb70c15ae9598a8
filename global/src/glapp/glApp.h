// The game's hooks into the graphics library.
#pragma once

void glAppStartup();

// The game's hooks into the graphics library.
#pragma once

void glAppStartup();

// The view's debug name ("Stage", "Characters", ...); "[bad view]" for a value that is no view.
const char* gld_ViewName(int view);

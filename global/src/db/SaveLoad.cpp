// Memory-card save and load stand-in: never busy unless a test says so.
#include "global/src/db/SaveLoad.h"

bool SaveLoad::s_bBusy = false;

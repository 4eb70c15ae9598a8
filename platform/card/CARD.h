// Our stand-in for the console's memory-card library.
#pragma once

// Starts the memory-card library.
void CARDInit();
bool CARDIsInitialized();

// The front end's answers to the subsystems below it that cannot link it: the game database's scene pushes, the
// milestone page's set-up and the cup hub's auto-save, and the presentation's view of the overlays and the
// game-over flag.
#pragma once

// Installs them (start-up).
void InstallFrontEndServices();

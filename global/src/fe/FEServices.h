// The front end's answers to the subsystems below it that cannot link it: the game database's scene pushes, the
// milestone page's set-up and the cup hub's auto-save, the presentation's view of the overlays and the game-over
// flag, and the match's power-up swap shown on the HUD.
#pragma once

// Installs them (start-up).
void InstallFrontEndServices();

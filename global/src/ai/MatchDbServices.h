// The match's entries of the game database's services: the statistics read the teams' players, their controllers
// and the score through them.
#pragma once

// Installs them (start-up, before the first match).
void InstallMatchDbServices();

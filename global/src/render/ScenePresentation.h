// The scene's entries of the match's presentation (ai/MatchPresentation.h).
#pragma once

// Installs them (start-up, before the first match is loaded).
void InstallScenePresentation();

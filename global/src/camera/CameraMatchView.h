// The camera stack's entries of the match's view (ai/MatchView.h).
#pragma once

// Installs them (start-up, before the first match is loaded).
void InstallCameraMatchView();

// The world's entries of the match's scene (ai/MatchScene.h).
#pragma once

// Installs them: the world loaded now, its trails, explodables, fence and screen effects, the characters' drawing,
// the snapshot being drawn and the stadium. Called at start-up, before the first match is loaded.
void InstallWorldMatchScene();

// The switch of the match's world rendering, shared by the game's render task and the front end's screens.
#pragma once

// Cleared while the in-game side-choice screen is shown: the game render task then draws nothing.
extern bool g_bRenderWorld;

// The game's render helpers the shell uses: the per-frame marks of the projected character shadows. (Stand-in
// until the game's rendering lands.)
#pragma once

constexpr int MaxProjectedShadows = 10;

// Marks shadow `index` as updated (or not yet) this frame.
void SetCharacterShadowUpdated(int index, bool updated);
bool GetCharacterShadowUpdated(int index);

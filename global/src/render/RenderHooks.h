// The game's render helpers the shell uses: heights of the two co-planar layers and the per-frame marks of the
// projected character shadows. (Stand-in until the game's rendering lands.)
#pragma once

constexpr int MaxProjectedShadows = 10;

// Heights (metres) of the co-planar layer and the one below it.
float GetCoPlanarZ();
float GetCoPlanar0Z();
// Marks shadow `index` as updated (or not yet) this frame.
void SetCharacterShadowUpdated(int index, bool updated);
bool GetCharacterShadowUpdated(int index);

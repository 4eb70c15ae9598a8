// What the match asks of the in-game overlays, which read the match and so cannot be linked from it: the front end
// installs its entries at start-up. Until then each default records its call on zkCallTrace and does nothing.
#pragma once

struct MatchOverlays {
    // A side (0, 1) swapped its two held power-ups: the HUD swaps their icons.
    void (*SwapPowerUps)(int side);
};

// The installed entries; the front end replaces them.
extern MatchOverlays g_matchOverlays;

// Puts every entry back to its default (start-up of tests).
void ResetMatchOverlays();

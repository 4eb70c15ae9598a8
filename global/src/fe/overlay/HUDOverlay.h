// The score display. (Stand-in until the score display lands: a placeholder overlay, top of the screen, shown in
// play, that records its slides and score calls on the call trace.)
#pragma once

#include "global/src/fe/PlaceholderScene.h"

class HUDOverlay : public PlaceholderScene {
public:
    HUDOverlay();

    void SetSlideIn();
    void SetSlideOut();

    // Swaps the two power-up icons shown for a team side.
    static void SwapPowerUps(int side);
    // Shows the power-up icons; posts event 89 (no record).
    static void DisplayPowerUps();
    // The goal counts of both sides become the scores to show.
    static void UpdateScore();
    // Starts the count-up to the new score.
    static void DisplayNewScore();
    static void ResetScores();
};

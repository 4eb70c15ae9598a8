// The calls the presentation makes upward, into the front end's in-game overlays and its state, which link
// against the game's rendering and so cannot be linked from it: the front end installs its functions at start-up.
// Until then each default records its call on zkCallTrace (with a neutral answer).
#pragma once

#include "engine/global/src/core/zkTypes.h"

struct PresentationServices {
    // Shows or hides an overlay scene (a SceneList value: OVERLAY_GOAL, OVERLAY_TEXT) on the overlay stack.
    void (*SetOverlayVisible)(s32 scene, bool visible, bool flag);
    // Chooses the slide of the in-game text overlay (kSlideNameTextReplay for replays).
    void (*SetCurrentTextOverlaySlide)(s32 slide);
    // The goal overlay: the highlight number it shows, the match-end banner and the cup-win banner.
    void (*SetHighlightNumber)(s32 number);
    void (*DoMatchEndOverlay)();
    void (*DoCupWinOverlay)();
    // The front end's post-game flag: the match is over and its closing screens run. Default false.
    bool (*IsGameOver)();
};

// The text overlay's replay slide (SLIDE_NAME_TEXT_REPLAY).
inline constexpr s32 kSlideNameTextReplay = 7;
// The overlay scenes the presentation shows: the goal overlay (OVERLAY_GOAL) and the in-game text (OVERLAY_TEXT).
inline constexpr s32 kOverlayGoal = 65;
inline constexpr s32 kOverlayText = 61;

// The installed services; the front end replaces single entries.
extern PresentationServices g_presentationServices;

// Puts every entry back to its default (start-up of tests).
void ResetPresentationServices();

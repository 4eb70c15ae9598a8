// The big captions over a match, one at a time, each a slide of its package ("GOAL!", "KICKOFF!", "WINNER!",
// "Pause", "TIE!", "LOADING...", "Shoot!", "REPLAY"). A caption is requested by kind through the overlay stack and
// becomes current at the next update, with the game states in which it may be seen. The winner caption also
// writes the final score and the winner's name, shows both captains' faces, counts the win and opens the match
// summary on A.
#pragma once

#include "engine/global/src/core/zkTypes.h"
#include "global/src/fe/overlay/BaseOverlayHandler.h"

enum OverlaySlideName : s32 {
    SLIDE_NAME_INVALID = -1,
    SLIDE_NAME_TEXT_GOAL = 0,
    SLIDE_NAME_TEXT_KICKOFF = 1,
    SLIDE_NAME_TEXT_WINNER = 2,
    SLIDE_NAME_TEXT_PAUSE = 3,
    SLIDE_NAME_TEXT_TIE = 4,
    SLIDE_NAME_TEXT_LOADING = 5,
    SLIDE_NAME_TEXT_SHOOT = 6,
    SLIDE_NAME_TEXT_REPLAY = 7,
    NUM_SLIDE_NAMES = 8
};

struct InGameTextEntry {
    OverlaySlideName mOverlayEnum;
    const char* mSlideName;
    u32 mTaskVisibility; // game-state bits in which the caption may be seen
};

extern const InGameTextEntry IGTTable[NUM_SLIDE_NAMES];
// The face slides of the winner caption, by team 0-7.
extern const char* const TEAM_SLIDE_NAMES[8];
extern const char* const OVERLAY_HANDLER_LAYER_NAME; // "Layer"

class InGameTextOverlay : public BaseOverlayHandler {
public:
    // Hidden until a caption that may be seen is requested.
    InGameTextOverlay();

    // Requests a caption (through OverlayManager::SetCurrentTextOverlaySlide); a request for the caption already
    // current is ignored. An unknown kind is reported and ignored.
    void SetSlide(OverlaySlideName slide);
    void Update(f32 dt) override;
    // Fills the winner caption and counts the win; called when the winner caption becomes current.
    void DisplayFinalScore();

    OverlaySlideName mCurrentSlideName = SLIDE_NAME_INVALID;
    OverlaySlideName mPendingSlideName = SLIDE_NAME_INVALID;
    char16_t mScoresBuffer[32] = {};
    char16_t mWinnerBuffer[32] = {};
};

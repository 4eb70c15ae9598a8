// The statistics page of the current match: per team the captain's name and six numbers. Shown at the end of the
// match (A leads on to the post-game menu or back to the front end) and from the pause menu (B returns to it).
// The figures are copied when the overlay is made, so the page shows the match as it stood then.
#pragma once

#include "engine/global/src/core/zkTypes.h"
#include "engine/global/src/fe/FEInput.h"
#include "global/src/db/PlayerStats.h"
#include "global/src/fe/FENameHelpers.h"
#include "global/src/fe/overlay/BaseOverlayHandler.h"

class FESlideMenu;

enum eSummaryContext : s32 { ENDGAME = 0, PAUSE = 1 };
enum eSummaryType : s32 {
    SUMMARY_INVALID = -1,
    SUMMARY_MATCH = 0,
    SUMMARY_CUMULATIVE_MATCH = 1,
    SUMMARY_USER = 2,
    SUMMARY_CUMULATIVE_USER = 3,
    NUM_SUMMARIES = 4
};

extern const char* const SUMMARY_ROW_NAMES[6];
extern const char* const SUMMARY_COL_NAMES[4];
extern const char* const SUMMARY_SLIDE_NAME;       // "SUMMARY"
extern const char* const TOTAL_SUMMARY_SLIDE_NAME; // "TOTAL SUMMARY"
extern const char* const USER_SLIDE_NAME;          // "USER"
extern const char* const TOTAL_USER_SLIDE_NAME;    // "TOTAL USER"

class SummaryOverlay : public BaseOverlayHandler {
public:
    // Copies both teams' figures of this match (zeros without statistics).
    explicit SummaryOverlay(eSummaryContext context);
    ~SummaryOverlay() override;

    void SceneCreated() override;
    void Update(f32 dt) override;
    // Writes the page (the match page is the only one there is) into the selector's shown slide.
    void DisplayMatchSummary(eSummaryType type);

    eSummaryContext mContext;
    eFEINPUT_PAD m_controllingInput = FE_ALL_PADS; // whose triggers and B are read; the pusher may set one
    PlayerStats mCurrentPlayerStats[2];
    PlayerStats mCumulativePlayerStats[2];
    char16_t mBuffersColBySide[2][6][32] = {};
    bool mSummaryDisplayed = false;
    bool mShowCumulativeStats = false; // the cumulative and user pages are switched off in this game
    bool mShowUserStats = false;
    FESlideMenu* mSlideMenu = nullptr; // owned
    eSummaryType summaryOrder[4] = {SUMMARY_MATCH, SUMMARY_MATCH, SUMMARY_MATCH, SUMMARY_MATCH};
    int mCurrentSummaryIndex = 0;
    // Which of A and B the page accepts and shows; set by the pusher right after the push.
    ButtonComponent::ButtonState mButtonState = ButtonComponent::BS_INVALID;

private:
    void StepPages();
    void HandleButtons();
};

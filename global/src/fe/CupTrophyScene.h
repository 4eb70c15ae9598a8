// The cup trophy page: one cup's trophy (in colour when held, a black silhouette otherwise), its name, the user's
// wins and losses and cups won in it, and a history of the last results (date, captain, final place) in three
// rows that scroll with a highlight. Browsing from the trophy room steps through the four regular or the four
// super cups; a page celebrating a cup just won shows, on A, one popup for each feature the cup unlocked, then the
// bragging rights.
#pragma once

#include "global/src/fe/TrophyPageScene.h"

struct TLTextInstance;

class CupTrophyScene : public TrophyPageScene {
public:
    static constexpr s32 kNumRows = 3;
    static constexpr u32 kTextSize = 128; // every text buffer, terminator included

    CupTrophyScene();
    ~CupTrophyScene() override;

    // Called by the pusher right after the push. Browsing, the range becomes the regular cups (0-3) for a trophy
    // below 4, else the super cups (4-7).
    void CreateTrophyScene(eTrophyType trophy, ButtonComponent::ButtonState buttons, bool isNew);
    // Fills the page for mTrophy (again after each change of trophy); a trophy that is not a cup is reported and
    // the tonic cup shown.
    void SceneCreated() override;
    // The lowest unlock bit (0-13) of the game information pushes its popup, whose option comes back here, and is
    // cleared; with none left the bragging rights replace the page.
    void HandleUnlockedTriggers();

    eTrophyType mFirstTrophy = INVALID_TROPHY;
    eTrophyType mLastTrophy = INVALID_TROPHY;
    char16_t mFirstWinBuffer[kTextSize] = {};
    char16_t mRecordBuffer[kNumRows][kTextSize] = {};
    char16_t mWonBuffer[kTextSize] = {};
    s32 mScrollOffset = 0; // result shown in the first row
    s32 mRow = 0;          // highlighted row

private:
    void Accept() override;
    bool UpdatePageKeys() override;
    eTrophyType StepTrophy(s32 direction) const override;
    void SetWinLossRecord();
    void SetHistory();
    // The results held in the record shown, at most the record's ten.
    s32 NumResults() const;

    TLTextInstance* mpRows[kNumRows] = {};
    TLComponentInstance* mpScrollArrows = nullptr;
};

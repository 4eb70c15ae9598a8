// The cup choice: one cup at a time on a carousel (the four regular cups or the four super cups) with its trophy
// picture, name, explanation or lock, and its in-progress mark or current champion. A enters an open cup (a started one
// asks whether to continue or begin again; a new one takes the user's gameplay settings with the skill clamped to the
// cup's range and goes on to the cup options), B returns to the main menu.
#pragma once

#include "engine/global/src/core/zkTypes.h"
#include "engine/global/src/fe/BaseSceneHandler.h"
#include "global/src/db/GameIDs.h"

class AsyncImage;
class FEScrollText;
struct TLComponentInstance;

class ChooseCupSceneV2 : public BaseSceneHandler {
public:
    static constexpr const char* kTrophyBundle = "art/fe/TrophiesUI.res";
    static constexpr s32 kBufferLength = 256;

    explicit ChooseCupSceneV2(bool isSuperCup);
    ~ChooseCupSceneV2() override;
    ChooseCupSceneV2(const ChooseCupSceneV2&) = delete;
    ChooseCupSceneV2& operator=(const ChooseCupSceneV2&) = delete;

    void Update(f32 dt) override;
    void SceneCreated() override;

    // Whether the shown cup may be entered: every super cup; cup 0, and cups 1-3 once the user qualified.
    bool IsCupAvailable() const;
    // Fills the page for mCupToDisplay and rewinds the active slide.
    void DisplayCup();
    // The champion's line in the component's "Text".
    void SetCurrentChamp(eTeamID champion, bool isCPUChamp, TLComponentInstance* component);
    void Proceed();
    // The answers of the started-cup popup (they run once the popup has closed, over this screen).
    static void continueCup(bool isSuperCup);
    static void startNewCup(bool isSuperCup);

    bool mIsSuperCup;
    AsyncImage* mCupImage = nullptr; // owned
    s32 mCupToDisplay;
    s32 mMinCup;
    s32 mMaxCup;
    bool mUpdateSlide = false;
    bool mIsFirstSlide = true;
    char16_t mDescriptorBuffer[kBufferLength] = {};
    char16_t mChampBuffer[kBufferLength] = {};
    FEScrollText* mTicker = nullptr; // owned
};

// A new cup's settings: the user's gameplay settings with the skill clamped to the cup's range (regular cups stop at
// SUPERSTAR, super cups start at PROFESSIONAL).
void StartCupSettings(bool isSuperCup);

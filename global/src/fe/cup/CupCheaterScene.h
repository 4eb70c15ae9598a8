// A developer's screen for stepping through a cup without playing: play the next cup match, or declare its result
// (a home or away win, in normal time or overtime) and let the cup move on, with amounts to add to the user's five
// milestone counters before the declared result is booked. Nothing in the game opens it; a developer pushes
// SCENE_CUP_CHEATER.
#pragma once

#include "engine/global/src/fe/BaseSceneHandler.h"

#include <memory>

class FESlideMenu;

class CupCheaterScene : public BaseSceneHandler {
public:
    static constexpr s32 kNumItems = 9;
    static constexpr u32 kCounterLength = 10; // characters with the terminator

    CupCheaterScene();
    ~CupCheaterScene() override;

    // The menu over Slide1/Layer/Menu: play, the four results, then the sniper, striker, tactician and paramedic
    // counters; wrap-around.
    void SceneCreated() override;
    // A runs the item's action ("sfx_accept" when one ran); up and down move; left and right change the counter
    // of items 5-8 (never below 0); the L and R triggers change the veteran counter.
    void Update(f32 dt) override;

    // Writes the counters into "number1" to "number5" of every slide of the menu, then shows the current item.
    void UpdateSlides();

    // Loads and plays the match.
    void OnSelectGameplay();
    void OnSelectHomeWin();
    void OnSelectAwayWin();
    void OnSelectHomeOTWin();
    void OnSelectAwayOTWin();

    std::unique_ptr<FESlideMenu> m_SlideMenu;
    s32 mSniper = 0;    // added to the user's goals
    s32 mStriker = 0;   // shoot-to-score attempts
    s32 mTactician = 0; // perfect passes
    s32 mParamedic = 0; // hits
    s32 mVeteran = 0;   // games played
    char16_t mSniperBuffer[kCounterLength] = {};
    char16_t mStrikerBuffer[kCounterLength] = {};
    char16_t mTacticianBuffer[kCounterLength] = {};
    char16_t mParamedicBuffer[kCounterLength] = {};
    char16_t mVeteranBuffer[kCounterLength] = {};

private:
    // Books a declared result: `winningSide` wins, in overtime or not, and the cup or tournament moves on.
    void DeclareResult(int winningSide, bool overtime);
    // Runs the action of the current item 0-4; false on the counter items.
    bool ApplyCurrentAction();
    // The counter items 5-8 change (null on other items).
    s32* CurrentCounter();
};

// The friendly set-up screen: on one layout the two teams are chosen with the captain-and-sidekick chooser, then
// the controllers take sides with the choose-side component; the stadium select follows. The stadium select,
// when the user backs out of it, pushes this screen again asking for the side part (mDesiredSceneType).
#pragma once

#include "engine/global/src/fe/BaseSceneHandler.h"
#include "global/src/fe/IChooseCaptain.h"
#include "global/src/fe/IChooseSide.h"

class FEScrollText;

class ChooseCaptainsSceneV2 : public BaseSceneHandler {
public:
    enum SceneType : s32 { ST_CHOOSE_CAPTAINS = 0, ST_CHOOSE_SIDES = 1 };
    static constexpr u32 kCaptainTicker = 0x4B67A61Fu; // "CHOOSE_CAPTAIN_TICKER_CHOOSE_CAPTAIN"
    static constexpr u32 kSidesTicker = 0x53B23764u;

    explicit ChooseCaptainsSceneV2(SceneType type);
    ~ChooseCaptainsSceneV2() override;

    void SceneCreated() override;
    void Update(f32 dt) override;
    void ChangeSceneType(SceneType type);
    void ResetForCHOOSECAPTAINS();
    void ResetForCHOOSESIDES();
    void CreateTicker();
    void BindChooseSideInstances();

    IChooseCaptain mChooseCaptain;
    IChooseSide mChooseSide;
    SceneType mSceneType;
    SceneType mDesiredSceneType;
    FEScrollText* mTicker = nullptr; // owned
    int mMoveForwardFrameDelay = -1;

private:
    void MoveForward();
    void UpdateSides(f32 dt);
    void SetButtons(s32 state);
};

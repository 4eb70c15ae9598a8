// The choose-sides screen: the controllers take sides right before a match (friendly, cup, super cup,
// tournament) or, from the in-game pause menu, during one. It shows the two captains (portraits in the front
// end, captain icons in the pause menu), a ticker, the button prompt and the choose-side component's icons.
#pragma once

#include "engine/global/src/fe/BaseSceneHandler.h"
#include "global/src/fe/IChooseSide.h"
#include "global/src/fe/SceneList.h"

class AsyncImage;
class FEScrollText;

class SHChooseSides2 : public BaseSceneHandler {
public:
    enum eCSContext : s32 { FRIENDLY = 0, CUP = 1, SUPERCUP = 2, TOURNAMENT = 3, PAUSE = 4 };
    // The tickers' string ids: the pause menu's, and the front end's.
    static constexpr u32 kPauseTicker = 0x53B23764u;
    static constexpr u32 kFrontEndTicker = 0xACCB0957u;

    explicit SHChooseSides2(eCSContext context);
    // In the pause menu the world is drawn again.
    ~SHChooseSides2() override;

    void SceneCreated() override;
    // The proceed countdown, the loaders, then (once the opening slide has played) the ticker and the sides.
    void Update(f32 dt) override;
    void UpdateChooseSideComponent(f32 dt);
    void BindChooseSideInstances();

    // The captain icon of a team in the pause menu ("" for an id outside the teams).
    static const char* CaptainIconName(s32 team, int side);

    eCSContext mContext;
    FEScrollText* m_pTicker = nullptr; // owned
    SceneList mNextScene;
    SceneList mBackScene;
    AsyncImage* mAsyncImage[2][3] = {};
    IChooseSide mChooseSide;
    int mProceedDelay = -1;

private:
    // The side neutral controllers may not take: in a cup the side the user's team does not play.
    int ClosedSide() const;
    void Proceed();
    void LeavePause();
};

// The in-match screens over a match of the default disc, as the screen checks push them: the task time held at
// 1/64 s a frame, each screen the match does not already show pushed over its overlays (with what its pusher
// gives it), the in-game menus in the in-game menu state, and taken away again with whatever it pushed.
#pragma once

#include "engine/global/src/core/zkTaskManager.h"
#include "global/src/fe/overlay/OverlayManager.h"
#include "tests/global/src/main/DefaultDiscGame.h"
#include "tests/global/src/main/MenuScreenFixture.h"

#include <gtest/gtest.h>

class InMatchScreenTest : public DefaultDiscGameTest {
protected:
    void SetUp() override
    {
        DefaultDiscGameTest::SetUp();
        mSavedBounds[0] = g_fTaskTimeLowerBound;
        mSavedBounds[1] = g_fTaskTimeUpperBound;
        g_fTaskTimeLowerBound = g_fTaskTimeUpperBound = 1.0f / 64.0f;
    }
    void TearDown() override
    {
        DefaultDiscGameTest::TearDown();
        g_fTaskTimeLowerBound = mSavedBounds[0];
        g_fTaskTimeUpperBound = mSavedBounds[1];
    }
    static OverlayManager* Overlays() { return OverlayManager::s_pInstance; }

    // The screen as the player meets it: the match's own overlay where the match put it, else pushed over the
    // overlays (the in-game menus after entering the in-game menu state). *pPushed says which; nullptr when the
    // push fails.
    static BaseSceneHandler* ShowOverTheMatch(SceneList scene, bool* pPushed)
    {
        if (IsInGameMenuScene(scene)) {
            zkTaskManager::SetNextState(GAMESTATE_INGAME_MENU);
            MainPass();
        }
        BaseSceneHandler* handler = Overlays()->GetScene(scene);
        *pPushed = handler == nullptr;
        if (*pPushed) {
            handler = Overlays()->Push(scene, SCREEN_NOTHING, false);
            if (handler == nullptr)
                return nullptr;
            if (const PushSetUp* setUp = SetUpOf(scene); setUp != nullptr && setUp->mpGive != nullptr)
                setUp->mpGive(handler);
        }
        return handler;
    }
    // Back to the match: a pushed screen popped down to `base` entries with whatever it pushed, play resumed
    // after an in-game menu.
    static void BackToTheMatch(SceneList scene, bool pushed, s32 base)
    {
        while (pushed && Overlays()->mCurrentStackDepth > base)
            Overlays()->Pop();
        if (IsInGameMenuScene(scene))
            zkTaskManager::SetNextState(GAMESTATE_PLAY);
        MainPass();
    }

    float mSavedBounds[2] = {};
};

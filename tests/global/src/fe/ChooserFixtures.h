// The friendly set-up's tests: front-end input over four scripted pads with the game's action table, the game
// information, the menu stack, the graphics library for the pictures, the loading screen's portraits written as
// a bundle on the test disc, and a count of the front-end sounds played by marker.
#pragma once

#include "engine/global/src/core/zkConfig.h"
#include "engine/global/src/core/zkFile.h"
#include "engine/global/src/fe/FEFinder.h"
#include "engine/global/src/fe/FEInput.h"
#include "global/src/db/GameInfoManager.h"
#include "global/src/fe/FENameHelpers.h"
#include "global/src/fe/GameSceneManager.h"
#include "global/src/pad/PadActions.h"
#include "tests/TestHelpers.h"
#include "tests/engine/global/src/fe/FEResourceFixtures.h"
#include "tests/engine/global/src/gl/GraphicsFixture.h"
#include "tests/global/src/fe/MessengerFixtures.h"
#include "tests/CallTraceHelpers.h"
#include "tests/global/src/pad/FakePad.h"

#include <functional>
#include <string>

namespace chooser {

// The colour of a team's portraits and of a stadium picture in the test bundles.
inline std::vector<u8> Picture(int index)
{
    return SolidTextureRecord(static_cast<u8>(20 + index * 20), static_cast<u8>(200 - index * 15), 7, 255);
}

} // namespace chooser

class ChooserTest : public MessengerSceneTest {
protected:
    void SetUp() override
    {
        MessengerSceneTest::SetUp();
        Config::Global().Clear();
        ASSERT_TRUE(StartTestGraphics());
        FEInput::Initialize();
        mpSavedRemap = cPadManager::m_pRemapArray;
        mSavedRemapCount = cPadManager::m_nRemapCount;
        cPadManager::m_pRemapArray = g_pPadRemapArray;
        cPadManager::m_nRemapCount = PAD_NUM_ACTIONS;
        GameInfoManager::CreateInstance()->SetMode(GM_FRIENDLY);
        GameSceneManager::CreateInstance();
        for (int p = 0; p < 4; ++p)
            mPads[p].mbConnected = p == 0;
        BundleWriter portraits;
        char name[128];
        for (int team = 0; team < NUM_TEAMS; ++team)
            for (int side = 0; side < 2; ++side)
                for (int type = 0; type < 3; ++type) {
                    CaptainSidekickFilename::Build(static_cast<CaptainSidekickFilename::Type>(type), name,
                                                   sizeof name, team, side);
                    portraits.Add(name, chooser::Picture(team));
                }
        mDisc.Write("art/fe/LoadingScreensUI.res", portraits.Build());
    }
    void TearDown() override
    {
        GameSceneManager::DestroyInstance();
        Drain();
        GameInfoManager::DestroyInstance();
        FEInput::Initialize();
        cPadManager::m_pRemapArray = mpSavedRemap;
        cPadManager::m_nRemapCount = mSavedRemapCount;
        gl_ModifyClearMappings();
        Config::Global().Clear();
        MessengerSceneTest::TearDown();
    }
    static GameInfoManager* Info() { return GameInfoManager::s_pInstance; }
    static void GiveTrophy(eTrophyType trophy)
    {
        Info()->mUserInfo.mTrophies[trophy / 8] |= static_cast<u8>(1u << (trophy % 8));
    }
    // The pads' input of one frame: `pressed[p]` just pressed on pad p (directions also held), read by the
    // front-end input; then released.
    void Input(std::initializer_list<std::pair<int, u32>> pressed)
    {
        for (const auto& [pad, mask] : pressed) {
            mPads[pad].mJustPressed |= mask;
            mPads[pad].mHeld |= mask & 0xFu;
        }
        g_pFEInput->Update(kDt);
    }
    void Release()
    {
        for (int p = 0; p < 4; ++p) {
            mPads[p].mJustPressed = 0;
            mPads[p].mHeld = 0;
        }
        g_pFEInput->Update(kDt);
    }
    // How often the marker's sound plays during `run`.
    int Heard(const char* marker, const std::function<void()>& run)
    {
        Sounds(std::string(marker) + " = WORLDSFX_FE_DENY\n");
        ScopedCallTrace trace;
        run();
        int count = 0;
        for (const std::string& n : TraceNames())
            count += n == "Audio::PlayWorldSFXbyStr";
        FEAudio::FreeAnimAudioEventLookup();
        return count;
    }
    // The package of a default-disc layout, pushed with `handler`.
    template <typename T>
    T* PushDisc(T* handler, const std::string& layout)
    {
        return Push(handler, DiscLayout(layout));
    }
    static TLSlide* Slide(BaseSceneHandler* h) { return h->m_pFEPresentation->m_pActiveSlide; }
    static TLComponentInstance* Layer(BaseSceneHandler* h, const char* name)
    {
        return FEFinder<TLComponentInstance>::Find(Slide(h), "Layer", name);
    }

    ScopedFakePads mPads;
    s32* mpSavedRemap = nullptr;
    u32 mSavedRemapCount = 0;
};

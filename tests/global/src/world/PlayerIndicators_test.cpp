// The player indicators: every character's screen position, the border icons of person-controlled characters
// off screen and their cross-fade with the overhead icons, the pop-up of a fresh switch and the carrier's pulse.
// The world views project a point (x, y, -1) to (x, -y, -1).
#include "global/src/world/PlayerIndicators.h"

#include "engine/global/src/core/zkString.h"
#include "engine/global/src/gl/glTexture.h"
#include "global/src/ai/CharacterTweaks.h"
#include "global/src/ai/GameTweaks.h"
#include "global/src/ai/Fielder.h"
#include "global/src/ai/AIPadManager.h"
#include "global/src/ai/cBall.h"
#include "global/src/ai/cGame.h"
#include "global/src/render/ReplayManager.h"
#include "tests/TestHelpers.h"
#include "tests/global/src/pad/FakePad.h"
#include "tests/global/src/world/OverlayTestHelpers.h"
#include "tests/global/src/world/ScreenTextures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// An icon drawn: its centre, size, blend and colour.
struct Icon {
    float x, y, size;
    u32 blend;
    zkColour colour;
};

class PlayerIndicatorsTest : public GraphicsFixture {
protected:
    void SetUp() override
    {
        GraphicsFixture::SetUp();
        IdentityWorldView();
        for (int i = 0; i < 10; ++i) {
            mPlayers[i] = std::make_unique<cFielder>();
            mPlayers[i]->m_UserControlledTime = 5.0f;
            g_pCharacters[i] = mPlayers[i].get();
            Drawn().mCharacters[i].mPosition = V(0.1f * static_cast<float>(i), 0.0f, -1.0f);
            Drawn().mCharacters[i].mHeadPosition = V(0.1f * static_cast<float>(i), 0.0f, -1.0f);
        }
        ReplayManager::Instance()->mRender = &Drawn();
        for (int p = 0; p < 2; ++p) {
            mPads[p].m_nPadNum = p == 0 ? 0 : 3;
            mControllers[p].m_pGlobalPad = &mPads[p];
        }
        mPlayers[0]->m_pController = &mControllers[0];
        mPlayers[5]->m_pController = &mControllers[1];
        mGame.m_eGameState = cGame::GS_GAMEPLAY;
        mGame.m_pGameTweaks->fIndicatorDistAboveHead = 0.0f;
        mGame.m_pGameTweaks->fIndicatorDistInPixels = 6.0f;
        g_pGame = &mGame;
        for (const char* name : {"fe/controller_1_indicator", "fe/controller_1_indicator_E",
                                 "fe/controller_4_indicator", "fe/controller_4_indicator_E"}) {
            const std::vector<u8> record = screen_test::Plain(8, 8, 1, 0xFF);
            ASSERT_TRUE(glTextureAdd(zkStringLowerHash(name), record.data(), static_cast<u32>(record.size())));
        }
        std::fill(std::begin(Indicators::indicatorInfo), std::end(Indicators::indicatorInfo), 0.0f);
        Indicators::s_fGlowIntensityScale = 0.0f;
        Indicators::s_bGlowIsRising = false;
        Indicators::s_nLastBallHolder = -1;
    }
    void TearDown() override
    {
        g_pGame = nullptr;
        for (cCharacter*& c : g_pCharacters)
            c = nullptr;
        ReplayManager::Instance()->mRender = nullptr;
        GraphicsFixture::TearDown();
    }
    static RenderSnapshot& Drawn() { return ReplayManager::Instance()->mSnapshots[2]; }
    // One frame's icons: glows first, then by x from the right (the front-end view sorts by depth, and every
    // icon has the same).
    static std::vector<Icon> Frame(float dt)
    {
        gl_ViewStartup();
        UpdateAndRenderIndicators(dt);
        std::vector<Icon> icons;
        for (const glModelPacket* p : ViewPackets(GLV_FrontEnd)) {
            const zkVector3 a = PacketPosition(*p, 0);
            const zkVector3 b = PacketPosition(*p, 2);
            EXPECT_EQ(-0.5f, a.z);
            EXPECT_EQ(static_cast<u32>(GLA_Greater), glGetRasterState(p->state.raster, GLS_AlphaTest));
            icons.push_back({0.5f * (a.x + b.x), 0.5f * (a.y + b.y), b.x - a.x,
                             glGetRasterState(p->state.raster, GLS_AlphaBlend), PacketColour(*p, 0)});
        }
        std::sort(icons.begin(), icons.end(),
                  [](const Icon& a, const Icon& b) { return a.blend != b.blend ? a.blend > b.blend : a.x > b.x; });
        return icons;
    }

    std::unique_ptr<cFielder> mPlayers[10];
    FakePad mPads[2];
    cAIPad mControllers[2];
    cGame mGame;
};

TEST_F(PlayerIndicatorsTest, EveryCharacterGetsItsScreenPositionButOnlyPadsGetIcons)
{
    PlayerTweaks tall("tall.ini");
    tall.fPhysCapsuleHeight = 1.0f;
    mPlayers[2]->m_pTweaks = &tall;
    const std::vector<Icon> icons = Frame(0.02f);
    mPlayers[2]->m_pTweaks = nullptr; // the fielder reads its tuning when it goes
    for (int i = 0; i < 10; ++i) {
        const float x = 0.1f * static_cast<float>(i) * (i == 2 ? 2.0f : 1.0f); // raised by half its capsule
        EXPECT_NEAR(x, mPlayers[i]->m_v3ScreenPosition.x, 1e-5f) << i;
        EXPECT_EQ(-1.0f, mPlayers[i]->m_v3ScreenPosition.z) << i;
    }
    // Two overhead icons, in the controllers' textures, 6 units above the head.
    ASSERT_EQ(2u, icons.size());
    EXPECT_FLOAT_EQ(320.0f, icons[1].x);
    EXPECT_FLOAT_EQ(234.0f, icons[1].y);
    EXPECT_FLOAT_EQ(28.0f, icons[1].size);
    EXPECT_EQ(static_cast<u32>(GLB_Standard), icons[1].blend);
    EXPECT_EQ(255, icons[1].colour.c[3]);
    EXPECT_FLOAT_EQ(480.0f, icons[0].x);
    gl_ViewStartup();
    UpdateAndRenderIndicators(0.02f);
    std::vector<u32> textures;
    for (const glModelPacket* p : ViewPackets(GLV_FrontEnd))
        textures.push_back(p->state.texture[GLTT_Diffuse]);
    std::sort(textures.begin(), textures.end());
    std::vector<u32> want = {zkStringLowerHash("fe/controller_1_indicator"),
                             zkStringLowerHash("fe/controller_4_indicator")};
    std::sort(want.begin(), want.end());
    EXPECT_EQ(want, textures);

    // Without resident textures nothing is drawn, and positions are still written.
    mPads[1].m_nPadNum = 1;
    mPlayers[0]->m_pController = nullptr;
    mPlayers[7]->m_v3ScreenPosition = {};
    EXPECT_TRUE(Frame(0.02f).empty());
    EXPECT_NEAR(0.7f, mPlayers[7]->m_v3ScreenPosition.x, 1e-5f);
}

TEST_F(PlayerIndicatorsTest, OffScreenTheBorderIconFadesInAtTheEdgeSizedByTheDistance)
{
    mPlayers[5]->m_pController = nullptr;
    Drawn().mCharacters[0].mPosition = V(3.0f, 0.0f, -1.0f);
    std::vector<Icon> icons = Frame(0.5f);
    ASSERT_EQ(2u, icons.size());
    EXPECT_FLOAT_EQ(608.0f, icons[0].x);
    EXPECT_FLOAT_EQ(240.0f, icons[0].y);
    EXPECT_FLOAT_EQ(32.0f, icons[0].size);
    const float opacity = 1.2f * 0.5f;
    EXPECT_EQ(static_cast<int>(255.0f * opacity), icons[0].colour.c[3]);
    EXPECT_EQ(static_cast<int>(255.0f * (1.0f - opacity)), icons[1].colour.c[3]) << "the overhead icon cross-fades";
    Frame(1.0f);
    EXPECT_FLOAT_EQ(0.9f, Indicators::indicatorInfo[0]) << "at most 0.9";

    // Just past the edge it is nearly full size; the point is clamped 32 units inside the screen.
    Drawn().mCharacters[0].mPosition = V(1.1f, -0.2f, -1.0f);
    icons = Frame(0.02f);
    ASSERT_FALSE(icons.empty());
    EXPECT_NEAR(62.4f, icons[0].size, 1e-4f);
    EXPECT_FLOAT_EQ(608.0f, icons[0].x);
    EXPECT_FLOAT_EQ(288.0f, icons[0].y);

    // Outside play no border icon, and the overhead icon fades back in.
    mGame.m_eGameState = cGame::GS_KICKOFF;
    icons = Frame(0.5f);
    ASSERT_EQ(1u, icons.size());
    EXPECT_NEAR(0.3f, Indicators::indicatorInfo[0], 1e-5f);
    EXPECT_EQ(static_cast<int>(255.0f * (1.0f - Indicators::indicatorInfo[0])), icons[0].colour.c[3]);
}

TEST_F(PlayerIndicatorsTest, OnScreenTheOverheadIconIsFullWithinThreeQuartersOfASecond)
{
    Indicators::indicatorInfo[0] = 0.9f;
    EXPECT_EQ(2u, Frame(0.0f).size()) << "0.1 of the overhead icon shows";
    Indicators::indicatorInfo[0] = 0.995f;
    EXPECT_EQ(1u, Frame(0.0f).size()) << "too faint to draw";
    Indicators::indicatorInfo[0] = 0.9f;
    for (int i = 0; i < 15; ++i)
        Frame(0.05f);
    EXPECT_EQ(0.0f, Indicators::indicatorInfo[0]);
    EXPECT_EQ(255, Frame(0.02f)[0].colour.c[3]);
}

TEST_F(PlayerIndicatorsTest, AFreshSwitchPopsUpWithAFadingGlow)
{
    mPlayers[5]->m_pController = nullptr;
    for (const float time : {0.0f, 0.1f, 0.4f}) {
        mPlayers[0]->m_UserControlledTime = time;
        const std::vector<Icon> icons = Frame(0.02f);
        ASSERT_EQ(2u, icons.size());
        const float t = (0.5f - time) / 0.5f;
        EXPECT_NEAR(28.0f * (1.0f + t) * 1.2f, icons[0].size, 1e-4f) << time;
        EXPECT_EQ(static_cast<u32>(GLB_Additive), icons[0].blend);
        EXPECT_EQ(static_cast<int>(255.0f * 0.4f * t), icons[0].colour.c[0]) << time;
        EXPECT_EQ(255, icons[0].colour.c[3]);
        EXPECT_NEAR(28.0f * (1.0f + t), icons[1].size, 1e-4f);
    }
}

TEST_F(PlayerIndicatorsTest, TheCarriersGlowPulsesOnceASecondAndANewCarrierStartsDark)
{
    mPlayers[5]->m_pController = nullptr;
    cBall ball;
    mPlayers[0]->m_pBall = &ball;
    Indicators::s_fGlowIntensityScale = 0.7f;
    std::vector<int> glows;
    for (int frame = 0; frame < 9; ++frame) {
        const std::vector<Icon> icons = Frame(0.125f);
        ASSERT_EQ(2u, icons.size());
        EXPECT_NEAR(33.6f, icons[0].size, 1e-4f);
        glows.push_back(icons[0].colour.c[0]);
    }
    // Dark at first, up to full (102) over half a second, held for the step that passes the top, back down.
    const std::vector<int> want = {0, 0, 25, 51, 76, 102, 102, 76, 51};
    EXPECT_EQ(want, glows);

    // Without a carrier for a frame the next one starts dark; holding on keeps the pulse.
    mPlayers[0]->m_pBall = nullptr;
    EXPECT_EQ(1u, Frame(0.125f).size());
    mPlayers[0]->m_pBall = &ball;
    EXPECT_EQ(0, Frame(0.125f)[0].colour.c[0]);
    mPlayers[0]->m_pBall = nullptr;
}

} // namespace

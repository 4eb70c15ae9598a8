// The big screen: sixteen zero-filled frame textures under fixed names, a clip's bundle read asynchronously and
// unpacked into them, the choice of clip (winner's team, trade-show build), the frame timing and loop, the states
// and the refusals of calls at the wrong time.
#include "global/src/world/Jumbotron.h"

#include "global/src/db/GameInfoManager.h"
#include "global/src/db/GameSettings.h"
#include "global/src/render/NisPlayer.h"
#include "tests/engine/global/src/core/zkCapturePrints.h"
#include "tests/global/src/world/ScreenTextures.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

using screen_test::FirstByte;

// The index is padded to three digits, so Frame("goal", 7) gives "goal/frame007". A bundle's
// entries carry their own clip's prefix, while the textures on the screen are looked up under
// "kickoff" whichever clip is loaded.
std::string Frame(const char* prefix, int k)
{
    char name[64];
    std::snprintf(name, sizeof name, "%s/frame%03d", prefix, k);
    return name;
}

// The screen, the trade-show flag and the winner's side are statics that outlive a test, so both
// SetUp and TearDown put them back. The bundles are written before Initialize, and each test
// starts with all four clips readable and the screen empty.
class JumbotronTest : public screen_test::ScreenTexturesTest {
protected:
    void SetUp() override
    {
        ScreenTexturesTest::SetUp();
        g_kiosk_Build = false;
        NisPlayer::Instance()->mWinnerSide = 0;
        // Each clip's frame k is filled with its own byte: clip number times 16 plus k, plus one.
        const char* clips[] = {"kickoff", "goal", "zibbo_wins", "brumm_wins"};
        // Frame 3 of "goal" (c = 1) is filled with 1 * 16 + 3 + 1 = 20. The clips take 1-16,
        // 17-32, 33-48 and 49-64, so one byte tells both clip and frame, and 0 can only mean a
        // texture that no clip has reached.
        for (int c = 0; c < 4; ++c) {
            std::vector<std::pair<std::string, std::vector<u8>>> frames;
            for (int k = 0; k < 16; ++k)
                frames.emplace_back(Frame(clips[c], k), screen_test::Plain(128, 128, 5, static_cast<u8>(c * 16 + k + 1)));
            WriteBundle(std::string("jumbotron/") + clips[c] + ".glt", frames);
        }
        Jumbotron::Initialize();
    }
    void TearDown() override
    {
        ServiceAll(); // no read outlives the test
        g_kiosk_Build = false;
        NisPlayer::Instance()->mWinnerSide = 0;
        // Only the winner's team test makes a game manager, and it destroys it itself when it runs
        // to its end; the check covers a test that stopped early.
        if (GameInfoManager::Exists())
            GameInfoManager::DestroyInstance();
        Jumbotron::Initialize();
        ScreenTexturesTest::TearDown();
    }
    static Jumbotron& J() { return Jumbotron::instance; }
    // Loads a clip class to the end; the byte of the frame texture "kickoff/frame000" afterwards.
    static int Load(eJumboType type)
    {
        // The class must be set first, because BeginLoad chooses the clip from it. A load can end
        // in JState_Ready or, when it fails, in JState_Nothing; the wait accepts both, so callers
        // check the state themselves.
        J().m_AnimationClass = type;
        J().BeginLoad();
        ServiceUntil([] { return J().m_State != JState_Loading; });
        return FirstByte("kickoff/frame000");
    }
};

} // namespace

TEST_F(JumbotronTest, InitializeEntersSixteenZeroFilledFramesAndNothingShows)
{
    for (int k = 0; k < 16; ++k) {
        const PlatTexture* t = glx_GetTex(glHash(Frame("kickoff", k).c_str()), false, false);
        ASSERT_NE(nullptr, t) << k;
        EXPECT_EQ(GXTex_CMPR, t->m_Format);
        EXPECT_EQ(128, t->m_Width);
        EXPECT_EQ(5, t->m_Levels);
        // CMPR takes half a byte per texel, so the five levels from 128 x 128 down to 8 x 8 take
        // 8192 + 2048 + 512 + 128 + 32 = 10912 bytes, and 10911 is the last index.
        EXPECT_EQ(0, t->m_SwizzledData[10911]) << k; // the last byte of the smallest level
    }
    EXPECT_EQ(JState_Nothing, J().m_State);
    EXPECT_EQ(Jumbo_Nothing, J().m_AnimationClass);
    EXPECT_EQ(0xFFFFFFFFu, J().m_CurrentTexture);
    EXPECT_EQ(-1, J().m_nCurrentFrame);
    EXPECT_EQ(16, J().m_nMaxNumFrames);
    // The field holds the seconds one frame lasts, not frames per second: 2/15 is about 0.1333 s.
    EXPECT_FLOAT_EQ(2.0f / 15.0f, J().m_fFramerate);
}

TEST_F(JumbotronTest, ALoadedClipIsReadyAndPlaysEachFrameForTwoFifteenthsOfASecondInALoop)
{
    J().m_AnimationClass = Jumbo_Goal;
    J().BeginLoad();
    EXPECT_EQ(JState_Loading, J().m_State);
    EXPECT_STREQ("goal", J().m_szPrefix);
    J().BeginPlaying(); // ignored while loading
    EXPECT_EQ(JState_Loading, J().m_State);
    EXPECT_EQ(0, FirstByte("kickoff/frame000")) << "nothing changes before the read lands";
    ServiceUntil([] { return J().m_State != JState_Loading; });
    ASSERT_EQ(JState_Ready, J().m_State) << "and stays ready until asked to play";
    EXPECT_EQ(0, J().m_nCurrentFrame);
    EXPECT_EQ(16, J().m_nNumFrames);
    EXPECT_STREQ("kickoff/frame000", J().m_szTexture);
    // The frames of "goal" arrive in the textures named after "kickoff", so the bytes run from 17
    // to 32 under unchanged names. Surfaces can therefore keep using the same sixteen hashes for
    // every clip.
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ(16 + k + 1, FirstByte(Frame("kickoff", k).c_str())) << k;
    Jumbotron::Update(1.0f);
    EXPECT_EQ(0xFFFFFFFFu, J().m_CurrentTexture) << "only a playing clip moves";

    J().BeginPlaying();
    // This is just short of 2/15 s, so the clip stays on frame 0, yet the update already publishes
    // that frame's hash. The next 0.0001 s brings the total to 0.1334 s and turns the frame over.
    Jumbotron::Update(0.1333f);
    EXPECT_EQ(glHash("kickoff/frame000"), J().m_CurrentTexture);
    EXPECT_EQ(0, J().m_nCurrentFrame);
    Jumbotron::Update(0.0001f);
    EXPECT_EQ(1, J().m_nCurrentFrame);
    EXPECT_EQ(glHash("kickoff/frame001"), J().m_CurrentTexture);
    // 15 more frames of 2/15 s close the 2.13-second loop.
    float looped = 0.1334f;
    // Each step is slightly longer than a frame, so it moves exactly one frame on; the excess over
    // the whole loop is about 0.001 s, too little to skip one. At k = 16 the index wraps to 0,
    // after 16 * 0.1334 = 2.1344 s.
    for (int k = 2; k <= 16; ++k) {
        Jumbotron::Update(0.1334f);
        looped += 0.1334f;
        EXPECT_EQ(k % 16, J().m_nCurrentFrame);
    }
    EXPECT_NEAR(2.13f, looped, 0.01f);
    EXPECT_STREQ("kickoff/frame000", J().m_szTexture);
    Jumbotron::Update(0.0f); // the paused game holds the frame
    EXPECT_EQ(0, J().m_nCurrentFrame);

    // Stopping only takes the clip off the surfaces and keeps it loaded in the ready state. Reset
    // then forgets the clip, its class and its frame count.
    J().StopPlaying();
    EXPECT_EQ(JState_Ready, J().m_State);
    EXPECT_EQ(0xFFFFFFFFu, J().m_CurrentTexture) << "the surfaces show their own texture";
    J().Reset();
    EXPECT_EQ(JState_Nothing, J().m_State);
    EXPECT_EQ(Jumbo_Nothing, J().m_AnimationClass);
    EXPECT_EQ(-1, J().m_nCurrentFrame);
    EXPECT_EQ(0, J().m_nNumFrames);
}

TEST_F(JumbotronTest, TheClipFollowsItsClassTheWinnersTeamAndTheTradeShowBuild)
{
    // In the trade-show build the kick-off clip stays and every other class listed gives "goal",
    // whoever won. Otherwise the winner's class follows the winning side's team, and a team
    // without a clip of its own, such as TEAM_TANDRO, falls back to the kick-off.
    const struct {
        eJumboType type;
        bool kiosk;
        bool awayWon;
        eTeamID away;
        int clip; // 0 kickoff, 1 goal, 2 zibbo_wins, 3 brumm_wins
    } cases[] = {
        {Jumbo_Kickoff, false, false, TEAM_TANDRO, 0},      {Jumbo_Goal, false, false, TEAM_TANDRO, 1},
        {Jumbo_ZibboWins, false, false, TEAM_TANDRO, 2},    {Jumbo_BrummWins, false, false, TEAM_TANDRO, 3},
        {Jumbo_WinnerCaptain, false, false, TEAM_TANDRO, 2}, // the home side is Zibbo's
        {Jumbo_WinnerCaptain, false, true, TEAM_BRUMM, 3},  {Jumbo_WinnerCaptain, false, true, TEAM_TANDRO, 0},
        {Jumbo_Kickoff, true, false, TEAM_TANDRO, 0},       {Jumbo_BrummWins, true, false, TEAM_TANDRO, 1},
        {Jumbo_WinnerCaptain, true, true, TEAM_TANDRO, 1},
    };
    GameInfoManager* info = GameInfoManager::CreateInstance();
    info->SetMode(GM_FRIENDLY);
    ASSERT_NE(nullptr, info->GetCurrentGameInfo());
    info->GetCurrentGameInfo()->mTeamIndex[0] = TEAM_ZIBBO;
    for (const auto& c : cases) {
        g_kiosk_Build = c.kiosk;
        NisPlayer::Instance()->mWinnerSide = c.awayWon ? 1 : 0;
        info->GetCurrentGameInfo()->mTeamIndex[1] = c.away;
        // The first frame's byte is 1, 17, 33 or 49 for clips 0 to 3.
        EXPECT_EQ(c.clip * 16 + 1, Load(c.type)) << c.type << " " << c.kiosk << " " << c.away;
        EXPECT_EQ(JState_Ready, J().m_State);
    }
    // Without a game the winner's clip is the kick-off one.
    GameInfoManager::DestroyInstance();
    // The last row left the flag set, which would turn the winner's clip into "goal" and give 17
    // instead of 1.
    g_kiosk_Build = false;
    EXPECT_EQ(1, Load(Jumbo_WinnerCaptain));
}

TEST_F(JumbotronTest, TheTradeShowBuildPlaysAllButTheKickOffAtDoubleSpeed)
{
    g_kiosk_Build = true;
    for (const eJumboType type : {Jumbo_Kickoff, Jumbo_Goal}) {
        Load(type);
        J().BeginPlaying();
        // 0.07 s lies between the doubled speed's 1/15 s (about 0.067) and the normal 2/15 s
        // (about 0.133), so "goal" has moved to frame 1 while the kick-off is still on frame 0.
        Jumbotron::Update(0.07f);
        Jumbotron::Update(0.0f);
        EXPECT_EQ(type == Jumbo_Kickoff ? 0 : 1, J().m_nCurrentFrame) << type;
    }
}

TEST_F(JumbotronTest, CallsAtTheWrongTimeOrForNoClipAreRefusedWithAnError)
{
    // These values name no clip, with -1 testing the lower end. The refusal comes before any read
    // starts, so the state never becomes JState_Loading.
    for (const int type : {0, 6, -1}) {
        zkCapturePrints prints;
        J().m_AnimationClass = static_cast<eJumboType>(type);
        J().BeginLoad();
        EXPECT_NE(std::string::npos, prints.Take().find("Error: ")) << type;
        EXPECT_EQ(JState_Nothing, J().m_State);
    }
    J().m_AnimationClass = Jumbo_Kickoff;
    J().BeginLoad();
    {
        zkCapturePrints prints;
        // Overwriting the class during a load doesn't redirect it: the prefix stays the one the
        // accepted BeginLoad chose, and the error text names that clip.
        J().m_AnimationClass = Jumbo_Goal;
        J().BeginLoad();
        J().Reset();
        const std::string text = prints.Take();
        EXPECT_NE(std::string::npos, text.find("Error: the big screen is still loading \"kickoff\""));
        EXPECT_NE(std::string::npos, text.find("Error: the big screen cannot be reset while it loads"));
    }
    EXPECT_EQ(JState_Loading, J().m_State);
    EXPECT_STREQ("kickoff", J().m_szPrefix);
    ServiceUntil([] { return J().m_State != JState_Loading; });
    EXPECT_EQ(1, FirstByte("kickoff/frame000")) << "the first clip arrived";
    EXPECT_EQ(JState_Ready, J().m_State);
}

TEST_F(JumbotronTest, AClipThatCannotBeReadOrIsDamagedLeavesTheScreenDark)
{
    // The three clips fail in different ways: a file too short to be a bundle, a well-formed
    // bundle with frames of the wrong size, and a missing file.
    mDisc.Write("art/jumbotron/goal.glt", {1, 2, 3});
    // The "brumm_wins" frames are too small for the screen's textures.
    WriteBundle("jumbotron/brumm_wins.glt", {{"brumm_wins/frame000", screen_test::Plain(64, 64, 5, 9)}});
    mDisc.Remove("art/jumbotron/zibbo_wins.glt");
    for (const eJumboType type : {Jumbo_Goal, Jumbo_BrummWins, Jumbo_ZibboWins}) {
        zkCapturePrints prints;
        // 0 shows that the failed load left the zero fill of Initialize untouched. This holds only
        // while no clip has loaded, so the good kick-off load has to come last.
        EXPECT_EQ(0, Load(type)) << type;
        EXPECT_NE(std::string::npos, prints.Take().find("Error: ")) << type;
        EXPECT_EQ(JState_Nothing, J().m_State) << type;
        EXPECT_EQ(0, J().m_nNumFrames);
    }
    EXPECT_EQ(1, Load(Jumbo_Kickoff)) << "the screen can load again";
}

TEST_F(JumbotronTest, AReadStartedBeforeTheScreenWasSetUpAgainBringsNothing)
{
    J().m_AnimationClass = Jumbo_Goal;
    J().BeginLoad();
    // Setting up again drops the loading state, so the next BeginLoad is accepted although the old
    // read hasn't finished.
    Jumbotron::Initialize(); // the next match's screen, while the old read is still on its way
    // If the stale read were taken for the new one, the wait would end on it and the byte would be
    // 17.
    EXPECT_EQ(1, Load(Jumbo_Kickoff)); // the stale "goal" read lands first and is dropped
    EXPECT_EQ(JState_Ready, J().m_State);
    // Any read still pending is completed here, to show that nothing overwrites the kick-off frame
    // later.
    ServiceAll();
    EXPECT_EQ(1, FirstByte("kickoff/frame000"));
}

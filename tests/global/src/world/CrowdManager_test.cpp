// The crowd billboards: the shared zero-filled texture, the eight-frame animation through "crowd/frame", the
// moods and their bundles unpacked into the shared texture under a restored remap, goals and the kick-off reset
// through the game events, and bundles that cannot be shown.
#include "global/src/world/CrowdManager.h"

#include "engine/global/src/eventman/zkEventManager.h"
#include "engine/global/src/gl/glConstant.h"
#include "global/src/gevent/GameEventData.h"
#include "global/src/gevent/GameEventDestinations.h"
#include "global/src/gevent/GameEvents.h"
#include "tests/engine/global/src/core/zkCapturePrints.h"
#include "tests/global/src/world/ScreenTextures.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using screen_test::FirstByte;

// Each bundle is filled with one byte of its own, so the first byte of the shared texture tells
// which bundle landed last. Neither value is 0, which stands for "nothing loaded yet".
constexpr u8 kIdle = 0x11;
constexpr u8 kHappy = 0x22;

// Hands the hash back unchanged. The last test compares its address, to see that a crowd load puts
// back the callback it found installed.
u32 Sentinel(u32 hash)
{
    return hash;
}

class CrowdManagerTest : public screen_test::ScreenTexturesTest {
protected:
    void SetUp() override
    {
        ScreenTexturesTest::SetUp();
        // Both images have the size and level count of the shared texture, 256 by 512 with 6
        // levels. An image of another size is turned down, as the last test shows.
        WriteBundle("crowd/idle.glt", {{"idle/idle", screen_test::Plain(256, 512, 6, kIdle)}});
        WriteBundle("crowd/happy.glt", {{"happy/happy", screen_test::Plain(256, 512, 6, kHappy)}});
        EventManager::SetSetupDestArray(SetupGameEventDestinations);
        EventManager::Create(64, 64);
        g_pEventManager->AddEventHandler(CrowdManager::EventHandler, CrowdManager::Instance(), 0xFFFFFFFFu);
        CrowdManager::Initialize();
    }
    void TearDown() override
    {
        // Reads still under way land while the texture memory and the event manager exist. The
        // crowd is a static instance that outlives the test, so it is initialized again for the
        // next one.
        ServiceAll();
        EventManager::Destroy();
        CrowdManager::Initialize();
        ScreenTexturesTest::TearDown();
    }
    static CrowdManager& C() { return CrowdManager::instance; }
    static float FrameConstant()
    {
        // The constant holds the same value in x and w, and every read through here checks that as
        // well.
        zkVector4 v{};
        EXPECT_TRUE(glConstantGet("crowd/frame", v));
        EXPECT_EQ(v.x, v.w);
        return v.x;
    }
    // Dispatches the events posted and lets every read land.
    static void Deliver()
    {
        // The order matters: the handler starts the read during the dispatch, so servicing first
        // would find nothing to complete.
        g_pEventManager->DispatchEvents();
        ServiceAll();
    }
};

} // namespace

TEST_F(CrowdManagerTest, TheSharedTextureIsZeroUntilTheFirstLoadAndItsHandleComesWithTheFirstUpdate)
{
    const PlatTexture* t = glx_GetTex(glHash("idle/idle"), false, false);
    ASSERT_NE(nullptr, t);
    EXPECT_EQ(GXTex_CMPR, t->m_Format);
    EXPECT_EQ(256, t->m_Width);
    EXPECT_EQ(512, t->m_Height);
    EXPECT_EQ(6, t->m_Levels);
    EXPECT_EQ(0, FirstByte("idle/idle"));
    EXPECT_EQ(Crowd_Idle, C().m_State);
    EXPECT_EQ(-1, C().m_nCurrentFrame);
    EXPECT_EQ(0xFFFFFFFFu, C().GetTextureHandle(123));
    CrowdManager::Update(0.0f);
    EXPECT_EQ(glHash("idle/idle"), C().GetTextureHandle(123));
    EXPECT_EQ(0, FirstByte("idle/idle")) << "billboards show the zero texture until a mood loads";
}

TEST_F(CrowdManagerTest, FramesStepEveryTwoFifteenthsAndTheHappyMoodPlaysTheIdleImagesFaster)
{
    // A frame lasts 2/15 s, about 0.13333. After 0.1333 s no frame has begun, and the further
    // 0.0001 s in the loop's first pass brings on frame 0. Each later step of 0.1334 s moves one
    // frame, so the ninth pass wraps from frame 7 back to 0.
    CrowdManager::Update(0.1333f);
    EXPECT_EQ(-1, C().m_nCurrentFrame);
    for (int k = 0; k < 9; ++k) {
        CrowdManager::Update(k == 0 ? 0.0001f : 0.1334f);
        EXPECT_EQ(k % 8, C().m_nCurrentFrame);
        EXPECT_FLOAT_EQ(static_cast<float>(k % 8) * 0.125f, FrameConstant()) << k;
    }
    // Leaves some time on the clock, so that the reset to zero by the change of mood can be seen.
    CrowdManager::Update(0.05f);
    C().SetState(Crowd_Happy);
    EXPECT_EQ(0, C().m_nCurrentFrame);
    EXPECT_EQ(0.0f, C().m_fTime);
    EXPECT_EQ(0.0f, FrameConstant());
    EXPECT_EQ(1.625f, C().m_fAnimScale);
    ServiceAll();
    EXPECT_EQ(kIdle, FirstByte("idle/idle")) << "the happy crowd shows the idle images";
    // 0.0821 x 1.625 = 0.1334, just over one frame. The excess is dropped: the next 0.05 s leaves
    // exactly 0.05 x 1.625 = 0.08125 on the clock.
    CrowdManager::Update(0.0821f); // 0.1334 s of animation
    EXPECT_EQ(1, C().m_nCurrentFrame);
    CrowdManager::Update(0.05f);
    C().SetState(Crowd_Happy); // unchanged: nothing restarts
    EXPECT_FLOAT_EQ(0.08125f, C().m_fTime);
}

TEST_F(CrowdManagerTest, AGoalExcitesTheCrowdOnceAndTheKickOffResetCalmsIt)
{
    ASSERT_NE(nullptr, PostGameEvent<GoalScoredData>(GE_GOAL_SCORED));
    Deliver();
    EXPECT_EQ(Crowd_Excited, C().m_State);
    EXPECT_EQ(1.0f, C().m_fAnimScale);
    // The excited mood takes its images from the happy bundle but plays them at normal speed. They
    // arrive under the name idle/idle, since the billboards keep one texture for all moods.
    EXPECT_EQ(kHappy, FirstByte("idle/idle"));
    // A second goal while excited reloads nothing.
    C().m_fTime = 0.05f;
    // A byte found in neither bundle: a reload would overwrite it with kHappy.
    glx_GetTex(glHash("idle/idle"), false, false)->m_SwizzledData[0] = 0x77;
    ASSERT_NE(nullptr, PostGameEvent<GoalScoredData>(GE_GOAL_SCORED));
    Deliver();
    EXPECT_EQ(0.05f, C().m_fTime);
    EXPECT_EQ(0x77, FirstByte("idle/idle"));

    ASSERT_TRUE(PostGameEvent(GE_KICKOFF_RESET_DONE));
    Deliver();
    EXPECT_EQ(Crowd_Idle, C().m_State);
    EXPECT_EQ(kIdle, FirstByte("idle/idle"));
    ASSERT_TRUE(PostGameEvent(GE_KICKOFF_RESET_DONE));
    // The post has only queued the event, so this time is in place before the handler runs. A
    // change of mood would set it back to 0.
    C().m_fTime = 0.05f;
    Deliver();
    EXPECT_EQ(0.05f, C().m_fTime) << "already calm";
}

TEST_F(CrowdManagerTest, AGoalWithoutItsRecordIsReportedAndIgnored)
{
    // The first case posts the event with no data at all, the second with data of another event's
    // type.
    const struct {
        bool record;
        const char* error;
    } cases[] = {
        {false, "Error: Trying to get event data on event with none!\n"},
        {true, "Error: GetData() failed! Data types do not match!\n"},
    };
    for (const auto& c : cases) {
        zkCapturePrints prints;
        if (c.record)
            ASSERT_NE(nullptr, PostGameEvent<PlayerAttackData>(GE_GOAL_SCORED));
        else
            ASSERT_TRUE(PostGameEvent(GE_GOAL_SCORED));
        ASSERT_TRUE(PostGameEvent(GE_KICKOFF_READY)); // other events are not the crowd's
        Deliver();
        // The whole output has to match, so this also proves that GE_KICKOFF_READY printed
        // nothing.
        EXPECT_EQ(c.error, prints.Take());
        EXPECT_EQ(Crowd_Idle, C().m_State);
        EXPECT_EQ(0, FirstByte("idle/idle"));
    }
}

TEST_F(CrowdManagerTest, ImagesThatCannotBeShownChangeNothingAndTheRemapIsRestored)
{
    glx_SetLoadCallback(Sentinel);
    // An image of another size.
    WriteBundle("crowd/happy.glt", {{"happy/happy", screen_test::Plain(128, 128, 6, kHappy)}});
    {
        zkCapturePrints prints;
        C().SetState(Crowd_Excited);
        ServiceAll();
        EXPECT_NE(std::string::npos, prints.Take().find("Error: crowd images that do not fit"));
    }
    EXPECT_EQ(0, FirstByte("idle/idle"));
    // Setting the callback returns the one before it, so this reads the current callback and
    // leaves it in place.
    EXPECT_EQ(Sentinel, glx_SetLoadCallback(Sentinel));
    // Missing images.
    mDisc.Remove("art/crowd/idle.glt");
    {
        zkCapturePrints prints;
        // The failed load still left the mood at Crowd_Excited. That makes this call a real
        // change, which starts a read; an unchanged mood would do nothing and report nothing.
        C().SetState(Crowd_Idle);
        ServiceAll();
        EXPECT_NE(std::string::npos, prints.Take().find("Error: the crowd images crowd/idle.glt cannot be read"));
    }
    EXPECT_EQ(Crowd_Idle, C().m_State);
    // The shared texture gone with its memory before the read lands: the read is dropped.
    WriteBundle("crowd/happy.glt", {{"happy/happy", screen_test::Plain(256, 512, 6, kHappy)}});
    C().SetState(Crowd_Excited);
    // Falls between the start of the read and its landing in ServiceAll. The texture's name is
    // then unknown, for which FirstByte gives -1.
    ASSERT_TRUE(glxInitMemory());
    ServiceAll();
    EXPECT_EQ(-1, FirstByte("idle/idle"));
    EXPECT_EQ(Sentinel, glx_SetLoadCallback(nullptr));
}

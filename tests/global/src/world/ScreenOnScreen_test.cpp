// The default disc's crowd images and big-screen clip drawn by the whole back end on the executor, headless, from
// straight above: a crowd billboard shows the idle images, moving from frame to frame, then after a goal the
// more colourful happy ones; a big-screen surface shows the frame the playing clip is on, a new picture each frame.
#include "engine/global/src/core/zkFile.h"
#include "engine/global/src/eventman/zkEventManager.h"
#include "engine/global/src/gl/GLInventory.h"
#include "global/src/gevent/GameEventData.h"
#include "global/src/gevent/GameEventDestinations.h"
#include "global/src/gevent/GameEvents.h"
#include "global/src/render/DrawableObject.h"
#include "global/src/world/CrowdManager.h"
#include "global/src/world/Jumbotron.h"
#include "platform/dvd/DVD.h"
#include "tests/engine/global/src/core/zkCapturePrints.h"
#include "tests/global/src/render/TopDownScreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace top_down;

class ScreenOnScreen : public TopDownScreen {
protected:
    void SetUp() override
    {
        TopDownScreen::SetUp();
        DVDSetRoot(ZK_SOURCE_DIR "/data");
        zkInitFileSystem();
        EventManager::SetSetupDestArray(SetupGameEventDestinations);
        EventManager::Create(64, 64);
        g_pEventManager->AddEventHandler(CrowdManager::EventHandler, CrowdManager::Instance(), 0xFFFFFFFFu);
    }
    void TearDown() override
    {
        for (int i = 0; i < 50; ++i)
            zkServiceFileSystem();
        EventManager::Destroy();
        DVDSetRoot("data");
        TopDownScreen::TearDown();
    }
    // A billboard on the left and a big-screen surface on the right, both 10 m squares on the ground.
    void MakeScene()
    {
        const u8 white[4] = {255, 255, 255, 255};
        const s8 up[3] = {0, 0, 64};
        GlgBundle bundle;
        bundle.m_models = {Quad(1, V(0, 0, 0), V(5, 0, 0), V(0, 5, 0), white, up, GLB_None, true)};
        mpModels = LoadModels(BuildModelFile({bundle}, false), 1);
        ASSERT_NE(nullptr, mpModels);
        mCrowd.m_pModel = mScreen.m_pModel = mpModels;
        mCrowd.m_pWorldContext = mScreen.m_pWorldContext = &mWorld;
        mCrowd.m_uObjectCreationFlags = eOC_CROWD | eOC_NO_LIGHT;
        mScreen.m_uObjectCreationFlags = eOC_JUMBOTRON | eOC_NO_LIGHT;
        mCrowd.m_matWorld.SetTranslation(V(-15, 0, 0));
        mScreen.m_matWorld.SetTranslation(V(15, 0, 0));
    }
    std::vector<u32> Frame(const std::string& name)
    {
        BeginTopDownFrame({GLV_Shadowed, GLV_Unshadowed});
        mCrowd.Draw();
        mScreen.Draw();
        return EndTopDownFrame("screen_on_screen_" + name);
    }
    static void ServiceReads()
    {
        for (int i = 0; i < 50; ++i)
            zkServiceFileSystem();
    }

    // The mean over the pixels of the 9 m square round a ground point of |a - b| (summed over the channels), or,
    // with b empty, of a's colourfulness (a pixel's largest channel less its smallest).
    static u32 BoxMean(const std::vector<u32>& a, const std::vector<u32>& b, f32 cx, f32 cy)
    {
        u64 sum = 0, n = 0;
        for (f32 y = cy - 4.5f; y <= cy + 4.5f; y += 0.1f) {
            for (f32 x = cx - 4.5f; x <= cx + 4.5f; x += 0.1f, ++n) {
                const u32 p = At(a, x, y);
                if (b.empty()) {
                    const u32 c[3] = {Channel(p, 0), Channel(p, 1), Channel(p, 2)};
                    sum += std::max({c[0], c[1], c[2]}) - std::min({c[0], c[1], c[2]});
                    continue;
                }
                const u32 q = At(b, x, y);
                for (int k = 0; k < 3; ++k)
                    sum += static_cast<u64>(
                        std::abs(static_cast<int>(Channel(p, k)) - static_cast<int>(Channel(q, k))));
            }
        }
        return static_cast<u32>(sum / std::max<u64>(n, 1));
    }

    glModel* mpModels = nullptr;
    DrawableModel mCrowd;
    DrawableModel mScreen;
};

} // namespace

TEST_F(ScreenOnScreen, TheBillboardShowsTheMoodsImagesAndTheBigScreenItsCurrentFrame)
{
    if (!StartGraphics())
        GTEST_SKIP() << "no headless OpenGL 3.3 context";
    GLInventory::Create();
    zkCapturePrints prints;
    MakeScene();
    CrowdManager::Initialize();
    Jumbotron::Initialize();
    const std::vector<u32> none;

    // The happy mood plays the idle images: a seated crowd, muted, on the move from one frame to the next.
    CrowdManager::instance.SetState(Crowd_Happy);
    CrowdManager::Update(0.0f);
    const std::vector<u32> empty = Frame("empty");
    ServiceReads();
    const std::vector<u32> idle = Frame("idle");
    EXPECT_LT(20u, BoxMean(idle, empty, -15, 0)) << "the idle images, not the empty texture";
    CrowdManager::Update(0.14f);
    EXPECT_LT(3u, BoxMean(Frame("idle_next"), idle, -15, 0)) << "the crowd moves from frame to frame";

    // A goal: the happy images, the crowd on its feet in its bright colours.
    ASSERT_NE(nullptr, PostGameEvent<GoalScoredData>(GE_GOAL_SCORED));
    g_pEventManager->DispatchEvents();
    ServiceReads();
    CrowdManager::Update(0.0f);
    const std::vector<u32> happy = Frame("happy");
    EXPECT_LT(30u, BoxMean(happy, idle, -15, 0)) << "the mood changes the crowd's pixels";
    EXPECT_LT(BoxMean(idle, none, -15, 0) + 10, BoxMean(happy, none, -15, 0)) << "the cheering crowd is more colourful";

    // The kick-off clip: each frame its own picture.
    Jumbotron::instance.m_AnimationClass = Jumbo_Kickoff;
    Jumbotron::instance.BeginLoad();
    ServiceReads();
    ASSERT_EQ(JState_Ready, Jumbotron::instance.m_State);
    Jumbotron::instance.BeginPlaying();
    for (int k = 0; k < 5; ++k)
        Jumbotron::Update(0.14f);
    ASSERT_EQ(5, Jumbotron::instance.m_nCurrentFrame);
    const std::vector<u32> frame5 = Frame("frame5");
    Jumbotron::Update(0.14f);
    ASSERT_EQ(6, Jumbotron::instance.m_nCurrentFrame);
    const std::vector<u32> frame6 = Frame("frame6");
    EXPECT_LT(30u, BoxMean(frame5, empty, 15, 0)) << "the clip's picture, not the empty texture";
    EXPECT_LT(8u, BoxMean(frame6, frame5, 15, 0)) << "the big screen changes from frame to frame";
    Jumbotron::instance.StopPlaying();
    const std::vector<u32> stopped = Frame("stopped");
    EXPECT_RGB(255, 255, 255, At(stopped, 15, 0), "the surface's own white texture");
    EXPECT_EQ(std::string::npos, prints.Take().find("Error: "));
}

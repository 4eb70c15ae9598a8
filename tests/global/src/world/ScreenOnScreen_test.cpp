// The default disc's crowd images and big-screen clip drawn by the whole back end on the executor, headless, from
// straight above: a crowd billboard shows the idle images, then after a goal the happy ones; a big-screen surface
// shows the frame the playing clip is on.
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

    // The happy mood plays the idle images: dull colours (red at most 90).
    CrowdManager::instance.SetState(Crowd_Happy);
    ServiceReads();
    CrowdManager::Update(0.0f);
    const std::vector<u32> idle = Frame("idle");
    EXPECT_GT(110u, Channel(At(idle, -15, 0), 0));
    EXPECT_LT(40u, Channel(At(idle, -15, 0), 0)) << "the idle images, not the empty texture";

    // A goal: the happy images in bright colours (red 230 or more).
    ASSERT_NE(nullptr, PostGameEvent<GoalScoredData>(GE_GOAL_SCORED));
    g_pEventManager->DispatchEvents();
    ServiceReads();
    const std::vector<u32> happy = Frame("happy");
    EXPECT_LT(200u, Channel(At(happy, -15, 0), 0));

    // The kick-off clip, frame k of colour (16 k, 200, 40), on frame 5.
    Jumbotron::instance.m_AnimationClass = Jumbo_Kickoff;
    Jumbotron::instance.BeginLoad();
    ServiceReads();
    ASSERT_EQ(JState_Ready, Jumbotron::instance.m_State);
    Jumbotron::instance.BeginPlaying();
    for (int k = 0; k < 5; ++k)
        Jumbotron::Update(0.14f);
    ASSERT_EQ(5, Jumbotron::instance.m_nCurrentFrame);
    const std::vector<u32> frame5 = Frame("frame5");
    EXPECT_RGB(80, 200, 40, At(frame5, 15, 0), "frame 5");
    Jumbotron::instance.StopPlaying();
    const std::vector<u32> stopped = Frame("stopped");
    EXPECT_RGB(255, 255, 255, At(stopped, 15, 0), "the surface's own white texture");
    EXPECT_EQ(std::string::npos, prints.Take().find("Error: "));
}

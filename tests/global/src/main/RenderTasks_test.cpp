// The render frame tasks: matrices and aspect per state, views without a matrix, skinning per setting, shader
// constants from their keys, the stadium's extras in the pause menu, the inventory's time in replays, and the
// order of the begin and end of a frame.
#include "tests/CallTraceHelpers.h"
#include "engine/global/src/core/zkConfig.h"
#include "engine/global/src/effects/ParticleSystem.h"
#include "engine/global/src/gl/GLInventory.h"
#include "engine/global/src/gl/glAnim.h"
#include "engine/global/src/gl/glConstant.h"
#include "engine/global/src/gl/glMatrix.h"
#include "engine/global/src/gl/glModel.h"
#include "engine/global/src/gl/glPoly2.h"
#include "engine/global/src/gl/glQuad3.h"
#include "engine/global/src/gl/glRasterState.h"
#include "engine/global/src/gl/glTexture.h"
#include "engine/global/src/gl/glStartup.h"
#include "engine/global/src/gl/glView.h"
#include "global/src/ai/CharacterTemplates.h"
#include "global/src/ai/cGame.h"
#include "global/src/camera/cCameraManager.h"
#include "global/src/db/GameInfoManager.h"
#include "global/src/main/BeginFrameTask.h"
#include "global/src/main/EndFrameTask.h"
#include "global/src/main/GameRenderTask.h"
#include "global/src/main/main.h"
#include "global/src/render/CharacterShadows.h"
#include "global/src/render/NisPlayer.h"
#include "global/src/render/PresentationHandlers.h"
#include "global/src/render/ReplayManager.h"
#include "global/src/ai/Blinker.h"
#include "global/src/world/CrowdManager.h"
#include "global/src/world/Jumbotron.h"
#include "global/src/world/ScreenEffects.h"
#include "global/src/world/WorldLoaders.h"
#include "global/src/world/WorldManager.h"
#include "platform/vi/VI.h"
#include "engine/qorra/src/glPlat/glxTexture.h"
#include "tests/engine/global/src/gl/GlTestDisc.h"
#include "tests/engine/global/src/gl/ViewPackets.h"
#include "tools/gl/GlTexelEncoder.h"
#include "tests/global/src/world/TestStadium.h"

#include <gtest/gtest.h>

#include <memory>

#include <cmath>

namespace {

// Fixture for the frame tasks. They work through globals and singletons that outlive a single
// test, so whatever a test changes has to be put back, either in TearDown or by the test itself.
class RenderTasksTest : public ::testing::Test {
protected:
    GlTestDisc mDisc; // start-up loads the (empty) global bundle from it
    // Headless mode is chosen before the graphics start up. The configuration is cleared so that
    // keys set or registered by an earlier test do not decide what the tasks read here.
    void SetUp() override
    {
        VISetHeadless(true);
        ASSERT_TRUE(glStartup());
        zkTaskManager::Startup(GAMESTATE_PLAY);
        GameInfoManager::CreateInstance();
        GLInventory::Create();
        Config::Global().Clear();
        GameRenderTask::ResetStatics();
    }
    // The game, the characters and the world are made only by the tests that need them, yet they
    // are taken down here for all. The skinning methods go back to both for gameplay and blend for
    // replays, and the replay time to zero, because tests assign them directly.
    void TearDown() override
    {
        WorldManager::DestroyWorld();
        DestroyGame();
        DestroyCharacters();
        GameInfoManager::DestroyInstance();
        zkTaskManager::Shutdown();
        Config::Global().Clear();
        BeginFrameTask::s_GameplaySkin = eModelSkin_Both;
        BeginFrameTask::s_ReplaySkin = eModelSkin_Blend;
        GameRenderTask::ResetStatics();
        ReplayManager::Instance()->mTime = 0.0f;
    }
    // Writes the two state fields straight into the task manager, without asking it for a
    // transition. The previous state matters because the pause menu behaves according to the state
    // it was entered from.
    void SetState(u32 state, u32 prev = GAMESTATE_PLAY)
    {
        zkTaskManager::m_pInstance->m_CurrState = state;
        zkTaskManager::m_pInstance->m_PrevState = prev;
    }
    static zkMatrix4 Projection(eGLView view)
    {
        zkMatrix4 m;
        EXPECT_TRUE(glGetMatrix(glViewGetProjectionMatrix(view), m)) << view;
        return m;
    }
    // The first diagonal element is the cotangent of half the field of view across the width, and
    // the second is that times the aspect, so their quotient is width over height. At 60 degrees
    // and 1.25 they are about 1.732 and 2.165.
    static float Aspect(eGLView view)
    {
        const zkMatrix4 m = Projection(view);
        return m.m22 / m.m11;
    }
};

} // namespace

// The pause menu takes its aspect from the state beneath it: 1.332 over a cut-scene, 1.25 over
// play. With widescreen on, the state no longer matters and the rows expect 1.666.
TEST_F(RenderTasksTest, AspectPerStateAndWidescreen)
{
    const struct {
        bool mbWide;
        u32 mState;
        u32 mPrev;
        float mfWant;
    } cases[] = {
        {false, GAMESTATE_PLAY, GAMESTATE_FRONT_END, 1.25f},
        {false, GAMESTATE_CUTSCENE, GAMESTATE_PLAY, 1.3323944f},
        {false, GAMESTATE_INGAME_MENU, GAMESTATE_CUTSCENE, 1.3323944f}, // paused during a cut-scene
        {false, GAMESTATE_INGAME_MENU, GAMESTATE_PLAY, 1.25f},
        {false, GAMESTATE_FRONT_END, GAMESTATE_STARTUP, 1.25f},
        {true, GAMESTATE_PLAY, GAMESTATE_FRONT_END, 1.666f},
        {true, GAMESTATE_CUTSCENE, GAMESTATE_PLAY, 1.666f},
        {true, GAMESTATE_FRONT_END, GAMESTATE_PLAY, 1.666f},
    };
    // Sixty degrees gives a half angle of 30, so the width element checked after the loop is 1 /
    // tan(30°), about 1.732, whatever the aspect of the last row.
    cCameraManager::m_fFOV = 60.0f;
    for (const auto& c : cases) {
        GameInfoManager::s_pInstance->mUserInfo.mVisualOptions.mIsWidescreen = c.mbWide;
        SetState(c.mState, c.mPrev);
        // A new frame puts the views back on the identity, so the matrices have to be set up after
        // it. In the other order the aspects below would be lost.
        glBeginFrame();
        SetupMatrices();
        EXPECT_NEAR(c.mfWant, Aspect(GLV_Characters), 1e-5f) << c.mState << " wide " << c.mbWide;
        EXPECT_NEAR(c.mfWant, Aspect(GLV_Transitions3D), 1e-5f) << c.mState << " wide " << c.mbWide;
    }
    // The game projection's field of view (across the width) comes from the camera in degrees; the front end's
    // is 27 degrees.
    EXPECT_NEAR(1.0f / std::tan(30.0f * 3.14159265f / 180.0f), Projection(GLV_Characters).m11, 1e-4f);
    // 0.471239 is 27 degrees in radians. Half of it gives 1 / tan(13.5°), about 4.165, which shows
    // that the camera's 60 degrees does not reach this view.
    EXPECT_NEAR(1.0f / std::tan(0.471239f / 2.0f), Projection(GLV_Stage3D_FG).m11, 1e-4f);
    // Projections are in the graphics processor's layout: eye depth goes to clip w through row 4.
    EXPECT_EQ(-1.0f, Projection(GLV_Characters).m43);
    EXPECT_EQ(glGetIdentityMatrix(), glViewGetViewMatrix(GLV_CameraSpace));
    EXPECT_EQ(reinterpret_cast<void*>(cb_ParticleLighting), reinterpret_cast<void*>(ParticleSystem::m_LightingCallback));
}

TEST_F(RenderTasksTest, ViewsLeftWithoutAMatrixAreNotDrawn)
{
    glBeginFrame();
    SetupMatrices();
    const eGLView drawn[] = {GLV_Stage, GLV_FrontEnd, GLV_Characters, GLV_CoPlanar, GLV_Transitions3D};
    for (eGLView v : drawn)
        EXPECT_TRUE(glViewWillDraw(v)) << v;

    // A view given no matrix is skipped, not drawn with a handle that names nothing; the handle is never read.
    glViewSetProjectionMatrix(GLV_Characters, GL_INVALID_MATRIX);
    EXPECT_FALSE(glViewWillDraw(GLV_Characters));
    zkMatrix4 m;
    EXPECT_FALSE(glGetMatrix(GL_INVALID_MATRIX, m));
    // The lookup reports failure, and the matrix still reads 1 here, so the result has to be
    // checked: the contents alone do not tell a failed lookup from an identity.
    EXPECT_EQ(1.0f, m.m11);
    EXPECT_TRUE(glViewWillDraw(GLV_Stage));
    // The identity stays available for the camera-space view, and the next frame starts every view on it.
    EXPECT_EQ(glGetIdentityMatrix(), glViewGetViewMatrix(GLV_CameraSpace));
    glBeginFrame();
    EXPECT_TRUE(glViewWillDraw(GLV_Characters));
}

TEST_F(RenderTasksTest, ModelTypePerSkinningSetting)
{
    // The wanted type is 1 for blended skinning and 0 otherwise. With both allowed in gameplay,
    // play gives 0, while cut-scenes and replays give 1 if the replay method is blend and a world
    // is loaded. Rigid gameplay holds a cut-scene at 0 even with blend set for replays, but a
    // captain's special shot in play gives 1 there too.
    const struct {
        eModelSkinMethod mGameplay;
        eModelSkinMethod mReplay;
        bool mbWorld;
        u32 mState;
        bool mbSpecialShot;
        s32 mWant;
    } cases[] = {
        {eModelSkin_Both, eModelSkin_Blend, true, GAMESTATE_PLAY, false, 0},
        {eModelSkin_Both, eModelSkin_Blend, true, GAMESTATE_REPLAY_PRESENTATION, false, 1},
        {eModelSkin_Both, eModelSkin_Blend, true, GAMESTATE_CUTSCENE, false, 1},
        {eModelSkin_Both, eModelSkin_Blend, true, GAMESTATE_DEBUG_REPLAY, false, 1},
        {eModelSkin_Both, eModelSkin_Rigid, true, GAMESTATE_DEBUG_REPLAY, false, 0},
        {eModelSkin_Both, eModelSkin_Blend, false, GAMESTATE_CUTSCENE, false, 0},
        {eModelSkin_Both, eModelSkin_Blend, true, GAMESTATE_PLAY, true, 1},
        {eModelSkin_Blend, eModelSkin_Rigid, true, GAMESTATE_PLAY, false, 1},
        {eModelSkin_Rigid, eModelSkin_Blend, true, GAMESTATE_CUTSCENE, false, 0},
        {eModelSkin_Rigid, eModelSkin_Blend, true, GAMESTATE_PLAY, true, 1},
    };
    // The loop writes the special shot flag into the game object, so one has to exist before the
    // first row.
    CreateGame();
    for (const auto& c : cases) {
        BeginFrameTask::s_GameplaySkin = c.mGameplay;
        BeginFrameTask::s_ReplaySkin = c.mReplay;
        // The row without a world stands in the middle of the table, so the rows after it need the
        // stadium loaded again.
        if (c.mbWorld)
            LoadTestStadium();
        else
            WorldManager::DestroyWorld();
        g_pGame->mbCaptainShotToScoreOn = c.mbSpecialShot;
        SetState(c.mState);
        // Neither wanted value is -1, so a type left over from the row before cannot pass for a
        // fresh choice.
        cCharacter::m_ModelType = -1;
        SetupRenderInfo();
        EXPECT_EQ(c.mWant, cCharacter::m_ModelType)
            << c.mGameplay << " " << c.mReplay << " " << c.mbWorld << " " << c.mState << " " << c.mbSpecialShot;
    }
    zkVector4 vwait;
    ASSERT_TRUE(glConstantGet("glxswap/vwait", vwait));
    EXPECT_EQ(1.0f, vwait.x);
    EXPECT_EQ(1.0f, vwait.w);
}

// Covers what one run does at its start for shadows: flags raised by the previous frame drop to
// zero, and the light that carries the shadow flag becomes the world's shadow light.
TEST_F(RenderTasksTest, LastFramesShadowPartitionsAreClearedAndTheShadowLightKept)
{
    for (int partition : {0, 9})
        SetCharacterShadowUpdated(partition, true);
    LoadTestStadium();
    auto light = std::make_unique<LightObject>();
    light->m_emitFlags = LF_SHADOW;
    // The plain pointer is taken before the move, since the world owns the light afterwards and
    // the local owner is empty.
    const LightObject* shadow = light.get();
    WorldManager::s_World->AddLight(std::move(light));
    GameRenderTask task;
    task.Run(0.02f);
    EXPECT_EQ(shadow, WorldManager::s_World->m_pShadowLight);
    for (const char* name : {"target/pshadow_updated00", "target/pshadow_updated09"}) {
        zkVector4 c;
        ASSERT_TRUE(glConstantGet(name, c));
        EXPECT_EQ(0.0f, c.x) << name;
    }
    // This pointer only refers to a light that the world owns, so clearing it frees nothing.
    WorldManager::s_World->m_pShadowLight = nullptr;
}

TEST_F(RenderTasksTest, ShadowColourConstantsFromTheirKeys)
{
    GameRenderTask task;
    task.Run(0.02f);
    zkVector4 c;
    ASSERT_TRUE(glConstantGet("shadow/pass0_colour", c));
    // The configuration started empty, so this is the default alpha of 64 out of 255, about 0.251.
    // The run also registers the missing keys with their defaults, which is why the blue key
    // exists below.
    EXPECT_FLOAT_EQ(64.0f / 255.0f, c.w);
    EXPECT_FLOAT_EQ(1.0f, c.x);
    EXPECT_TRUE(Config::Global().Exists("shadow_volumes/colour_b"));

    // One key is set as an integer and the other as a float, and both are accepted. 128 / 255 is
    // about 0.502 and 51 / 255 is 0.2; red was not set and stays at 1. Both passes get the same
    // colour.
    Config::Global().Set("shadow_volumes/colour_a", 128);
    Config::Global().Set("shadow_volumes/colour_g", 51.0f);
    task.Run(0.02f);
    for (const char* name : {"shadow/pass0_colour", "shadow/pass1_colour"}) {
        ASSERT_TRUE(glConstantGet(name, c));
        EXPECT_FLOAT_EQ(1.0f, c.x) << name;
        EXPECT_FLOAT_EQ(0.2f, c.y) << name;
        EXPECT_NEAR(0.502f, c.w, 1e-3f) << name;
    }
    ASSERT_TRUE(glConstantGet("lighting/range", c));
    EXPECT_EQ(2.0f, c.x);
    ASSERT_TRUE(glConstantGet("warble/divisor", c));
    EXPECT_EQ(32.0f, c.x);
    ASSERT_TRUE(glConstantGet("texture/density", c));
    // Zero while the texel density display is off; the screen pass test below turns it on and
    // reads 1.
    EXPECT_EQ(0.0f, c.x);
}

TEST_F(RenderTasksTest, PauseStopsTheStadiumExtrasButNotThePresentation)
{
    CreateCharacters();
    // Character 3 can blink.
    const GLMaterialEntry eyes = {0xE7E5u, 0, 1};
    // The blinker is given this entry's material ID together with the list that holds it.
    GLMaterialList materials;
    materials.SetMaterials(1, &eyes);
    g_pCharacters[3]->m_pBlinker = new Blinker("test", 1, &materials, nullptr, eyes.materialID);
    // Overriding the render call lets the test count it without a loaded stadium. The object is a
    // local, so the global pointer to it must not outlast the test.
    struct CountingWorld : World {
        void Render() override { ++mRenders; }
        int mRenders = 0;
    } world;
    WorldManager::s_World = &world;
    // A clip is playing on the big screen.
    Jumbotron::instance.m_State = JState_Playing;
    Jumbotron::instance.m_nNumFrames = 16;
    // Both clocks start at zero, so after a run each one reads exactly the time it was given.
    CrowdManager::instance.m_fTime = Jumbotron::instance.m_fTime = 0.0f;
    GameRenderTask task;
    ScopedCallTrace trace;
    SetState(GAMESTATE_INGAME_MENU, GAMESTATE_PLAY);
    task.Run(0.03f);
    EXPECT_EQ(0.0f, CrowdManager::instance.m_fTime);
    EXPECT_EQ(0.0f, Jumbotron::instance.m_fTime);
    EXPECT_EQ(0.0f, g_pCharacters[3]->m_pBlinker->m_fTime);
    // The trace entry keeps the time passed to the call, so this shows that the presentation
    // receives the full step while the crowd and the big screen stand still.
    EXPECT_FLOAT_EQ(0.03f, zkCallTrace::Get(static_cast<u32>(zkCallTrace::Find("Presentation::Update"))).mfValue);
    EXPECT_EQ(1, world.mRenders);
    EXPECT_EQ(1u, zkCallTrace::CountOf("ReplayManager::RenderSnapshotAt"));
    // Entered from play, the pause menu keeps the inventory and indicators going.
    EXPECT_FLOAT_EQ(0.03f, zkCallTrace::Get(static_cast<u32>(zkCallTrace::Find("GLInventory::Update"))).mfValue);
    EXPECT_EQ(1u, zkCallTrace::CountOf("UpdateAndRenderIndicators"));
    EXPECT_EQ(1u, zkCallTrace::CountOf("BlurManager::Update"));
    // In play the blinker runs.
    SetState(GAMESTATE_PLAY, GAMESTATE_INGAME_MENU);
    // The clocks were not reset after the paused run. Had the pause advanced them, they would read
    // 0.05 here and not 0.02.
    task.Run(0.02f);
    EXPECT_FLOAT_EQ(0.02f, g_pCharacters[3]->m_pBlinker->m_fTime);
    EXPECT_FLOAT_EQ(0.02f, CrowdManager::instance.m_fTime);
    EXPECT_FLOAT_EQ(0.02f, Jumbotron::instance.m_fTime);
    Jumbotron::instance.m_State = JState_Nothing;
    CrowdManager::instance.m_fTime = Jumbotron::instance.m_fTime = 0.0f;
    // TearDown destroys the current world, and by then the local one is gone, so the pointer has
    // to be cleared first.
    WorldManager::s_World = nullptr;
}

// The inventory's step in a replay is the distance between the replay times of two runs, not the
// frame's own step: from 5.0 to 4.5 it is 0.5, although the run is given 0.02.
TEST_F(RenderTasksTest, ReplayBackwardsAdvancesTheInventoryByThePositiveAmount)
{
    GameRenderTask task;
    SetState(GAMESTATE_REPLAY_PRESENTATION);
    // The first run only gives the task a time to measure from. The trace is opened after it, so
    // the figures come from the second run alone.
    ReplayManager::Instance()->mTime = 5.0f;
    task.Run(0.02f);
    ScopedCallTrace trace;
    ReplayManager::Instance()->mTime = 4.5f;
    task.Run(0.02f);
    EXPECT_FLOAT_EQ(0.5f, zkCallTrace::Get(static_cast<u32>(zkCallTrace::Find("GLInventory::Update"))).mfValue);
    // No blur and no indicators in replays.
    EXPECT_EQ(0u, zkCallTrace::CountOf("BlurManager::Update"));
    EXPECT_EQ(0u, zkCallTrace::CountOf("UpdateAndRenderIndicators"));
}

TEST_F(RenderTasksTest, WithoutTheWorldShownOnlyTheShadowLightIsUpdated)
{
    LoadTestStadium();
    LightObject light;
    light.m_emitFlags = LF_SHADOW;
    // The world receives a heap copy of the local light, so the check at the end can ask only for
    // a shadow light, not for this object's address.
    WorldManager::s_World->AddLight(std::make_unique<LightObject>(light));
    GameRenderTask task;
    g_bRenderWorld = false;
    ScopedCallTrace trace;
    task.Run(0.02f);
    // The whole list of traced names is compared with an empty one, so a single traced call made
    // while the world is hidden fails the test.
    EXPECT_EQ(std::vector<std::string>{}, TraceNames());
    EXPECT_NE(nullptr, WorldManager::s_World->m_pShadowLight);
}

TEST_F(RenderTasksTest, BeginAndEndOfTheFrameInOrder)
{
    BeginFrameTask begin;
    EndFrameTask end;
    ScopedCallTrace trace;
    SetState(GAMESTATE_CUTSCENE);
    begin.Run(0.02f);
    end.Run(0.02f);
    // The players and the camera are updated before the frame begins, so the frame is built with
    // this step's camera. The timer is started a second time between ending and sending the frame.
    // Comparing the whole list catches extra calls as well as missing or swapped ones.
    const std::vector<std::string> want = {"FrameCounter::StartTimer", "NisPlayer::Update", "cCameraManager::Update",
                                           "glBeginFrame",             "glEndFrame",        "FrameCounter::StartTimer",
                                           "glSendFrame",              "FrameCounter::FinishTiming"};
    EXPECT_EQ(want, TraceNames());
    EXPECT_TRUE(DepthOfFieldManager::Instance()->m_bOn);
    EXPECT_FALSE(ParticleSystem::m_AllowInFront);

    SetState(GAMESTATE_PLAY);
    // Empties the views, so that the single packets counted below come from this run and not from
    // the cut-scene's.
    gl_ViewReset();
    begin.Run(0.02f);
    EXPECT_FALSE(DepthOfFieldManager::Instance()->m_bOn);
    EXPECT_TRUE(ParticleSystem::m_AllowInFront);
    // The co-planar reference quad goes to both co-planar views at their heights, culled away entirely, without
    // depth.
    ASSERT_EQ(1u, ViewPackets(GLV_CoPlanar).size());
    ASSERT_EQ(1u, ViewPackets(GLV_CoPlanar0).size());
    EXPECT_FLOAT_EQ(0.1f, PacketPosition(*ViewPackets(GLV_CoPlanar)[0], 0).z);
    EXPECT_FLOAT_EQ(1.0f / 24.0f, PacketPosition(*ViewPackets(GLV_CoPlanar0)[0], 2).z);
    // Read from the current state rather than from the packets, so these checks also fix what the
    // begin task leaves set for whatever draws next.
    const u32 raster = glGetCurrentRasterState();
    EXPECT_EQ(static_cast<u32>(GLC_All), glGetRasterState(raster, GLS_Culling));
    EXPECT_EQ(0u, glGetRasterState(raster, GLS_DepthTest));
    EXPECT_EQ(0u, glGetRasterState(raster, GLS_DepthWrite));
    EXPECT_EQ(glGetTexture("global/black"), gl_GetCurrentStateBundle().texture[GLTT_Diffuse]);
}

TEST_F(RenderTasksTest, ScreenPassesNeedTheirTextures)
{
    GameRenderTask task;
    gl_ViewReset();
    g_bTexelDensity = true;
    task.Run(0.02f);
    // Neither "target/warble" nor "global/white" is resident.
    EXPECT_TRUE(ViewPackets(GLV_FrontEnd).empty());
    EXPECT_TRUE(ViewPackets(GLV_WarbleBlend).empty());

    // Real textures, one resource level up, so that the release takes them away again.
    const u64 mark = glResourceMark();
    // Builds an RGB565 texture whose bytes are all 0xFF, which is plain white, and registers it
    // under the given name. A failed assertion in here leaves only the lambda, and the test goes
    // on.
    auto add = [](const char* name, u16 w, u16 h) {
        GltTexture t;
        t.m_width = w;
        t.m_height = h;
        t.m_texels.assign(GlTexelBytes(GXTex_RGB565, w, h, 1), 0xFF);
        const std::vector<u8> record = BuildTextureRecord(t);
        ASSERT_TRUE(glplatTextureAdd(glGetTexture(name), record.data(), static_cast<u32>(record.size())));
    };
    add("target/warble", 256, 256);
    add("global/white", 16, 8);
    task.Run(0.02f);
    const auto density = ViewPackets(GLV_FrontEnd);
    ASSERT_EQ(1u, density.size());
    // The corners at 24 and 40 are 16 apart, the same as the width given to the white texture
    // above.
    EXPECT_EQ(24.0f, PacketPosition(*density[0], 0).x);
    EXPECT_EQ(40.0f, PacketPosition(*density[0], 2).x);
    EXPECT_EQ(32.0f, PacketPosition(*density[0], 2).y);
    const auto warble = ViewPackets(GLV_WarbleBlend);
    ASSERT_EQ(1u, warble.size());
    // The far corner lies one pixel centre inside 640 by 480; with a centre of 0.5 it would be at
    // 639.5 and 479.5.
    const f32 p = glGetScreenInfo().PixelCentre;
    EXPECT_EQ(640.0f - p, PacketPosition(*warble[0], 2).x);
    EXPECT_EQ(480.0f - p, PacketPosition(*warble[0], 2).y);
    EXPECT_EQ(3u, glGetTextureState(glGetCurrentTextureState(), GLTS_DiffuseWrap));
    EXPECT_EQ(glGetTexture("target/colour"), gl_GetCurrentStateBundle().texture[GLTT_Diffuse]);
    zkVector4 c;
    ASSERT_TRUE(glConstantGet("texture/density", c));
    EXPECT_EQ(1.0f, c.x);

    // The preview joins the front-end view only when asked for.
    g_bTexelDensity = false;
    g_bWarblePreview = true;
    // Without this reset the density quad of the run before would still be in the front-end view
    // and the count of one would not hold.
    gl_ViewReset();
    task.Run(0.02f);
    const auto preview = ViewPackets(GLV_FrontEnd);
    ASSERT_EQ(1u, preview.size());
    EXPECT_EQ(512.0f, PacketPosition(*preview[0], 0).x);
    EXPECT_EQ(1u, ViewPackets(GLV_WarbleBlend).size());
    g_bWarblePreview = false;
    // Releasing to the mark drops both textures added since it was taken; the failed load below
    // confirms it for the white one.
    glResourceRelease(mark);
    EXPECT_FALSE(glTextureLoad(glGetTexture("global/white")));
}

// Stands outside the fixture, so it starts the graphics itself and lends the global pointer a
// local world. The callback edits the packets in place and returns the model it was given.
TEST(cb_ParticleLighting, LightsEveryPacketWithTheWorldsRamp)
{
    GlTestDisc disc;
    VISetHeadless(true);
    ASSERT_TRUE(glStartup());
    World world;
    world.m_PlayerLightRamp = 77;
    world.m_pIntensityData = glUserAlloc(GLUD_Light, 4, false);
    World* saved = WorldManager::s_World;
    WorldManager::s_World = &world;
    glModelPacket packets[2];
    packets[1].state.texconfig = 0x80; // a back-end configuration bit stays
    glModel model;
    model.packets = packets;
    model.numPackets = 2;
    EXPECT_EQ(&model, cb_ParticleLighting(&model));
    for (const glModelPacket& p : packets) {
        EXPECT_EQ(glGetProgram("3d pointlit"), p.state.program);
        EXPECT_EQ(77u, p.state.texture[GLTT_BumpLocal]);
        // The low six bits are replaced by the bump-local bit alone while the top two are kept:
        // 0x80 in the second packet still reads 0x80 under the mask 0xC0.
        EXPECT_EQ(GLTT_BumpLocal_bit, p.state.texconfig & 0x3F);
        // The packets refer to the world's own intensity block and do not each get a copy.
        EXPECT_EQ(world.m_pIntensityData, glUserGet(GLUD_Light, &p));
    }
    EXPECT_EQ(0x80, packets[1].state.texconfig & 0xC0);
    // Restored before the local world goes out of scope, so that later tests do not find a pointer
    // to it.
    WorldManager::s_World = saved;
}

// Begin-frame task: matrices and render information.
#include "global/src/main/BeginFrameTask.h"

#include "engine/global/src/core/zkFile.h"
#include "engine/global/src/debug/FrameCounter.h"
#include "engine/global/src/effects/ParticleSystem.h"
#include "engine/global/src/gl/glConstant.h"
#include "engine/global/src/gl/glMatrix.h"
#include "engine/global/src/gl/glModel.h"
#include "engine/global/src/gl/glQuad3.h"
#include "engine/global/src/gl/glRasterState.h"
#include "engine/global/src/gl/glStartup.h"
#include "engine/global/src/gl/glTexture.h"
#include "global/src/ai/cCharacter.h"
#include "global/src/ai/cGame.h"
#include "global/src/camera/cCameraManager.h"
#include "global/src/db/GameInfoManager.h"
#include "global/src/main/main.h"
#include "global/src/render/DrawableObject.h"
#include "global/src/render/NisPlayer.h"
#include "global/src/world/ScreenEffects.h"
#include "global/src/world/WorldManager.h"

// With eModelSkin_Both, SetupRenderInfo picks the skinning each frame from the world and the game
// state; the other two values fix it.
eModelSkinMethod BeginFrameTask::s_GameplaySkin = eModelSkin_Both;
// Read only in the debug replay state, and only while the gameplay setting is eModelSkin_Both.
eModelSkinMethod BeginFrameTask::s_ReplaySkin = eModelSkin_Blend;

bool g_bCoPlanarRefVisible = false;
bool g_bCoPlanarDepthTest = false;
bool g_bCoPlanarDepthWrite = false;

namespace {

constexpr float kScreenWidth = 640.0f;
constexpr float kScreenHeight = 480.0f;
constexpr float kNear = 0.25f;
constexpr float kFar = 1024.0f;
constexpr float kFrontEndFov = 0.471239f; // 27 degrees
constexpr float kDegreesToRadians = 3.14159265358979f / 180.0f;

constexpr u32 kInvalidTexture = 0xFFFFFFFFu;
// Looked up on the first Run and kept; the invalid value means the lookup is still to be done.
u32 s_blackTexture = kInvalidTexture;

// A matrix for the frame; the invalid handle (and nothing written) when the frame has none left.
u32 MakeMatrix(const zkMatrix4& m)
{
    const u32 handle = glAllocMatrix();
    if (handle != GL_INVALID_MATRIX)
        glSetMatrix(handle, m);
    return handle;
}

zkVector3 Vec(f32 x, f32 y, f32 z)
{
    zkVector3 v;
    v.Set(x, y, z);
    return v;
}

// Attaches one 96 by 56 quad, centred on the origin in x and y, to both co-planar views. Only the
// depth of its corners differs between the two.
void AttachCoPlanarQuad()
{
    glQuad3 quad;
    const float corners[4][2] = {{-48.0f, -28.0f}, {48.0f, -28.0f}, {48.0f, 28.0f}, {-48.0f, 28.0f}};
    for (int i = 0; i < 4; ++i) {
        quad.pos[i] = Vec(corners[i][0], corners[i][1], GetCoPlanarZ());
        quad.uv[i] = {};
    }
    // The defaults are restored first, so the three switches below are the only departures from a
    // known state. The finished state must be turned into a handle before it can become the
    // current one.
    glSetDefaultState(false);
    glSetRasterState(GLS_Culling, g_bCoPlanarRefVisible ? GLC_Back : GLC_All);
    glSetRasterState(GLS_DepthTest, g_bCoPlanarDepthTest ? 1u : 0u);
    glSetRasterState(GLS_DepthWrite, g_bCoPlanarDepthWrite ? 1u : 0u);
    glSetCurrentRasterState(glHandleizeRasterState());
    glSetCurrentTexture(s_blackTexture, GLTT_Diffuse);
    quad.SetColour(255, 255, 255, 255);
    quad.Attach(GLV_CoPlanar, 0, false);
    // The same quad serves the second view: x, y, colour and texture stay, and the four corners
    // move to that view's depth.
    for (zkVector3& p : quad.pos)
        p.z = GetCoPlanar0Z();
    quad.Attach(GLV_CoPlanar0, 0, false);
}

} // namespace

void BeginFrameTask::Run(float dt)
{
    // Read once, so the depth of field and the particle rule at the end of Run work from the same
    // state.
    const u32 state = zkTaskManager::m_pInstance->m_CurrState;
    g_FrameCounter.StartTimer(0);
    if (g_bFrameSmiler)
        g_FrameCounter.DisplayFrameSmiler();

    NisPlayer::Instance()->Update(dt);
    // Cameras must be updated before SetupMatrices, which reads their field of view and view
    // matrix; otherwise the views would be drawn with the previous frame's camera.
    cCameraManager::Update(dt);
    if (state == GAMESTATE_CUTSCENE)
        DepthOfFieldManager::Instance()->TurnOn();
    else
        DepthOfFieldManager::Instance()->TurnOff();

    glBeginFrame();
    SetupMatrices();
    SetupRenderInfo();
    zkServiceFileSystem();

    if (s_blackTexture == kInvalidTexture)
        s_blackTexture = glGetTexture("global/black");
    AttachCoPlanarQuad();

    ParticleSystem::m_AllowInFront = state != GAMESTATE_REPLAY_PRESENTATION && state != GAMESTATE_CUTSCENE;
}

float GetRenderAspect()
{
    // Widescreen is tested first and so wins in every state, cut-scenes included. Before the game
    // information exists, the state alone decides.
    const GameInfoManager* info = GameInfoManager::s_pInstance;
    if (info != nullptr && info->mUserInfo.mVisualOptions.mIsWidescreen)
        return 1.666f;
    const zkTaskManager* tasks = zkTaskManager::m_pInstance;
    // The in-game menu opened from a cut-scene counts as the cut-scene, so the picture keeps its
    // shape while the menu is up.
    if (tasks->m_CurrState == GAMESTATE_CUTSCENE ||
        (tasks->m_CurrState == GAMESTATE_INGAME_MENU && tasks->m_PrevState == GAMESTATE_CUTSCENE))
        return 1.3323944f;
    return 1.25f;
}

// Uses up to 47 frame matrices: 31 projections and 16 view matrices, as views sharing the same
// values still get a handle each. The game views are set last, so they are the first to go without
// when matrices run short.
void SetupMatrices()
{
    zkMatrix4 m;

    glMatrixOrthographicCentered(m, kScreenWidth, kScreenHeight, 0.0f, 5000.0f);
    glViewSetProjectionMatrix(GLV_Stage, MakeMatrix(m));

    const eGLView orthoViews[] = {GLV_ShadowBlend0, GLV_ShadowBlend1, GLV_FrontEnd,         GLV_Debug,
                                  GLV_Transitions,  GLV_WarbleBlend,  GLV_DepthOfField,     GLV_BigBlackPolygon,
                                  GLV_UnsortedOrtho};
    glMatrixOrthographic(m, kScreenWidth, kScreenHeight);
    for (eGLView view : orthoViews)
        glViewSetProjectionMatrix(view, MakeMatrix(m));

    const float aspect = GetRenderAspect();
    glMatrixPerspective(m, kFrontEndFov, aspect, kNear, kFar);
    for (eGLView view : {GLV_Stage3D_BG, GLV_Stage3D_FG, GLV_Transitions3D})
        glViewSetProjectionMatrix(view, MakeMatrix(m));
    glMatrixLookAt(m, Vec(0.0f, 0.0f, 0.0f), Vec(0.0f, 0.0f, -1.0f), Vec(0.0f, 1.0f, 0.0f));
    glViewSetViewMatrix(GLV_Transitions3D, MakeMatrix(m));
    // The stage camera sits 12 units up and looks almost straight down, about 5 degrees off the
    // vertical. The y axis would be nearly parallel to that direction, so z serves as the up
    // vector.
    glMatrixLookAt(m, Vec(0.0f, 12.0f, 0.0f), Vec(0.0f, 0.0f, -1.0f), Vec(0.0f, 0.0f, 1.0f));
    glViewSetViewMatrix(GLV_Stage3D_BG, MakeMatrix(m));
    glViewSetViewMatrix(GLV_Stage3D_FG, MakeMatrix(m));

    const eGLView gameViews[] = {GLV_Skybox,   GLV_CameraSpace,         GLV_Shadowed,       GLV_Shadow0,
                                 GLV_Shadow1,  GLV_WorldShadowed,       GLV_Characters,     GLV_Unshadowed,
                                 GLV_LingeringParticles, GLV_Particles, GLV_Warble,         GLV_UnsortedPerspective,
                                 GLV_InvisiblePlane, GLV_ElectricFence, GLV_CoPlanar0,      GLV_CoPlanar};
    // The camera's field of view is in degrees and the projection takes radians: 27 degrees would
    // give 0.471239, the front end's constant.
    glMatrixPerspective(m, cCameraManager::m_fFOV * kDegreesToRadians, aspect, kNear, kFar);
    for (eGLView view : gameViews)
        glViewSetProjectionMatrix(view, MakeMatrix(m));
    // The camera-space view gets the identity, so what is drawn there is placed relative to the
    // camera and stays fixed on screen as the camera moves.
    for (eGLView view : gameViews)
        glViewSetViewMatrix(view,
                            view == GLV_CameraSpace ? glGetIdentityMatrix() : MakeMatrix(cCameraManager::m_matView));

    ParticleSystem::m_LightingCallback = cb_ParticleLighting;
}

glModel* cb_ParticleLighting(glModel* model)
{
    World* world = WorldManager::s_World;
    const u32 program = glGetProgram("3d pointlit");
    // Packets are changed in place. The ramp goes into the bump slot, whose bit is added to the
    // texture configuration so that the packet's other maps stay enabled. Without a world the slot
    // gets texture 0.
    for (u32 i = 0; i < model->numPackets; ++i) {
        glModelPacket& packet = model->packets[i];
        packet.state.program = program;
        packet.state.texture[GLTT_BumpLocal] = world != nullptr ? world->m_PlayerLightRamp : 0;
        packet.state.texconfig |= GLTT_BumpLocal_bit;
        glUserAttach(world != nullptr ? world->m_pIntensityData : nullptr, &packet, false);
    }
    return model;
}

void SetupRenderInfo()
{
    const zkTaskManager* tasks = zkTaskManager::m_pInstance;
    const u32 state = tasks->m_CurrState;
    // Model type 0 goes with rigid skinning and 1 with blended. It is written again every frame,
    // so a value set elsewhere lasts only until the next call.
    switch (BeginFrameTask::s_GameplaySkin) {
    case eModelSkin_Rigid:
        cCharacter::m_ModelType = 0;
        break;
    case eModelSkin_Blend:
        cCharacter::m_ModelType = 1;
        break;
    case eModelSkin_Both:
        // The world test comes before the states: with no world loaded the type is 0 even in a
        // cut-scene. With one, replay presentations and cut-scenes get 1, and ordinary play gets
        // 0.
        if (WorldManager::s_World == nullptr)
            cCharacter::m_ModelType = 0;
        else if (state == GAMESTATE_REPLAY_PRESENTATION || state == GAMESTATE_CUTSCENE)
            cCharacter::m_ModelType = 1;
        else if (state == GAMESTATE_DEBUG_REPLAY)
            cCharacter::m_ModelType = BeginFrameTask::s_ReplaySkin == eModelSkin_Rigid ? 0 : 1;
        else
            cCharacter::m_ModelType = 0;
        break;
    }
    // Placed after the switch so that it overrides every setting, eModelSkin_Rigid included, for
    // as long as the captain's shot is on.
    if (g_pGame != nullptr && g_pGame->mbCaptainShotToScoreOn)
        cCharacter::m_ModelType = 1;

    glConstantSet("glxswap/vwait", zkVector4{{{1.0f, 1.0f, 1.0f, 1.0f}}});
}

// Game render task.
#include "global/src/main/GameRenderTask.h"

#include "engine/global/src/core/zkConfig.h"
#include "engine/global/src/core/zkTicker.h"
#include "engine/global/src/gl/GLInventory.h"
#include "engine/global/src/gl/glConstant.h"
#include "engine/global/src/gl/glModify.h"
#include "engine/global/src/gl/glPoly2.h"
#include "engine/global/src/gl/glRasterState.h"
#include "engine/global/src/gl/glView.h"
#include "engine/global/src/gl/glTexture.h"
#include "global/src/ai/cCharacter.h"
#include "global/src/ai/cGame.h"
#include "global/src/main/FixedUpdateTask.h"
#include "global/src/main/main.h"
#include "global/src/render/CharacterShadows.h"
#include "global/src/render/PresentationHandlers.h"
#include "global/src/render/ReplayManager.h"
#include "global/src/world/CrowdManager.h"
#include "global/src/world/Jumbotron.h"
#include "global/src/world/ScreenEffects.h"
#include "global/src/world/WorldManager.h"

#include <chrono>
#include <cmath>

// Draws one frame of the match world and adds up the time each part takes. Run picks the shadow
// light, steps the presentation, sets the shader constants, updates the stadium's extras, draws
// the world and the replay snapshot, then advances the animations and adds the screen effects. The
// task manager's current and previous states choose which clock drives the animations. The globals
// below are tuning values and debug switches read whenever a frame is drawn; the cut-scene and
// replay clocks in the unnamed namespace carry over between frames until ResetStatics.
s32 g_LightMult = 2;
f32 g_WarbleDivisor = 32.0f;
bool g_TexDetail = true, g_TexShadow = true, g_TexSelfIllum = true, g_TexGloss = true;
bool g_bWhiteDiffuse = false, g_bTexelDensity = false, g_bWarblePreview = false, g_bWarbleShow = false;

namespace {

const zkVector4 world_ambient = {{{0.0f, 0.0f, 0.0f, 0.0f}}};

// The cut-scene's real-time clock and the replay time of the previous frame (they survive matches).
bool s_cutsceneTickValid = false;
u32 s_cutsceneTick = 0;
float s_prevReplayTime = 0.0f;

zkVector4 V4(f32 x, f32 y, f32 z, f32 w)
{
    return zkVector4{{{x, y, z, w}}};
}

void SetFrameConstants()
{
    // The settings run from 0 to 255 and the shader gets them divided by 255: the default alpha of
    // 64 becomes about 0.25.
    static ConfigSetting<float> s_shadowR("shadow_volumes/colour_r", 255.0f);
    static ConfigSetting<float> s_shadowG("shadow_volumes/colour_g", 255.0f);
    static ConfigSetting<float> s_shadowB("shadow_volumes/colour_b", 255.0f);
    static ConfigSetting<float> s_shadowA("shadow_volumes/colour_a", 64.0f);
    Config& config = Config::Global();
    const f32 r = s_shadowR.Get(config);
    const f32 g = s_shadowG.Get(config);
    const f32 b = s_shadowB.Get(config);
    const f32 a = s_shadowA.Get(config);
    const zkVector4 shadow = V4(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f);
    glConstantSet("shadow/pass0_colour", shadow);
    glConstantSet("shadow/pass1_colour", shadow);
    glConstantSet("lighting/ambient_colour", world_ambient);
    glConstantSet("lighting/range", V4(static_cast<f32>(g_LightMult), 0.0f, 0.0f, 0.0f));
    glConstantSet("warble/divisor", V4(g_WarbleDivisor, 0.0f, 0.0f, 0.0f));
    glConstantSet("texture/density", V4(g_bTexelDensity ? 1.0f : 0.0f, 0.0f, 0.0f, 0.0f));
}

const zkColour kWhite = {{255, 255, 255, 255}};
constexpr u32 kAnyValue = 0xFFFFFFFFu; // a modifier's source value that matches every packet

// Adds the mappings that Run clears once the world and snapshot are drawn, so they are built anew
// each drawn frame from the switches and do not reach the later screen passes.
void SetDebugTextureMappings()
{
    const u32 white = glGetTexture("global/white");
    if (g_bWhiteDiffuse)
        gl_ModifyAddMapping(GLMod_DiffuseTex, kAnyValue, white);
    // The load comes first because the width and height calls take no handle and answer for the
    // loaded texture.
    if (g_bTexelDensity && glTextureLoad(white)) {
        glPoly2 rect;
        rect.SetupRectangle(24.0f, 24.0f, static_cast<float>(glTextureGetWidth()),
                            static_cast<float>(glTextureGetHeight()), 0.0f);
        rect.SetColour(kWhite);
        rect.Attach(GLV_FrontEnd, 0, nullptr, 0xFFFFFFFFu);
    }
    // Collects the layers to hide; the mapping takes the complement, so with detail and gloss off
    // those two bits are 0 and the rest 1.
    u32 masked = 0;
    if (!g_TexDetail)
        masked |= GLTT_Detail_bit;
    if (!g_TexShadow)
        masked |= GLTT_Shadow_bit;
    if (!g_TexSelfIllum)
        masked |= GLTT_SelfIllum_bit;
    if (!g_TexGloss)
        masked |= GLTT_Gloss_bit;
    if (masked != 0)
        gl_ModifyAddMapping(GLMod_TextureMask, kAnyValue, ~masked);
}

// Texture and vertex animations follow the game in play, real time in cut-scenes and the replay's time in
// replays, forwards or backwards.
void AdvanceInventory(u32 state, u32 prevState, float dt)
{
    // A menu opened over play keeps the play branch; one opened from another state falls through
    // to the replay clock.
    if (state == GAMESTATE_PLAY || (state == GAMESTATE_INGAME_MENU && prevState == GAMESTATE_PLAY)) {
        glInventory->Update(dt);
        if (g_pGame == nullptr || !g_pGame->mbCaptainShotToScoreOn)
            UpdateAndRenderIndicators(dt);
        WorldDarkening::UpdateAndRender(dt);
        ShootToScoreMeterDraw::UpdateAndRender(dt);
    } else if (state == GAMESTATE_CUTSCENE) {
        const u32 now = zkGetTicker();
        // The first cut-scene frame after ResetStatics measures from itself, so its step is 0
        // rather than the time since some older tick.
        if (!s_cutsceneTickValid) {
            s_cutsceneTick = now;
            s_cutsceneTickValid = true;
        }
        glInventory->Update(zkGetTickerDifference(s_cutsceneTick, now) / 1000.0f);
        s_cutsceneTick = now;
    } else {
        const float replayTime = ReplayManager::Instance()->mTime;
        // The step is never negative: replay time going from 4.0 back to 3.9 s advances by 0.1 s,
        // as going forward would.
        glInventory->Update(std::fabs(replayTime - s_prevReplayTime));
        s_prevReplayTime = replayTime;
    }
}

// The warble pass (a debug preview and the full-screen distortion), when its render target exists.
void RenderWarble()
{
    const u32 warble = glGetTexture("target/warble");
    if (!glTextureLoad(warble))
        return;
    glSetDefaultState(false);
    glSetCurrentTexture(warble, GLTT_Diffuse);
    glPoly2 preview;
    preview.SetupRectangle(512.0f, 32.0f, 80.0f, 80.0f, 0.0f);
    preview.SetColour(kWhite);
    if (g_bWarblePreview)
        preview.Attach(GLV_FrontEnd, 0, nullptr, 0xFFFFFFFFu);

    // Starts again from the default state, so the preview's texture does not carry into the
    // full-screen pass.
    glSetDefaultState(false);
    glSetCurrentTexture(glGetTexture(g_bWarbleShow ? "target/offset" : "target/colour"), GLTT_Diffuse);
    glSetTextureState(GLTS_DiffuseWrap, 3);
    // Must follow the wrap setting, since the handle is made from the texture state as it then
    // stands.
    glSetCurrentTextureState(glHandleizeTextureState());
    glPoly2 pass;
    pass.FullCoverage(kWhite, 0.0f);
    pass.Attach(GLV_WarbleBlend, 0, nullptr, 0xFFFFFFFFu);
}

} // namespace

void GameRenderTask::ResetStatics()
{
    // The time totals sfSeconds and sParts are left alone.
    s_cutsceneTickValid = false;
    s_cutsceneTick = 0;
    s_prevReplayTime = 0.0f;
    g_bRenderWorld = true;
}

double GameRenderTask::sfSeconds = 0.0;
GameRenderTask::Parts GameRenderTask::sParts;

void GameRenderTask::Run(float dt)
{
    // Counted on every way out of the task; Lap adds the time since the last lap to one part.
    struct Timer {
        using Clock = std::chrono::steady_clock;
        Clock::time_point mStart = Clock::now();
        // Initialised from mStart, which must therefore stay declared above it.
        Clock::time_point mLap = mStart;
        void Lap(double& part)
        {
            const Clock::time_point now = Clock::now();
            part += std::chrono::duration<double>(now - mLap).count();
            mLap = now;
        }
        // A destructor, so the early return below is counted in sfSeconds too, although no Lap is
        // reached.
        ~Timer() { sfSeconds += std::chrono::duration<double>(Clock::now() - mStart).count(); }
    } timer;
    const zkTaskManager* tasks = zkTaskManager::m_pInstance;
    const u32 state = tasks->m_CurrState;
    World* world = WorldManager::s_World;
    // Done before the g_bRenderWorld check, so the light is chosen even when the world is not
    // drawn.
    if (world != nullptr) {
        zkVector3 origin;
        origin.Set(0.0f, 0.0f, 0.0f);
        world->m_pShadowLight = world->GetShadowLight(origin, 1.0e10f);
    }
    // Leaving here also holds the frame lock where it is, since it is counted down further on.
    if (!g_bRenderWorld)
        return;

    for (int i = 0; i < MaxProjectedShadows; ++i)
        SetCharacterShadowUpdated(i, false);
    timer.Lap(sParts.mfConstants);
    // A lock of 0.05 s at 0.02 s a frame asks for play on the third drawn frame.
    if (FixedUpdateTask::mfFrameLockTime > 0.0f)
        FixedUpdateTask::DecrementFrameLock(dt);
    Presentation::Instance()->Update(dt);
    timer.Lap(sParts.mfPresentation);
    SetFrameConstants();
    timer.Lap(sParts.mfConstants);

    // The stadium's extras stand still in the in-game menu.
    const float extrasDt = state == GAMESTATE_INGAME_MENU ? 0.0f : dt;
    Jumbotron::Update(extrasDt);
    CrowdManager::Update(extrasDt);
    FlareHandler::Instance()->Render();
    for (cCharacter* character : g_pCharacters)
        if (character != nullptr)
            character->UpdateBlinking(extrasDt);
    timer.Lap(sParts.mfExtras);

    SetDebugTextureMappings();
    WorldManager::RenderWorld();
    timer.Lap(sParts.mfWorld);
    if (state != GAMESTATE_FRONT_END)
        ReplayManager::Instance()->RenderSnapshotAt(dt);
    gl_ModifyClearMappings();
    timer.Lap(sParts.mfSnapshot);

    AdvanceInventory(state, tasks->m_PrevState, dt);
    timer.Lap(sParts.mfInventory);

    DepthOfFieldManager::Instance()->Update();
    // The blur is not updated in the two replay states; the other screen effects go on.
    if (state != GAMESTATE_REPLAY_PRESENTATION && state != GAMESTATE_DEBUG_REPLAY)
        BlurManager::Update(dt);
    RenderWarble();
    PhotoFlash::Render(dt);
    timer.Lap(sParts.mfScreen);
}

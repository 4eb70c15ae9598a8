// The stadiums drawn headless (see StadiumView.h).
#include "tools/stadiumview/StadiumView.h"

#include "engine/global/src/core/zkConfig.h"
#include "engine/global/src/core/zkFile.h"
#include "engine/global/src/gl/GLInventory.h"
#include "engine/global/src/gl/glMatrix.h"
#include "engine/global/src/gl/glStartup.h"
#include "engine/global/src/gl/glView.h"
#include "engine/qorra/src/glPlat/glplat.h"
#include "engine/qorra/src/glPlat/glx.h"
#include "engine/qorra/src/glPlat/glxSwap.h"
#include "global/src/glapp/glApp.h"
#include "global/src/world/BasicStadium.h"
#include "global/src/world/CrowdManager.h"
#include "global/src/world/FlareHandler.h"
#include "global/src/world/Jumbotron.h"
#include "global/src/world/WorldMatchScene.h"
#include "platform/gx/gxHost.h"
#include "platform/vi/VI.h"

// Draws stadium worlds off screen and hands back the pictures as pixels. StartStadiumView comes
// first, since loading needs the inventory and scene hooks it sets up; then LoadStadiumView
// chooses a level, DrawStadiumView may be called for as many views as wanted, and StopStadiumView
// ends it all. The functions pass nothing between them: the world, crowd, big screen and flares
// are the game's own globals.
bool StartStadiumView()
{
    Config::Global().Set("swapmode", "simple"); // the picture of a frame is in the buffer then shown
    VISetHeadless(true);
    zkInitFileSystem();
    if (!glStartup() || gxHostGetBackend() != gxBackendKind::Executor)
        return false;
    GLInventory::Create();
    // A stadium's load sets up the match's power-up models in its world.
    InstallWorldMatchScene();
    glAppStartup();
    glx_SetFog(-1); // a stadium before may have left its fog on
    return true;
}

namespace {

// Pushes the queued file reads along a fixed 50 times; it does not check whether they have
// finished.
void ServiceReads()
{
    for (int i = 0; i < 50; ++i)
        zkServiceFileSystem();
}

} // namespace

// The old world, its flares and its graphics data go before the new level is tried, so after a
// false result there is no earlier stadium left to draw.
bool LoadStadiumView(const char* level)
{
    WorldManager::DestroyWorld();
    FlareHandler::Instance()->Cleanup();
    glInventory->ReleaseLevel(0);
    if (!WorldManager::LoadWorld(level, false))
        return false;
    // The crowd in its seats and the big screen on the kick-off clip's fourth frame, as a match shows them.
    CrowdManager::Initialize();
    CrowdManager::instance.SetState(Crowd_Happy);
    Jumbotron::Initialize();
    Jumbotron::instance.m_AnimationClass = Jumbo_Kickoff;
    Jumbotron::instance.BeginLoad();
    // Serviced between BeginLoad and BeginPlaying, to bring the clip in before it is played.
    ServiceReads();
    CrowdManager::Update(0.0f);
    Jumbotron::instance.BeginPlaying();
    for (int k = 0; k < 4; ++k)
        Jumbotron::Update(0.14f);
    return true;
}

std::vector<u32> DrawStadiumView(const zkVector3& eye, const zkVector3& target, const zkVector3& up)
{
    glBeginFrame();
    zkMatrix4 m;
    // 1.5707964 is a quarter turn in radians, the 90-degree lens; 640 / 448 makes the aspect about
    // 1.43.
    glMatrixPerspective(m, 1.5707964f, static_cast<f32>(kStadiumViewWidth) / kStadiumViewHeight, 0.25f, 1024.0f);
    const u32 projection = glAllocMatrix();
    glSetMatrix(projection, m);
    // m is used again here, so the projection had to be handed to glSetMatrix first.
    glMatrixLookAt(m, eye, target, up);
    const u32 view = glAllocMatrix();
    glSetMatrix(view, m);
    // All these layers share one camera, so that they line up in the picture.
    for (eGLView v : {GLV_Skybox, GLV_Shadowed, GLV_WorldShadowed, GLV_Characters, GLV_Unshadowed, GLV_Particles,
                      GLV_CoPlanar0, GLV_CoPlanar}) {
        glViewSetProjectionMatrix(v, projection);
        glViewSetViewMatrix(v, view);
    }
    WorldManager::RenderWorld();
    FlareHandler::Instance()->Render();
    glEndFrame();
    glSendFrame();
    glFinish();
    u32 w = 0;
    u32 h = 0;
    std::vector<u32> picture = gxHostReadXfb(glxGetDisplayedBuffer(), &w, &h);
    // Any other size is taken as a failed read, and the caller gets an empty picture.
    if (w != kStadiumViewWidth || h != kStadiumViewHeight)
        picture.clear();
    return picture;
}

// The clip and the world are let go while the graphics still run; the swap and the back end are
// shut down last.
void StopStadiumView()
{
    if (Jumbotron::instance.m_State == JState_Playing)
        Jumbotron::instance.StopPlaying();
    WorldManager::DestroyWorld();
    FlareHandler::Instance()->Cleanup();
    glplatSetPacketHooks(nullptr, nullptr);
    glxShutdownSwap();
    gxHostShutdown();
}

// The static lives as long as the program, so callers may keep the reference.
const zkVector3& StadiumSelectEye()
{
    static const zkVector3 eye = {{{-4.0f, -30.0f, 14.0f}}};
    return eye;
}

const zkVector3& StadiumSelectTarget()
{
    static const zkVector3 target = {{{2.0f, 4.0f, 0.0f}}};
    return target;
}

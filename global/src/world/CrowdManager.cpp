// The crowd billboards.
#include "global/src/world/CrowdManager.h"

#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/core/zkMemory.h"
#include "engine/global/src/eventman/zkEventManager.h"
#include "engine/global/src/gl/glConstant.h"
#include "engine/global/src/gl/glRasterState.h"
#include "engine/qorra/src/glPlat/glxTexture.h"
#include "global/src/gevent/GameEventData.h"
#include "global/src/gevent/GameEvents.h"

#include <cstdio>
#include <cstring>

// Plays the crowd as a looping frame animation whose pictures are replaced in the background when
// the mood changes. SetState starts an asynchronous read, LoadDone unpacks the finished block over
// the one shared texture, and Update steps the frame constant. All of it works on the single
// static instance. Initialize has to register the shared texture before a bundle arrives, because
// LoadDone skips the unpacking when it cannot find that texture.
CrowdManager CrowdManager::instance;

namespace {

constexpr const char* kSharedTexture = "idle/idle";

struct Mood {
    const char* bundle; // into "crowd/%s.glt"
    float scale;
};
// Indexed by eCrowdState, so the rows must keep the enum's order. Crowd_Happy replays the idle
// pictures faster, and Crowd_Excited is the one mood that reads the "happy" bundle.
constexpr Mood kMoods[Crowd_NumStates] = {{"idle", 1.0f}, {"idle", 1.625f}, {"happy", 1.0f}};

// Every texture of a crowd bundle goes to the shared texture.
u32 MapToShared(u32)
{
    return CrowdManager::instance.m_TextureHandle;
}

void SetFrameConstant(float v)
{
    zkVector4 frame;
    frame.x = frame.y = frame.z = frame.w = v;
    glConstantSet("crowd/frame", frame);
}

} // namespace

void CrowdManager::Initialize()
{
    CrowdManager& c = instance;
    c.m_State = Crowd_Idle;
    c.m_fTime = 0.0f;
    c.m_fAnimScale = 1.0f;
    c.m_nCurrentFrame = -1;
    c.m_nNumFrames = kNumFrames;
    std::snprintf(c.m_szTexture, sizeof c.m_szTexture, "%s", kSharedTexture);
    c.m_TextureHandle = glGetTexture(c.m_szTexture);
    // Stays unset until the first Update looks the texture up, so GetTextureHandle gives
    // 0xFFFFFFFF until then.
    c.m_CurrentTexture = 0xFFFFFFFFu;
    PlatTexture* t = glx_CreatePlatTexture();
    t->Create(kTextureWidth, kTextureHeight, GXTex_CMPR, kTextureLevels, false, false);
    std::memset(t->m_SwizzledData, 0, QxTextureSize(GXTex_CMPR, kTextureWidth, kTextureHeight, kTextureLevels));
    t->Prepare();
    glx_AddTex(c.m_TextureHandle, t);
}

void CrowdManager::Uninitialize()
{
}

void CrowdManager::SetState(eCrowdState state)
{
    if (state == m_State)
        return;
    if (state < Crowd_Idle || state >= Crowd_NumStates) {
        zkPrintf("Error: no crowd mood %d\n", static_cast<int>(state));
        return;
    }
    // Recorded before the read has finished: the new speed applies at once, while the old pictures
    // stay up until LoadDone replaces them.
    m_State = state;
    m_fTime = 0.0f;
    m_fAnimScale = kMoods[state].scale;
    char path[64];
    std::snprintf(path, sizeof path, "crowd/%s.glt", kMoods[state].bundle);
    if (!glplatBeginLoadTextureBundle(path, LoadDone, nullptr))
        zkPrintf("Error: the crowd images %s cannot be read\n", path);
    m_nCurrentFrame = 0;
    std::snprintf(m_szTexture, sizeof m_szTexture, "%s", kSharedTexture);
    SetFrameConstant(0.0f);
}

void CrowdManager::LoadDone(void* block, u32 size, void*)
{
    if (glx_GetTex(instance.m_TextureHandle, false, false) != nullptr && !UnpackImages(block, size))
        zkPrintf("Error: crowd images that do not fit the crowd texture are not shown\n");
    // The block belongs to this callback and is freed on every path, unpacked or not.
    zkFree(block);
}

bool CrowdManager::UnpackImages(void* block, u32 size)
{
    const glxScopedLoadCallback remap(MapToShared);
    return glxParseTextureBundle(block, size);
}

u32 CrowdManager::GetTextureHandle(u32) const
{
    return m_CurrentTexture != 0xFFFFFFFFu ? m_TextureHandle : 0xFFFFFFFFu;
}

void CrowdManager::Update(float dt)
{
    CrowdManager& c = instance;
    c.m_fTime += c.m_fAnimScale * dt;
    if (c.m_CurrentTexture == 0xFFFFFFFFu)
        c.m_CurrentTexture = glGetTexture(c.m_szTexture);
    // At most one frame is advanced per call and the excess time is dropped, so a long dt never
    // skips a picture. At scale 1.625 and dt 1/60 the timer gains about 0.0271 a call and passes
    // 0.1333 on the fifth.
    if (c.m_fTime > kFrameTime) {
        c.m_fTime = 0.0f;
        if (++c.m_nCurrentFrame >= c.m_nNumFrames)
            c.m_nCurrentFrame = 0;
        // The factor is 1 / kNumFrames and must change with it; frame 3 gives 0.375.
        SetFrameConstant(static_cast<float>(c.m_nCurrentFrame) * 0.125f);
    }
}

void CrowdManager::EventHandler(Event* event, void* param)
{
    static_cast<CrowdManager*>(param)->EventHandler(event);
}

void CrowdManager::EventHandler(Event* event)
{
    if (event == nullptr)
        return;
    if (event->m_uEventID == GE_KICKOFF_RESET_DONE) {
        if (m_State != Crowd_Idle)
            SetState(Crowd_Idle);
    } else if (event->m_uEventID == GE_GOAL_SCORED) {
        if (GetGameEventData<GoalScoredData>(event) != nullptr && m_State != Crowd_Excited)
            SetState(Crowd_Excited);
    }
}

// The big screen.
#include "global/src/world/Jumbotron.h"

#include "engine/global/src/core/zkFile.h"
#include "engine/global/src/core/zkMemory.h"
#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/gl/glRasterState.h"
#include "engine/qorra/src/glPlat/glxTexture.h"
#include "global/src/db/GameInfoManager.h"
#include "global/src/db/GameSettings.h"
#include "global/src/render/NisPlayer.h"

#include <cstdio>
#include <cstring>

// Runs the one screen as a small state machine: BeginLoad starts an asynchronous read, LoadDone
// unpacks it over the frame textures and makes the screen Ready, and BeginPlaying lets Update step
// through the frames. Initialize has to come first, since it creates the textures that a clip
// refills. The count of pending reads survives every field reset, which is how LoadDone tells a
// stale read from the current one.
Jumbotron Jumbotron::instance;

namespace {

constexpr u32 kNone = 0xFFFFFFFFu;

// The bundle's frame names, "<clip>/frame%03d", as the frame textures' names while a load is unpacked.
u32 sBundleFrames[Jumbotron::kMaxFrames];

void FrameName(char* out, size_t size, const char* prefix, int frame)
{
    std::snprintf(out, size, "%s/frame%03d", prefix, frame);
}

u32 FrameTexture(const char* prefix, int frame)
{
    char name[128];
    FrameName(name, sizeof name, prefix, frame);
    return glGetTexture(name);
}

// Runs as the texture-load callback during an unpack. For the clip "goal", the hash of
// "goal/frame003" comes back as that of "kickoff/frame003"; a name outside the clip gives kNone.
u32 MapBundleFrame(u32 hash)
{
    for (int k = 0; k < Jumbotron::kMaxFrames; ++k) {
        if (sBundleFrames[k] == hash)
            return FrameTexture("kickoff", k);
    }
    return kNone;
}

const char* ClipName(eJumboType type)
{
    switch (type) {
    case Jumbo_Kickoff: return "kickoff";
    case Jumbo_Goal: return "goal";
    case Jumbo_ZibboWins: return "zibbo_wins";
    case Jumbo_BrummWins: return "brumm_wins";
    case Jumbo_WinnerCaptain: {
        // Any side but 0 counts as 1. With no game info, or a team without a clip of its own, the
        // kickoff clip is chosen.
        const short side = NisPlayer::Instance()->mWinnerSide != 0 ? 1 : 0;
        const eTeamID team = GameInfoManager::Exists() ? GameInfoManager::Instance()->GetTeam(side) : TEAM_INVALID;
        return team == TEAM_ZIBBO ? "zibbo_wins" : team == TEAM_BRUMM ? "brumm_wins" : "kickoff";
    }
    default: return nullptr;
    }
}

} // namespace

// Leaves m_AnimationClass and m_nPendingLoads alone: playback speed still depends on the class
// after a load, and reads under way must stay counted.
void Jumbotron::ResetFields()
{
    m_State = JState_Nothing;
    m_fFramerate = kFramerate;
    m_fTime = 0.0f;
    m_CurrentTexture = kNone;
    m_nCurrentFrame = -1;
    m_nNumFrames = 0;
    m_nMaxNumFrames = kMaxFrames;
    m_szPrefix[0] = '\0';
    m_szTexture[0] = '\0';
}

void Jumbotron::Initialize()
{
    instance.ResetFields();
    instance.m_AnimationClass = Jumbo_Nothing;
    // Has to use the same format, side and level count as Create below, because the memset clears
    // this many bytes.
    const u32 size = QxTextureSize(GXTex_CMPR, kFrameSide, kFrameSide, kFrameLevels);
    for (int k = 0; k < kMaxFrames; ++k) {
        PlatTexture* t = glx_CreatePlatTexture();
        t->Create(kFrameSide, kFrameSide, GXTex_CMPR, kFrameLevels, false, false);
        std::memset(t->m_SwizzledData, 0, size);
        t->Prepare();
        glx_AddTex(FrameTexture("kickoff", k), t);
    }
}

void Jumbotron::Uninitialize()
{
}

void Jumbotron::BeginLoad()
{
    if (m_State == JState_Loading) {
        zkPrintf("Error: the big screen is still loading \"%s\"; the new clip is not loaded\n", m_szPrefix);
        return;
    }
    if (m_AnimationClass < Jumbo_Kickoff || m_AnimationClass > Jumbo_WinnerCaptain) {
        zkPrintf("Error: no big-screen clip of kind %d\n", static_cast<int>(m_AnimationClass));
        return;
    }
    // The range check above guarantees that ClipName finds a name. A kiosk build plays the goal
    // clip for every kind but kickoff.
    const char* clip = g_kiosk_Build && m_AnimationClass != Jumbo_Kickoff ? "goal" : ClipName(m_AnimationClass);
    // Comes before the state and prefix are set, as it would wipe both.
    ResetFields();
    m_State = JState_Loading;
    std::snprintf(m_szPrefix, sizeof m_szPrefix, "%s", clip);
    char path[128];
    std::snprintf(path, sizeof path, "jumbotron/%s.glt", m_szPrefix);
    if (!glplatBeginLoadTextureBundle(path, LoadDone, nullptr)) {
        zkPrintf("Error: the big-screen clip %s cannot be read\n", path);
        ResetFields();
        return;
    }
    // Counted once the read is accepted, so a refused one leaves nothing for LoadDone to take off.
    ++m_nPendingLoads;
}

void Jumbotron::LoadDone(void* block, u32 size, void*)
{
    Jumbotron& j = instance;
    // Taken off for dropped reads too. If Initialize runs during a read and a second load starts,
    // the count is 2: the first completion leaves 1 and is dropped, the second leaves 0 and is
    // unpacked.
    --j.m_nPendingLoads;
    // A read started before the screen was set up again, or overtaken by a newer one, brings nothing.
    if (j.m_State != JState_Loading || j.m_nPendingLoads > 0) {
        zkFree(block);
        return;
    }
    const bool ok = j.UnpackClip(block, size);
    zkFree(block);
    if (!ok) {
        zkPrintf("Error: the big-screen clip jumbotron/%s.glt is damaged; the screen stays dark\n", j.m_szPrefix);
        j.ResetFields();
        return;
    }
    j.m_nCurrentFrame = 0;
    j.m_nNumFrames = kMaxFrames;
    FrameName(j.m_szTexture, sizeof j.m_szTexture, "kickoff", 0);
    j.m_CurrentTexture = kNone;
    j.m_State = JState_Ready;
}

bool Jumbotron::UnpackClip(void* block, u32 size) const
{
    // The table must be filled before the callback below is installed, since MapBundleFrame
    // searches it.
    for (int k = 0; k < kMaxFrames; ++k)
        sBundleFrames[k] = FrameTexture(m_szPrefix, k);
    const glxScopedLoadCallback remap(MapBundleFrame);
    return glxParseTextureBundle(block, size);
}

void Jumbotron::BeginPlaying()
{
    if (m_State != JState_Loading)
        m_State = JState_Playing;
}

void Jumbotron::StopPlaying()
{
    m_State = JState_Ready;
    m_CurrentTexture = kNone;
}

void Jumbotron::Reset()
{
    if (m_State == JState_Loading) {
        zkPrintf("Error: the big screen cannot be reset while it loads \"%s\"\n", m_szPrefix);
        return;
    }
    // Has to precede ResetFields: it sets Ready, and the reset then turns that into Nothing.
    StopPlaying();
    ResetFields();
    m_AnimationClass = Jumbo_Nothing;
}

void Jumbotron::Update(float dt)
{
    if (instance.m_State == JState_Playing)
        instance.AdvanceFrame(dt);
}

void Jumbotron::AdvanceFrame(float dt)
{
    m_fTime += g_kiosk_Build && m_AnimationClass != Jumbo_Kickoff ? 2.0f * dt : dt;
    // The first step after a load or a stop puts the frame on show. StopPlaying keeps the frame
    // number, so playing again goes on from there.
    if (m_CurrentTexture == kNone)
        m_CurrentTexture = glGetTexture(m_szTexture);
    if (m_fTime > m_fFramerate) {
        // The excess is dropped, so one call moves at most one frame: a dt of 0.5 s still steps
        // once.
        m_fTime = 0.0f;
        if (++m_nCurrentFrame >= m_nNumFrames)
            m_nCurrentFrame = 0;
        FrameName(m_szTexture, sizeof m_szTexture, "kickoff", m_nCurrentFrame);
        m_CurrentTexture = glGetTexture(m_szTexture);
    }
}

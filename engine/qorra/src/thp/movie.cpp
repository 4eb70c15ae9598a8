// The movie front over the simple player.
#include "engine/qorra/src/thp/movie.h"

#include "engine/global/src/core/zkMemory.h"
#include "engine/global/src/gl/glMemory.h"
#include "engine/global/src/gl/glRasterState.h"
#include "engine/qorra/src/glPlat/glxSwap.h"
#include "engine/qorra/src/glPlat/glxTexture.h"
#include "engine/qorra/src/thp/THPSimple.h"

#include <algorithm>
#include <cstring>

namespace {

struct MovieTextures {
    PlatTexture* mpPlanes[3] = {}; // luma, u, v
};

bool g_bActive = false;
bool s_start = false;
u8* s_pBuffer = nullptr;
u64 s_resourceMarker = 0;
THPVideoInfo s_videoInfo = {};
MovieTextures s_tex;
// The sound's clock: the output's pairs served at the last call, and the most it served between two calls.
u64 s_takenBefore = 0;
u64 s_mostTakenAtOnce = 0;
bool s_playedOnce = false;

// One I8 plane, cleared to `value`, entered under the hash of its name.
PlatTexture* MakePlane(const char* pName, u32 width, u32 height, u8 value)
{
    PlatTexture* t = glx_CreatePlatTexture();
    if (t == nullptr)
        return nullptr;
    t->Create(u16(width), u16(height), GXTex_I8, 1, false, false);
    if (t->m_SwizzledData == nullptr)
        return nullptr;
    std::memset(t->m_SwizzledData, value, QxTextureSize(GXTex_I8, width, height, 1));
    t->Prepare();
    glx_AddTex(glGetTexture(pName), t);
    return t;
}

void ShutPlayer()
{
    THPSimpleAudioStop();
    THPSimpleLoadStop();
    THPSimpleClose();
    THPSimpleQuit();
}

// How many frames this call decodes. A movie with sound keeps the time by it: the mixer takes the sound at the audio
// device's pace, whatever the frame rate, so each call decodes enough frames to hold one and a half times the most
// output the mixer has served between two calls (at least one frame, as many as the audio buffers have room for,
// none when all are decoded). Without sound, one frame a call.
u32 FramesToDecode(const THPSoundLevel& level)
{
    if (level.pairsPerFrame == 0)
        return 1;
    if (THPSimpleFramesLeft() == 0)
        return 0;
    const u64 taken = level.outputPairs;
    s_mostTakenAtOnce = std::max(s_mostTakenAtOnce, taken - s_takenBefore);
    s_takenBefore = taken;
    const u64 hold = s_mostTakenAtOnce + s_mostTakenAtOnce / 2; // half as much again for a longer frame
    const u64 want = hold > level.queuedPairs ? hold - level.queuedPairs : 0;
    const u64 frames = (want + level.pairsPerFrame - 1) / level.pairsPerFrame;
    const u64 most = std::min<u64>(level.freeBuffers, THPSimpleFramesLeft());
    return u32(std::clamp<u64>(frames, 1, std::max<u64>(most, 1)));
}

} // namespace

bool MovieStart(const char* pFileName, bool sound, bool loop)
{
    if (g_bActive)
        return false;
    if (!THPSimpleInit(sound ? THP_MODE_MIX_SOUND : THP_MODE_NO_SOUND))
        return false;
    if (!THPSimpleOpen(pFileName)) {
        THPSimpleQuit(); // the mix hook must not stay behind a failed open
        return false;
    }
    THPSimpleGetVideoInfo(&s_videoInfo);
    s_resourceMarker = glResourceMark();
    const u32 w = s_videoInfo.xSize;
    const u32 h = s_videoInfo.ySize;
    s_tex.mpPlanes[0] = MakePlane("movie", w, h, 16);
    s_tex.mpPlanes[1] = MakePlane("movie_u", w / 2, h / 2, 128);
    s_tex.mpPlanes[2] = MakePlane("movie_v", w / 2, h / 2, 128);
    const u32 need = THPSimpleCalcNeedMemory();
    s_pBuffer = s_tex.mpPlanes[0] && s_tex.mpPlanes[1] && s_tex.mpPlanes[2] ? static_cast<u8*>(zkMalloc(need, 32))
                                                                              : nullptr;
    if (s_pBuffer == nullptr ||
        !THPSimpleSetBuffer(s_pBuffer, s_tex.mpPlanes[0]->m_SwizzledData, s_tex.mpPlanes[1]->m_SwizzledData,
                            s_tex.mpPlanes[2]->m_SwizzledData) ||
        !THPSimplePreLoad(loop)) {
        ShutPlayer();
        zkFree(s_pBuffer);
        s_pBuffer = nullptr;
        s_tex = {};
        glResourceRelease(s_resourceMarker);
        return false;
    }
    s_start = true;
    s_takenBefore = 0;
    s_mostTakenAtOnce = 0;
    s_playedOnce = false;
    g_bActive = true;
    return true;
}

bool MoviePlay()
{
    if (!g_bActive)
        return false;
    glxSwapWaitDrawDone(); // the textures may still be read by the frame being drawn
    // With sound the frames are decoded ahead of what is heard, their pictures kept, and the picture shown is the
    // one of the frame whose sound plays now; the movie ends once its last picture has been shown.
    const THPSoundLevel level = THPSimpleSoundLevel();
    const bool bySound = level.pairsPerFrame != 0;
    const u32 frames = FramesToDecode(level);
    for (u32 i = 0; i < frames; ++i) {
        const s32 result = THPSimpleDecode(0, !bySound);
        if (result == THP_DECODE_VIDEO_FAILED || result == THP_DECODE_NO_FRAME)
            return false;
        if (result == THP_DECODE_AUDIO_FULL)
            break;
    }
    if (bySound) {
        const s32 shown = THPSimpleShowHeardPicture();
        if (shown == THP_DECODE_VIDEO_FAILED || (shown == THP_DECODE_NO_FRAME && frames == 0))
            return false;
    }
    // The sound starts at the second play, when the output's pace between two plays is known and the frames that
    // fill it are decoded (the first frame's sound still comes first).
    if (s_start && s_playedOnce) {
        THPSimpleAudioStart();
        s_start = false;
    }
    s_playedOnce = true;
    return true;
}

bool MovieStop()
{
    if (!g_bActive)
        return false;
    ShutPlayer();
    zkFree(s_pBuffer);
    s_pBuffer = nullptr;
    s_tex = {};
    // A screen's package, released before its handler stops the movie, has taken the movie's level with it.
    if (glResourceMarkIsOpen(s_resourceMarker))
        glResourceRelease(s_resourceMarker);
    g_bActive = false;
    return true;
}

bool MovieIsActive()
{
    return g_bActive;
}

// The movie front over the simple player.
#include "engine/qorra/src/thp/movie.h"

#include "engine/global/src/core/zkMemory.h"
#include "engine/global/src/gl/glMemory.h"
#include "engine/global/src/gl/glRasterState.h"
#include "engine/qorra/src/glPlat/glxSwap.h"
#include "engine/qorra/src/glPlat/glxTexture.h"
#include "engine/qorra/src/thp/THPSimple.h"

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
    g_bActive = true;
    return true;
}

bool MoviePlay()
{
    if (!g_bActive)
        return false;
    glxSwapWaitDrawDone(); // the textures may still be read by the frame being drawn
    const s32 result = THPSimpleDecode(0);
    if (result == THP_DECODE_VIDEO_FAILED || result == THP_DECODE_NO_FRAME)
        return false;
    if (s_start) {
        THPSimpleAudioStart();
        s_start = false;
    }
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

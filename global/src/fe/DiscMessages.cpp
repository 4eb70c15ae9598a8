// The disc-error screens.
#include "global/src/fe/DiscMessages.h"

#include "engine/global/src/core/zkString.h"
#include "engine/qorra/src/glPlat/glxSwap.h"
#include "global/src/ai/cGame.h"
#include "global/src/audio/Audio.h"
#include "global/src/audio/CrowdMood.h"
#include "global/src/audio/PriorityStream.h"
#include "global/src/audio/TrackManager.h"
#include "platform/gx/GX.h"
#include "platform/vi/VI.h"

namespace {

// Draws a one-bit picture pixel by pixel into the displayed buffer, quiets the audio while a disc
// message stands, and resumes it on the all-clear. Both handlers choose by g_pGame: with a game
// they work on the priority stream and the crowd, without one on the "FE" track.
constexpr u32 kScreenWidth = 640;
constexpr u32 kScreenHeight = 448;

const u8* PictureOf(int status)
{
    switch (status) {
    case 4: return HEADER_NoDiskImage::g_ImageData;
    case 5: return HEADER_LidOpenImage::g_ImageData;
    case 11: return HEADER_RetryImage::g_ImageData;
    case -1: return HEADER_FatalErrorImage::g_ImageData;
    default: return nullptr;
    }
}

AudioStreamTrack::StreamTrack* FrontEndTrack()
{
    return g_pTrackManager != nullptr ? g_pTrackManager->GetTrack(zkStringLowerHash("FE")) : nullptr;
}

} // namespace

void DisplayMessage(u32 width, u32 height, const u8* pBits)
{
    // For the 400 x 200 pictures the corner is (120, 124). The values are unsigned, so a picture
    // larger than the screen would wrap round.
    const u32 x0 = (kScreenWidth - width) / 2;
    const u32 y0 = (kScreenHeight - height) / 2;
    // Whole bytes only, so the width must be a multiple of 8.
    const u32 rowBytes = width / 8;
    const bool drawSync = glxSwapAllowDrawSync();
    GXPokeColorUpdate(true);
    // GXCopyDisp is told to clear after copying, so each pass has to poke the picture again.
    for (int pass = 0; pass < (drawSync ? 2 : 4); ++pass) {
        for (u32 row = 0; row < height; ++row)
            for (u32 col = 0; col < width; ++col)
                if (pBits[row * rowBytes + col / 8] & (1u << (col % 8)))
                    GXPokeARGB(u16(x0 + col), u16(y0 + row), 0xFFFFFFFFu);
        GXCopyDisp(glxGetDisplayedBuffer(), true);
        if (drawSync) {
            GXDrawDone();
            GXFlush();
        } else {
            // Unlike GXDrawDone this does not wait; the break point then keeps the graphics
            // processor from reading past the commands written so far.
            GXSetDrawDone();
            GXFlush();
            void* pRead = nullptr;
            void* pWrite = nullptr;
            GXGetFifoPtrs(GXGetCPUFifo(), &pRead, &pWrite);
            GXEnableBreakPt(pWrite);
        }
    }
    GXPokeColorUpdate(false);
    // The frame loop is waiting: show the buffer now rather than at a retrace that will not come.
    VIPresentNow();
}

void DisplayDVDMessageOrvane(int status)
{
    // A status without a picture draws nothing, but the audio is still quieted.
    if (const u8* pBits = PictureOf(status))
        DisplayMessage(kDiscMessageWidth, kDiscMessageHeight, pBits);
    if (g_pGame != nullptr) {
        if (PriorityStream* pStream = Audio::GetPriorityStream())
            pStream->FakePause(0.0f);
        if (g_pTrackManager != nullptr)
            g_pTrackManager->StopAllTracks(0);
        CrowdMood::SetCrowdVolume(0, 0);
        Audio::Silence();
    } else if (AudioStreamTrack::StreamTrack* pTrack = FrontEndTrack()) {
        pTrack->Pause(0.0f, false);
    }
}

// Tests g_pGame afresh, so it matches what was paused only if no game started or ended in between.
void DVDAllClearOrvane(int)
{
    if (g_pGame != nullptr) {
        if (PriorityStream* pStream = Audio::GetPriorityStream())
            pStream->FakeResume();
        CrowdMood::RestartLoops();
        CrowdMood::SetCrowdVolume(127, 0);
    } else if (AudioStreamTrack::StreamTrack* pTrack = FrontEndTrack()) {
        pTrack->Resume();
    }
}

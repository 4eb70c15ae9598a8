// The movie screens.
#include "global/src/fe/MoviePlayerScene.h"

#include "engine/global/src/fe/FEFinder.h"
#include "engine/global/src/fe/FEInput.h"
#include "engine/global/src/fe/FEPackage.h"
#include "engine/global/src/fe/FEPresentation.h"
#include "engine/global/src/gl/glRasterState.h"
#include "engine/qorra/src/glPlat/glxSwap.h"
#include "engine/qorra/src/thp/movie.h"
#include "global/src/db/GameInfoManager.h"
#include "global/src/db/GameSettings.h"
#include "global/src/fe/FEAudio.h"
#include "global/src/fe/GameSceneManager.h"
#include "global/src/fe/overlay/OverlayManager.h"
#include "global/src/pad/PadActions.h"
#include "global/src/render/RenderWorld.h"

#include <cstdio>

namespace {

// Plays one movie and then hands over to another screen. The creator stores the name and flags
// with SetMovieDetails; the first Update reads them once to start the movie, and later updates
// look for a skip and decode frames. A skip and the end of the movie take the same way out:
// MovieStop first, then Leave, which works on the scene stack picked in the constructor. The
// lesson variant changes only the skip test, through the virtual CheckMoviePlayerAbort.
constexpr s32 kButtonA = 0x100;
constexpr s32 kButtonsAB = 0x300;

// Without an input object nothing counts as pressed, so the movie simply runs on.
bool JustPressed(s32 button, bool remap)
{
    return g_pFEInput != nullptr && g_pFEInput->JustPressed(FE_ALL_PADS, button, remap);
}

} // namespace

MoviePlayerScene::MoviePlayerScene()
{
    // The stack is chosen once, here. If neither manager exists the pointer stays null and Leave
    // does nothing.
    if (GameSceneManager::s_pInstance != nullptr)
        mGameSceneManager = GameSceneManager::s_pInstance;
    else
        mGameSceneManager = OverlayManager::s_pInstance;
}

MoviePlayerScene::~MoviePlayerScene()
{
    // A screen taken away in the middle of its movie must not leave the player running: no later movie would
    // start.
    if (mMovieStarted)
        MovieStop();
    if (GameInfoManager::s_pInstance != nullptr && GameInfoManager::s_pInstance->mIsInVantors101Mode)
        g_bRenderWorld = true;
    if (g_pFEInput != nullptr && g_pFEInput->HasInputLock(this))
        g_pFEInput->PopExclusiveInputLock(this);
}

void MoviePlayerScene::SetMovieDetails(const char* pFileName, bool withSound, bool loop)
{
    // A null name is stored as an empty string, and snprintf ends the text with a terminator even
    // when it cuts it.
    std::snprintf(mMovieFilename, sizeof mMovieFilename, "%s", pFileName != nullptr ? pFileName : "");
    mWithSound = withSound;
    mLoopMovie = loop;
}

bool MoviePlayerScene::CheckMoviePlayerAbort()
{
    return JustPressed(PAD_START, true) || JustPressed(kButtonA, false);
}

bool LessonMoviePlayerScene::CheckMoviePlayerAbort()
{
    return JustPressed(PAD_START, true) || JustPressed(kButtonsAB, false);
}

void MoviePlayerScene::Leave()
{
    if (mGameSceneManager == nullptr)
        return;
    // A refused push (no next scene given; reported by the stack) would leave this black screen up for good, so
    // the screen then pops itself instead.
    if (mPushWithPop && mGameSceneManager->Push(mNextScene, SCREEN_FORWARD, true) != nullptr)
        return;
    mGameSceneManager->Pop();
    FEAudio::PlayAnimAudioEvent("sfx_screen_back", true);
}

void MoviePlayerScene::ShowMovieTexture()
{
    TLSlide* slide = m_pFEPresentation != nullptr ? m_pFEPresentation->m_pActiveSlide : nullptr;
    mMovieInstance = FEFinder<TLImageInstance>::Find(slide, "Layer", "movie");
    const FELibObject* lib = mMovieInstance != nullptr ? mMovieInstance->GetLibRefObject() : nullptr;
    // The type is checked before the cast to FEImage. The handle is then written into the image's
    // texture resource, not into the instance found on the slide.
    if (lib != nullptr && lib->m_type == FEOT_IMAGE) {
        if (FETextureResource* texture = static_cast<const FEImage*>(lib)->m_pFeTextureResource)
            texture->m_glTextureHandle = glGetTexture("movie");
    }
    // Set even when no image was found, so the search is made once and not on every frame.
    mSwappedTexture = true;
}

void MoviePlayerScene::Update(f32 dt)
{
    BaseSceneHandler::Update(dt);
    if (g_kiosk_Build) {
        // The trade-show build plays no movies.
        Leave();
        return;
    }
    // Starting comes before the skip test, so a skip on the very first update already has a
    // started movie to stop.
    if (!mMovieStarted) {
        MovieStart(mMovieFilename, mWithSound, mLoopMovie);
        mMovieStarted = true;
        glxSwapSetBlack();
    }
    if (CheckMoviePlayerAbort()) {
        MovieStop();
        Leave();
        FEAudio::PlayAnimAudioEvent("sfx_accept", true);
        return;
    }
    if (!mSwappedTexture)
        ShowMovieTexture();
    if (!MoviePlay()) {
        MovieStop();
        Leave();
    }
}

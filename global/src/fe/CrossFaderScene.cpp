// Legal pages.
#include "global/src/fe/CrossFaderScene.h"

#include "engine/global/src/core/zkConfig.h"
#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/fe/FEFinder.h"
#include "global/src/fe/GameSceneManager.h"
#include "global/src/fe/MoviePlayerScene.h"
#include "global/src/fe/SaveLoadScene.h"
#include "global/src/fe/FESceneWait.h"

#include <cstdio>

namespace {

// Runs a series of page images through a small state machine. SceneCreated counts and tints the
// pages and sets the first state; Update then handles one state per call, recolouring the page at
// mCurrentImage or, in a cross-fade, the one after it. Both the skipped path and the last fade end
// in Leave, which swaps the menu stack for the next scene. Update does nothing once mbLeft is set
// or while mImageInstances is null.
constexpr s32 kMaxPages = 64; // more pages than this are a broken package

TLImageInstance* FindPage(FEPresentation* presentation, s32 n)
{
    char name[16];
    std::snprintf(name, sizeof(name), "screen%d", static_cast<int>(n));
    return FEFinder<TLImageInstance>::Find(presentation, "Slide1", "Layer", name);
}

void Colour(TLImageInstance* page, u8 r, u8 g, u8 b, u8 a)
{
    page->SetAssetColour(zkColour{{r, g, b, a}});
}

} // namespace

CrossFaderScene::~CrossFaderScene()
{
    // Frees only the array of pointers; the images were looked up in the presentation, not created
    // here.
    delete[] mImageInstances;
}

void CrossFaderScene::SceneCreated()
{
    bool show = Config::Global().Get<bool>("showlegal", true);
    if (show) {
        // Counting stops at the first gap: with screen0, screen1 and screen3 in the package, two
        // pages are shown.
        while (mNumImages < kMaxPages && FindPage(m_pFEPresentation, mNumImages) != nullptr)
            ++mNumImages;
        if (mNumImages == 0) {
            zkPrintf("Warning: the legal pages' package has no page \"Slide1/Layer/screen0\"; pages skipped\n");
            show = false;
        }
    }
    if (!show) {
        WaitForFrontEndScenes("skipping the legal pages");
        Leave();
        return;
    }
    mImageInstances = new TLImageInstance*[mNumImages];
    for (s32 n = 0; n < mNumImages; ++n) {
        mImageInstances[n] = FindPage(m_pFEPresentation, n);
        // Page 0 rises by its colour channels, so it starts black and opaque; later pages rise by
        // alpha alone, so they start white.
        if (n == 0)
            Colour(mImageInstances[n], 0, 0, 0, 255);
        else
            Colour(mImageInstances[n], 255, 255, 255, 0);
    }
    mCurrentImage = 0;
    mFadeState = FS_FADE_IN_INIT;
}

void CrossFaderScene::Update(f32 dt)
{
    BaseSceneHandler::Update(dt);
    if (mbLeft || mImageInstances == nullptr)
        return;
    TLImageInstance* page = mImageInstances[mCurrentImage];
    const zkColour colour = *page->GetColour();
    switch (mFadeState) {
    case FS_FADE_IN_INIT:
        Colour(page, 0, 0, 0, 255);
        mFadeState = FS_FADE_IN;
        break;
    case FS_FADE_IN: {
        // The level lives in the page's own red channel as a whole number, so the fraction is
        // dropped on each step: at 60 updates a second 8.5 is added but 8 kept, and white is
        // reached on the 32nd step.
        s32 v = static_cast<s32>(static_cast<f32>(colour.c[0]) + kFadeRate * dt);
        if (v >= 255) {
            v = 255;
            mFadeState = FS_WAIT;
        }
        const u8 level = static_cast<u8>(v);
        Colour(page, level, level, level, colour.c[3]);
        break;
    }
    case FS_WAIT:
        mTimer += dt;
        if (mTimer >= kStandTime) {
            mTimer = 0.0f;
            if (mCurrentImage + 1 < mNumImages) {
                mFadeState = FS_CROSS_FADE;
                mAlpha = 0.0f;
            } else {
                mFadeState = FS_FADE_TO_BLACK;
                mAlpha = 255.0f;
            }
        }
        break;
    case FS_CROSS_FADE: {
        mAlpha += kFadeRate * dt;
        // The clamp makes the test for exactly 255 below succeed and keeps the value within a u8.
        if (mAlpha > 255.0f)
            mAlpha = 255.0f;
        TLImageInstance* next = mImageInstances[mCurrentImage + 1];
        const zkColour nextColour = *next->GetColour();
        Colour(next, nextColour.c[0], nextColour.c[1], nextColour.c[2], static_cast<u8>(mAlpha));
        if (mAlpha == 255.0f) {
            Colour(page, 0, 0, 0, 0);
            ++mCurrentImage;
            mFadeState = FS_WAIT;
        }
        break;
    }
    case FS_FADE_TO_BLACK:
        mAlpha -= kFadeRate * dt;
        if (mAlpha < 0.0f)
            mAlpha = 0.0f;
        Colour(page, colour.c[0], colour.c[0], colour.c[0], static_cast<u8>(mAlpha));
        if (mAlpha == 0.0f)
            Leave();
        break;
    default:
        break;
    }
}

void CrossFaderScene::Leave()
{
    // Set before the stack is emptied, so a later Update returns early and cannot leave twice.
    // Nothing after PopEntireStack touches a member, so the rest works even if the pop destroys
    // this scene.
    mbLeft = true;
    GameSceneManager* menus = GameSceneManager::s_pInstance;
    if (menus == nullptr)
        return;
    menus->PopEntireStack();
    if (SaveLoadScene::IsIOEnabled()) {
        if (auto* load = static_cast<SaveLoadScene*>(menus->Push(SCENE_LOAD, SCREEN_NOTHING, false)))
            load->mNextScene = SCENE_MOVIE_PLAYER;
        return;
    }
    if (auto* movie = static_cast<MoviePlayerScene*>(menus->Push(SCENE_MOVIE_PLAYER, SCREEN_NOTHING, false))) {
        movie->SetMovieDetails(SaveLoadScene::kIntroMovie, true, false);
        movie->mNextScene = SCENE_TITLE;
    }
}

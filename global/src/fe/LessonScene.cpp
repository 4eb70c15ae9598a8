// The lesson page.
#include "global/src/fe/LessonScene.h"

#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/fe/FEFinder.h"
#include "engine/global/src/fe/FEInput.h"
#include "engine/global/src/fe/FEPresentation.h"
#include "global/src/fe/FEAudio.h"
#include "global/src/fe/FrontEnd.h"
#include "global/src/fe/LessonSelectScene.h"
#include "global/src/fe/MoviePlayerScene.h"
#include "global/src/fe/overlay/OverlayManager.h"

#include <cstdio>

// Shows one lesson's texts and polls the pads for the ways off the page. The 1-based mLessonIndex
// picks the text keys and the movie file, and it has to be set before SceneCreated runs, since the
// texts are named only there. Leaving for the match can take several frames: while mResuming is
// set, Update does nothing but repeat the attempt.
int LessonScene::mLessonIndex = 1;

namespace {

constexpr s32 kButtonA = 0x100;
constexpr s32 kButtonB = 0x200;
constexpr s32 kButtonY = 0x800;

bool Pressed(s32 button)
{
    return g_pFEInput != nullptr && g_pFEInput->JustPressed(FE_ALL_PADS, button, false);
}

// `format` must hold exactly one %d: lesson 3 turns the title format into
// "LOC_TUTORIAL_INSTRUCTION_TITLE_3". A missing text is reported and skipped, so the other one is
// still named.
void NameText(TLSlide* slide, const char* name, const char* format, int lesson)
{
    TLTextInstance* text = FEFinder<TLTextInstance>::Find(slide, "Layer", name);
    if (text == nullptr) {
        zkPrintf("Error: lesson page: no \"Layer/%s\"\n", name);
        return;
    }
    char key[64];
    std::snprintf(key, sizeof(key), format, lesson);
    text->SetStringId(key);
}

} // namespace

void LessonScene::SceneCreated()
{
    TLSlide* slide = m_pFEPresentation != nullptr ? m_pFEPresentation->m_pActiveSlide : nullptr;
    NameText(slide, "title", "LOC_TUTORIAL_INSTRUCTION_TITLE_%d", mLessonIndex);
    NameText(slide, "body", "LOC_TUTORIAL_INSTRUCTION_BODY_%d", mLessonIndex);
}

void LessonScene::Update(f32 dt)
{
    BaseSceneHandler::Update(dt);
    OverlayManager* overlays = OverlayManager::s_pInstance;
    // The early return keeps A and B from pushing another screen while the page waits to leave.
    if (mResuming) {
        // The match resumes only once every scene is valid; until then this page asks again each frame.
        FrontEnd::ExitMenuState();
        mResuming = FrontEnd::m_bInPauseMenuState;
        return;
    }
    if (overlays == nullptr)
        return;
    if (Pressed(kButtonA)) {
        auto* movie = static_cast<MoviePlayerScene*>(overlays->Push(IGSCENE_LESSON_MOVIE_PLAYER, SCREEN_FORWARD, false));
        if (movie != nullptr) {
            char file[64];
            std::snprintf(file, sizeof(file), "movies/lesson%d.thp", mLessonIndex);
            movie->SetMovieDetails(file, true, false);
            // The movie pops itself, and this page is shown again.
            movie->mNextScene = IGSCENE_LESSON;
            movie->mPushWithPop = false;
            if (g_pFEInput != nullptr)
                g_pFEInput->PushExclusiveInputLock(movie, -1);
        }
        FEAudio::PlayAnimAudioEvent("sfx_accept", false);
    } else if (Pressed(kButtonB)) {
        if (auto* list = static_cast<LessonSelectScene*>(overlays->Push(IGSCENE_LESSON_SELECT, SCREEN_BACK, true)))
            list->mStartAnimAtEnd = true;
        FEAudio::PlayAnimAudioEvent("sfx_back", false);
    } else if (Pressed(kButtonY)) {
        FEAudio::PlayAnimAudioEvent("sfx_back", false);
        FEAudio::PlayAnimAudioEvent("sfx_screen_back", false);
        FrontEnd::ExitMenuState();
        // The first attempt is made at once; if the pause state has already ended, mResuming stays
        // false and the waiting branch is not entered.
        mResuming = FrontEnd::m_bInPauseMenuState;
    }
}

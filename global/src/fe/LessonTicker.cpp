// The lesson ticker's tips.
#include "global/src/fe/LessonTicker.h"

#include "engine/global/src/core/zkMath.h"
#include "global/src/fe/FEScrollText.h"
#include "global/src/fe/QVNMessengerScene.h"
#include "global/src/fe/overlay/OverlayManager.h"

#include <cstdio>

namespace {

constexpr int kNumLessons = 12;
constexpr int kHistoryLength = 5;
// Twelve lessons against five remembered ones always leave a free tip; the bound only keeps a broken generator
// from holding the frame.
constexpr int kMaxDraws = 1000;

bool s_historyReady = false;
signed char PreviousHistory[kHistoryLength];
int InsertPoint = 0;

bool InHistory(int lesson)
{
    for (signed char shown : PreviousHistory)
        if (shown == lesson)
            return true;
    return false;
}

int DrawRandomLesson()
{
    for (int draw = 0; draw < kMaxDraws; ++draw) {
        const int lesson = static_cast<int>(zkRandom(kNumLessons, &zkDefaultSeed));
        if (!InHistory(lesson))
            return lesson;
    }
    for (int lesson = 0; lesson < kNumLessons; ++lesson)
        if (!InHistory(lesson))
            return lesson;
    return 0;
}

} // namespace

void SetTickerLesson(int lesson)
{
    if (!s_historyReady) {
        for (signed char& shown : PreviousHistory)
            shown = -1;
        InsertPoint = 0;
        s_historyReady = true;
    }
    OverlayManager* overlays = OverlayManager::s_pInstance;
    auto* ticker = overlays != nullptr ? static_cast<QVNMessengerScene*>(overlays->GetScene(OVERLAY_LESSON_TICKER))
                                       : nullptr;
    if (ticker == nullptr)
        return;
    const bool random = lesson < 0;
    if (random) {
        lesson = DrawRandomLesson();
        PreviousHistory[InsertPoint] = static_cast<signed char>(lesson);
        InsertPoint = (InsertPoint + 1) % kHistoryLength;
    }
    // Scrolling is switched on before the callback is set, so that the callback always lands on the scroll text
    // that runs (on the first call there may be none yet).
    ticker->EnableScrolling(true);
    if (ticker->m_scrollText != nullptr) {
        if (random)
            ticker->m_scrollText->m_messageFinishedCB = LessonTickerDoneCB;
        else
            ticker->m_scrollText->m_messageFinishedCB = {};
    }
    char key[48];
    std::snprintf(key, sizeof(key), "TUTORIAL_INSTRUCTION_TICKER_%d", lesson + 1);
    ticker->SetDisplayMessage(key);
    ticker->OpenMessengerNow();
}

void LessonTickerDoneCB()
{
    SetTickerLesson(-1);
}

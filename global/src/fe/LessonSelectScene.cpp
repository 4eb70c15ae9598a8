// The lesson list.
#include "global/src/fe/LessonSelectScene.h"

#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/fe/FEFinder.h"
#include "engine/global/src/fe/FEInput.h"
#include "engine/global/src/fe/FEPresentation.h"
#include "global/src/fe/FEAudio.h"
#include "global/src/fe/FENameHelpers.h"
#include "global/src/fe/LessonScene.h"
#include "global/src/fe/LessonTicker.h"
#include "global/src/fe/PauseMenuScene.h"
#include "global/src/fe/overlay/OverlayManager.h"
#include "global/src/pad/PadActions.h"

#include <cstdio>

// Slides a window of four layout rows over twelve lessons. sRowOffset is the lesson in the first
// row and sCurrentRow the current lesson, both 0-based, and the menu list's own index is their
// difference. SceneCreated binds the rows and restores that index; Move then changes either the
// index or the offset and derives the lesson from both. A scroll gives every row another lesson,
// so the whole window is refilled through UpdateRow after a step.
s32 LessonSelectScene::sRowOffset = 0;
s32 LessonSelectScene::sCurrentRow = 0;

namespace {

constexpr s32 kButtonA = 0x100;
constexpr s32 kButtonB = 0x200;
constexpr s32 kLastOffset = LessonSelectScene::kNumLessons - LessonSelectScene::kNumRows;

using RowCallback = MenuList<TLComponentInstance>::Function;

// Makes `slide` the component's active slide and advances it to the slide's end.
TLSlide* ShowAtEnd(TLComponentInstance* item, const char* slide)
{
    item->SetActiveSlide(slide);
    TLSlide* active = item->GetActiveSlide();
    // Update is given the slide's end: a start of 2.0 and a duration of 0.5 give 2.5. `item` must
    // not be null, but the returned slide can be.
    if (active != nullptr)
        item->Update(active->m_fStartTime + active->m_fDuration);
    return active;
}

// Rows count from 0 and the layout's names from 1, so row 0 is "MENU ITEM1".
void RowName(char* name, size_t size, s32 row)
{
    std::snprintf(name, size, "MENU ITEM%d", static_cast<int>(row + 1));
}

} // namespace

LessonSelectScene::LessonSelectScene() = default;

TLComponentInstance* LessonSelectScene::Row(s32 row) const
{
    char name[32];
    RowName(name, sizeof(name), row);
    TLSlide* slide = m_pFEPresentation != nullptr ? m_pFEPresentation->m_pActiveSlide : nullptr;
    return FEFinder<TLComponentInstance>::Find(slide, "Layer", name);
}

void LessonSelectScene::SceneCreated()
{
    for (s32 r = 0; r < kNumRows; ++r) {
        TLComponentInstance* item = Row(r);
        if (item == nullptr) {
            zkPrintf("Error: lesson list: no \"Layer/MENU ITEM%d\"\n", static_cast<int>(r + 1));
        } else {
            item->SetActiveSlide(r == 0 ? "in" : "out");
        }
        // A missing row is added all the same, so that list indexes and row numbers stay equal.
        mMenuItems.AddItem(item, RowCallback([this](TLComponentInstance*) { StartLesson(); }),
                           RowCallback(DoubleHighlite::OpenItem), RowCallback(DoubleHighlite::CloseItem));
        if (item == nullptr)
            continue;
        if (r == 0) {
            DoubleHighlite::TempDisableSound();
            DoubleHighlite::OpenItem(item);
        } else {
            DoubleHighlite::CloseItem(item);
        }
        if (TLSlide* active = item->GetActiveSlide())
            item->Update(active->m_fStartTime + active->m_fDuration);
        if (r == sCurrentRow) {
            DoubleHighlite::TempDisableSound();
            DoubleHighlite::OpenItem(item);
        } else {
            DoubleHighlite::CloseItem(item);
        }
    }
    // Without the wrap flag a step past the window's edge returns RES_NOT_CHANGED, which Move
    // takes as its cue to scroll. With wrapping the highlight would jump to the other end and the
    // window would not scroll.
    mMenuItems.mFlags = 0;
    // The saved position must lie inside the window, as it becomes an index into the rows. Offset
    // 6 with lesson 9 is valid and gives row 3; offset 6 with lesson 4 would give -2 and is reset.
    if (sRowOffset < 0 || sRowOffset > kLastOffset || sCurrentRow < sRowOffset || sCurrentRow >= sRowOffset + kNumRows) {
        zkPrintf("Error: lesson list: lesson %d outside the window at %d; back to the first\n",
                 static_cast<int>(sCurrentRow), static_cast<int>(sRowOffset));
        sRowOffset = 0;
        sCurrentRow = 0;
    }
    // The highlight moves to the current lesson's row of the window.
    DoubleHighlite::TempDisableSound();
    MenuItem<TLComponentInstance>& first = mMenuItems.mMenuItems[mMenuItems.mCurrentIndex];
    // The list itself moves only one step at a time, so the jump is done by hand: unhighlight the
    // old entry, change the index, highlight the new one.
    first.mCallbacks[MenuItem<TLComponentInstance>::UNHIGHLIGHT](first.mType);
    mMenuItems.mCurrentIndex = sCurrentRow - sRowOffset;
    MenuItem<TLComponentInstance>& current = mMenuItems.mMenuItems[mMenuItems.mCurrentIndex];
    current.mCallbacks[MenuItem<TLComponentInstance>::HIGHLIGHT](current.mType);
    UpdateAllRows(false);

    TLSlide* slide = m_pFEPresentation != nullptr ? m_pFEPresentation->m_pActiveSlide : nullptr;
    TLComponentInstance* arrows = FEFinder<TLComponentInstance>::Find(slide, "Layer", "ARROWS");
    if (arrows == nullptr)
        zkPrintf("Error: lesson list: no \"Layer/ARROWS\"\n");
    TLSlide* arrowSlide = arrows != nullptr ? arrows->GetActiveSlide() : nullptr;
    mUpArrow = FEFinder<TLImageInstance>::Find(arrowSlide, "arrow");
    mDownArrow = FEFinder<TLImageInstance>::Find(arrowSlide, "arrow2");
    ApplyArrowRule();
    EnableAutoPressed();
}

void LessonSelectScene::UpdateRow(s32 row, bool withSound)
{
    TLComponentInstance* item = Row(row);
    if (item == nullptr)
        return;
    const s32 lesson = row + sRowOffset;
    TLTextInstance* numbers[2] = {};
    TLTextInstance* titles[2] = {};
    const char* const slides[2] = {"IN", "OUT"};
    // A row has its texts in both slides, so both are visited and filled. "OUT" comes last, which
    // leaves the row closed; only the current row is then put back to "IN" and highlighted.
    for (int s = 0; s < 2; ++s) {
        TLSlide* slide = ShowAtEnd(item, slides[s]);
        numbers[s] = FEFinder<TLTextInstance>::Find(slide, "Text");
        titles[s] = FEFinder<TLTextInstance>::Find(slide, "pauseresume");
    }
    if (row == sCurrentRow - sRowOffset) {
        item->SetActiveSlide("IN");
        if (!withSound)
            DoubleHighlite::TempDisableSound();
        MenuItem<TLComponentInstance>& current = mMenuItems.mMenuItems[mMenuItems.mCurrentIndex];
        current.mCallbacks[MenuItem<TLComponentInstance>::HIGHLIGHT](current.mType);
    }
    char digits[kNumberLength];
    std::snprintf(digits, sizeof(digits), "%d", static_cast<int>(lesson + 1));
    char16_t* number = mNumberBuffers[row];
    s32 n = 0;
    // Stopping at kNumberLength - 1 leaves room for the terminator. The digits are widened one by
    // one: lesson index 9 becomes "10".
    for (; n < kNumberLength - 1 && digits[n] != 0; ++n)
        number[n] = static_cast<char16_t>(digits[n]);
    number[n] = 0;
    char key[48];
    std::snprintf(key, sizeof(key), "TUTORIAL_INSTRUCTION_TITLE_%d", static_cast<int>(lesson + 1));
    for (int s = 0; s < 2; ++s) {
        if (numbers[s] != nullptr)
            numbers[s]->SetString(number);
        if (titles[s] != nullptr)
            titles[s]->SetStringId(key);
    }
}

void LessonSelectScene::UpdateAllRows(bool withSound)
{
    for (s32 row = 0; row < kNumRows; ++row)
        UpdateRow(row, withSound);
}

void LessonSelectScene::StartLesson()
{
    if (OverlayManager::s_pInstance != nullptr)
        OverlayManager::s_pInstance->Push(IGSCENE_LESSON, SCREEN_FORWARD, true);
    // The page counts lessons from 1 and the ticker from 0: with sCurrentRow 4 the page gets 5 and
    // the ticker 4, and both mean the fifth lesson.
    LessonScene::SetLesson(sCurrentRow + 1);
    SetTickerLesson(sCurrentRow);
}

// The arrows follow the current lesson, not the window: at offset 8 with lesson 8 the down arrow
// still shows, because lessons 9 to 11 lie below although the window cannot scroll further.
void LessonSelectScene::ApplyArrowRule()
{
    if (mUpArrow != nullptr)
        mUpArrow->m_bVisible = sCurrentRow != 0;
    if (mDownArrow != nullptr)
        mDownArrow->m_bVisible = sCurrentRow != kNumLessons - 1;
}

bool LessonSelectScene::Move(s32 direction)
{
    const MenuResult moved = direction < 0 ? mMenuItems.MovePrevious() : mMenuItems.MoveNext();
    if (moved != RES_OK) {
        // The highlight is at the window's edge: the window scrolls while lessons remain beyond it.
        const bool canScroll = direction < 0 ? sRowOffset > 0 : sRowOffset < kLastOffset;
        if (!canScroll) {
            FEAudio::PlayAnimAudioEvent("sfx_deny", false);
            return false;
        }
        // The list index stays at the edge while the window shifts under it. At offset 2 and index
        // 3 (lesson 5), a step down makes the offset 3 and the lesson 3 + 3 = 6. At offset 8 and
        // index 3 (lesson 11) it is denied.
        sRowOffset += direction;
    }
    sCurrentRow = sRowOffset + mMenuItems.mCurrentIndex;
    UpdateAllRows(true);
    FEAudio::PlayAnimAudioEvent(direction < 0 ? "sfx_menu_move_up" : "sfx_menu_move_down", false);
    return true;
}

void LessonSelectScene::Update(f32 dt)
{
    // The request is kept until there is an active slide, so an update that comes too early does
    // not lose it.
    if (mStartAnimAtEnd && m_pFEPresentation != nullptr && m_pFEPresentation->m_pActiveSlide != nullptr) {
        m_pFEPresentation->m_fCurrentTime = 999.9f;
        mStartAnimAtEnd = false;
    }
    BaseSceneHandler::Update(dt);
    OverlayManager* overlays = OverlayManager::s_pInstance;
    if (g_pFEInput != nullptr && overlays != nullptr) {
        if (g_pFEInput->JustPressed(FE_ALL_PADS, kButtonA, false)) {
            // This runs the apply callback bound in SceneCreated, which calls StartLesson.
            mMenuItems.ApplyCurrent();
            FEAudio::PlayAnimAudioEvent("sfx_accept", false);
        } else if (g_pFEInput->JustPressed(FE_ALL_PADS, kButtonB, false)) {
            auto* pause =
                static_cast<PauseMenuScene*>(overlays->Push(IGSCENE_VANTORS_101_PAUSE, SCREEN_BACK, true));
            if (pause != nullptr)
                pause->mStartAnimAtEnd = true;
            FEAudio::PlayAnimAudioEvent("sfx_back", false);
            sRowOffset = 0;
            sCurrentRow = 0;
        } else if (g_pFEInput->IsAutoPressed(FE_ALL_PADS, PAD_DPAD_UP, true)) {
            Move(-1);
        } else if (g_pFEInput->IsAutoPressed(FE_ALL_PADS, PAD_DPAD_DOWN, true)) {
            Move(+1);
        }
    }
    ApplyArrowRule();
}

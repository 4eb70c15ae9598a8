// Cup trophy page.
#include "global/src/fe/CupTrophyScene.h"

#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/fe/FEInput.h"
#include "engine/global/src/fe/FEPresentation.h"
#include "global/src/db/GameInfoManager.h"
#include "global/src/fe/FEAudio.h"
#include "global/src/fe/FENames.h"
#include "global/src/fe/FEPopupMenu.h"
#include "global/src/fe/FEStringIds.h"
#include "global/src/fe/GameSceneManager.h"
#include "global/src/fe/overlay/OverlayText.h"
#include "global/src/pad/PadActions.h"

#include <algorithm>
#include <iterator>

namespace {

// Fills a page with one cup's results and lets the user scroll them. CreateTrophyScene sets the
// trophy and the browsing range; SceneCreated then looks up the slide's instances, keeps the rows
// and arrows, and writes the texts. SetHistory rewrites the rows from mRow and mScrollOffset, and
// UpdatePageKeys calls it again after a key press. Texts are formatted into member buffers before
// being handed to the text instances. Accept moves on to the bragging rights, by way of
// HandleUnlockedTriggers while unlock bits are set.
constexpr const char* kPackage = "spoils_battles_history_v2";
constexpr zkColour SPOILS_COLOUR_HIGHLIGHT = {{254, 238, 0, 255}};
constexpr zkColour SPOILS_COLOUR_NORMAL = {{255, 255, 255, 255}};
constexpr const char* TROPHY_RECORD_ROW_NAMES[CupTrophyScene::kNumRows] = {"THE HISTORY", "THE HISTORY2",
                                                                           "THE HISTORY3"};
// A record's place when the user went out in a knockout round, with no league place.
constexpr s32 kKnockedOut = -2;

// The popup of each unlock bit, lowest first.
constexpr ePopupMenu kUnlockPopups[] = {
    POPUP_UNLOCKED_TAMBO_STADIUM,  POPUP_UNLOCKED_JORVEL_STADIUM,     POPUP_UNLOCKED_FORBIDDEN_STADIUM,
    POPUP_UNLOCKED_SUPER_CUPS,     POPUP_UNLOCKED_SUPER_TEAM,         POPUP_UNLOCKED_LEGEND_DIFFICULTY,
    POPUP_UNLOCKED_SUPER_STADIUM,  POPUP_UNLOCKED_ALL_STS,            POPUP_UNLOCKED_CHEAT_TILT,
    POPUP_UNLOCKED_CHEAT_INFINITE, POPUP_UNLOCKED_FLOWER_CUP,         POPUP_UNLOCKED_AEGIS_CUP,
    POPUP_UNLOCKED_VORGATH_CUP,    POPUP_UNLOCKED_CHEAT_GOALIE};

GameInfoManager* Info()
{
    return GameInfoManager::s_pInstance;
}

} // namespace

CupTrophyScene::CupTrophyScene() : TrophyPageScene("IN2") {}

CupTrophyScene::~CupTrophyScene() = default;

// For a newly won cup the range is left untouched, so only a browsing page gets the bounds that
// StepTrophy works with.
void CupTrophyScene::CreateTrophyScene(eTrophyType trophy, ButtonComponent::ButtonState buttons, bool isNew)
{
    SetPage(trophy, buttons, isNew);
    if (!isNew) {
        mFirstTrophy = trophy < TROPHY_SUPER_TONIC_CUP ? TROPHY_TONIC_CUP : TROPHY_SUPER_TONIC_CUP;
        mLastTrophy = trophy < TROPHY_SUPER_TONIC_CUP ? TROPHY_VORGATH_CUP : TROPHY_SUPER_VORGATH_CUP;
    }
}

// Without game information the count is 0. SetHistory relies on this: it reads the history only
// for rows below the count, so it does not reach through a null pointer.
s32 CupTrophyScene::NumResults() const
{
    const GameInfoManager* info = Info();
    if (info == nullptr)
        return 0;
    // The save reader keeps the stored count as it is: a count above ten would read past the history.
    return std::min<s32>(info->mUserInfo.mSpoils[mTrophy].mNumRecords, static_cast<s32>(Spoil::kNumRecords));
}

void CupTrophyScene::SceneCreated()
{
    // Must come first, because mTrophy indexes the texture names and the spoils below.
    if (mTrophy < TROPHY_TONIC_CUP || mTrophy >= NUM_BATTLE_TROPHIES) {
        zkPrintf("Error: the cup trophy page was given trophy %d; the tonic cup is shown\n",
                 static_cast<int>(mTrophy));
        CreateTrophyScene(TROPHY_TONIC_CUP, mButtonState, mIsNew);
    }
    // This runs again for each change of trophy, and the next cup may hold fewer results; an old
    // offset could point past its history.
    mScrollOffset = 0;
    mRow = 0;
    TLSlide* active = m_pFEPresentation != nullptr ? m_pFEPresentation->m_pActiveSlide : nullptr;
    if (active == nullptr)
        return;
    const OverlayLayout layout(kPackage, m_pFEPresentation);
    const char* slide = active->m_szName;
    GameInfoManager* info = Info();

    SetLocText(layout.Find<TLTextInstance>(slide, {"Layer", "CUP TITLE"}), GetLOCTrophyName(mTrophy));
    const bool held = info != nullptr && info->HasTrophy(mTrophy);
    ShowPicture(layout.Find<TLImageInstance>(slide, {"Layer", "Trophy"}), TROPHY_TEXTURE_FILENAMES[mTrophy], !held);
    mpScrollArrows = layout.Find<TLComponentInstance>(slide, {"Layer", "ARROWS2"});
    // The same limit as in UpdatePageKeys: the arrows show only when the keys can move something.
    SetShown(mpScrollArrows, NumResults() > kNumRows);
    SetShown(layout.Find<TLComponentInstance>(slide, {"Layer", "ARROWS"}), !mIsNew);
    if (mIsNew && info != nullptr)
        info->mDisplayTrophy[0] = false;

    TLComponentInstance* history = layout.Find<TLComponentInstance>(slide, {"Layer", "HISTORY"});
    // A missing component or row leaves a null pointer here, which SetHistory skips.
    for (s32 i = 0; i < kNumRows; ++i)
        mpRows[i] = history != nullptr ? layout.FindIn<TLTextInstance>(history, {TROPHY_RECORD_ROW_NAMES[i]})
                                       : nullptr;
    // These two follow the lookups because SetHistory works on the rows and arrows just stored.
    SetWinLossRecord();
    SetHistory();
    ButtonComponent::SetState(layout.Find<TLComponentInstance>(slide, {"Layer", "buttons"}), mButtonState);
    const s32 cupWins = info != nullptr ? info->mUserInfo.mSpoils[mTrophy].mNumCupWins : 0;
    LocFormat(mWonBuffer, kTextSize, FEStringIds::kSpoilsTotalCups, {NumberText(cupWins)});
    SetText(layout.Find<TLTextInstance>(slide, {"Layer", "TOTAL CUPS"}), mWonBuffer);
    FEAudio::PlayAnimAudioEvent("sfx_text_fly_left", false);
    FEAudio::PlayAnimAudioEvent("sfx_text_fly_right", false);
}

void CupTrophyScene::SetWinLossRecord()
{
    const GameInfoManager* info = Info();
    // Stands in for the record when there is no game information, so the reference below has
    // something to bind to.
    const Spoil empty;
    const Spoil& record = info != nullptr ? info->mUserInfo.mSpoils[mTrophy] : empty;
    LocFormat(mFirstWinBuffer, kTextSize, FEStringIds::kSpoilsWinLoss,
              {NumberText(record.mNumWins), NumberText(record.mNumLosses)});
    const OverlayLayout layout(kPackage, m_pFEPresentation);
    // The presentation and its slide are not checked here: SceneCreated, the caller, returns early
    // when either is missing.
    SetText(layout.Find<TLTextInstance>(m_pFEPresentation->m_pActiveSlide->m_szName, {"Layer", "FIRST WON TIME"}),
            mFirstWinBuffer);
}

void CupTrophyScene::SetHistory()
{
    const GameInfoManager* info = Info();
    const s32 count = NumResults();
    for (s32 i = 0; i < kNumRows; ++i) {
        TLTextInstance* row = mpRows[i];
        if (row == nullptr)
            continue;
        // One to three results fit the rows: nothing to choose, so no highlight.
        const bool highlight = i == mRow && (count == 0 || count > kNumRows);
        row->SetAssetColour(highlight ? SPOILS_COLOUR_HIGHLIGHT : SPOILS_COLOUR_NORMAL);
        if (count == 0) {
            // With no results only the first row shows, carrying the no-history text, and it is
            // highlighted because mRow is 0.
            row->m_bVisible = i == 0;
            if (i == 0) {
                LocFormat(mRecordBuffer[i], kTextSize, FEStringIds::kSpoilsNoHistory, {});
                row->SetString(mRecordBuffer[i]);
            }
            continue;
        }
        // With two results, rows 0 and 1 show and row 2 is hidden.
        row->m_bVisible = i < count;
        if (i >= count)
            continue;
        // The index stays inside the history because the offset stops at count - 3: with ten
        // results it is at most 7, so the last row reads entry 9.
        const CupRecord& result = info->mUserInfo.mSpoils[mTrophy].mCupHistory[i + mScrollOffset];
        // The stored month counts from 0, so 0 is printed as month 1.
        const NumberText month(result.mDate.mon + 1, true);
        const NumberText day(result.mDate.mday, true);
        const NumberText year(result.mDate.year);
        const char16_t* captain = LocString(GetLOCCharacterName(result.mTeam, true, false));
        // Such a record has no league place to turn into a rank, so its text takes four values
        // instead of five.
        if (result.mPlace == kKnockedOut)
            LocFormat(mRecordBuffer[i], kTextSize, FEStringIds::kSpoilsHistoryKnockedOut, {month, day, year, captain});
        else
            LocFormat(mRecordBuffer[i], kTextSize, FEStringIds::kSpoilsHistoryRow,
                      {month, day, year, captain, LocString(GetLOCRank(result.mPlace))});
        row->SetString(mRecordBuffer[i]);
    }
    if (mpScrollArrows != nullptr && mpScrollArrows->GetActiveSlide() != nullptr) {
        const OverlayLayout layout(kPackage, m_pFEPresentation);
        // The sum is the index of the highlighted result in the whole history. With five results,
        // row 2 at offset 2 is entry 4, the last: "arrow" hides and "arrow2" shows.
        SetShown(layout.FindIn<TLImageInstance>(mpScrollArrows, {"arrow"}), mRow + mScrollOffset < count - 1);
        SetShown(layout.FindIn<TLImageInstance>(mpScrollArrows, {"arrow2"}), mRow + mScrollOffset > 0);
    }
}

void CupTrophyScene::HandleUnlockedTriggers()
{
    GameInfoManager* info = Info();
    GameSceneManager* menus = GameSceneManager::s_pInstance;
    if (info == nullptr || menus == nullptr)
        return;
    // One popup is pushed per call, and its callback calls this method again. With bits 0 and 2
    // set, the first call shows the Tambo stadium, the second the forbidden stadium, and the third
    // finds no bit and goes on to the bragging rights.
    for (u32 bit = 0; bit < std::size(kUnlockPopups); ++bit) {
        if ((info->mUnlockedTriggers & (1u << bit)) == 0)
            continue;
        // The callback holds a plain pointer to this page, so the page has to outlive the popup.
        if (auto* popup = dynamic_cast<FEPopupMenu*>(menus->Push(SCENE_POPUP_MENU, SCREEN_NOTHING, false)))
            popup->Create(kUnlockPopups[bit], FEPopupMenu::Callback([this] { HandleUnlockedTriggers(); }));
        // Cleared even when no popup could be created, so the next call goes on to the next bit
        // instead of trying this one again.
        info->mUnlockedTriggers &= ~(1u << bit);
        return;
    }
    menus->Push(SCENE_CUP_BRAG, SCREEN_NOTHING, true);
}

void CupTrophyScene::Accept()
{
    const GameInfoManager* info = Info();
    if (info != nullptr && info->mUnlockedTriggers != 0)
        HandleUnlockedTriggers();
    else if (GameSceneManager* menus = GameSceneManager::s_pInstance)
        menus->Push(SCENE_CUP_BRAG, SCREEN_FORWARD, true);
    FEAudio::PlayAnimAudioEvent("sfx_accept", false);
}

// Moves the highlight first and scrolls only once it stands on the edge row. With five results,
// pressing down gives row 1, row 2, offset 1, offset 2, and then no further change. A press at
// either end still plays the sound and returns true.
bool CupTrophyScene::UpdatePageKeys()
{
    const s32 count = NumResults();
    if (count <= kNumRows)
        return false;
    if (g_pFEInput->IsAutoPressed(FE_ALL_PADS, PAD_DPAD_DOWN, true)) {
        if (mRow < kNumRows - 1 && mRow < count - 1)
            ++mRow;
        else if (mScrollOffset < count - kNumRows)
            ++mScrollOffset;
        SetHistory();
        FEAudio::PlayAnimAudioEvent("sfx_option_scroll_down", false);
        return true;
    }
    if (g_pFEInput->IsAutoPressed(FE_ALL_PADS, PAD_DPAD_UP, true)) {
        if (mRow > 0)
            --mRow;
        else if (mScrollOffset > 0)
            --mScrollOffset;
        SetHistory();
        FEAudio::PlayAnimAudioEvent("sfx_option_scroll_up", false);
        return true;
    }
    return false;
}

// Wraps within the range: from the last regular cup (3) forward comes 0, and from 0 back comes 3.
// It only works out the new trophy; mTrophy is not changed here.
eTrophyType CupTrophyScene::StepTrophy(s32 direction) const
{
    if (direction > 0)
        return mTrophy >= mLastTrophy ? mFirstTrophy : static_cast<eTrophyType>(mTrophy + 1);
    return mTrophy <= mFirstTrophy ? mLastTrophy : static_cast<eTrophyType>(mTrophy - 1);
}

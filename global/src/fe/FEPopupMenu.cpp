// The popup menu: its texts, layout and input.
#include "global/src/fe/FEPopupMenu.h"

#include "engine/global/src/core/zkConfig.h"
#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/core/zkFormat.h"
#include "engine/global/src/fe/FEFinder.h"
#include "engine/global/src/fe/FEPackage.h"
#include "engine/global/src/fe/FEPresentation.h"
#include "engine/global/src/fe/zkFont.h"
#include "engine/global/src/gl/glStartup.h"
#include "global/src/db/GameInfoManager.h"
#include "global/src/db/SaveLoad.h"
#include "global/src/fe/FEAudio.h"
#include "global/src/fe/FELocString.h"
#include "global/src/fe/FENames.h"
#include "global/src/fe/GameSceneManager.h"
#include "global/src/fe/OptionsMenuState.h"
#include "global/src/fe/overlay/OverlayManager.h"
#include "global/src/pad/PadActions.h"

namespace {

using WideString = FEWideString;

// Runs a popup from its texts to its answer. Create builds the texts and SceneCreated finds the
// layout's components; they may come in either order, and ShowTexts acts once both are done.
// Update then retries SetPositions until the message has a height, waits for the slide to end and
// reads the pad. An accepted option pops the scene after its confirm animation, and the destructor
// runs that option's callback. The popup holds an exclusive input lock from construction until it
// is destroyed or fails.
const char* const optionNames[FEPopupMenu::kMaxOptions] = {"Option1", "Option2", "Option3", "Option4"};

WideString Loc(u32 id)
{
    return FELocWideString(id);
}

// The text of a cup round: the knockout rounds by name, league rounds by rank.
WideString RoundText(s32 round)
{
    // Rounds below zero count towards the final, with -2 and -1 sharing one text. Other values
    // outside 0 to 13, such as the -5 used when no round is known, are shown as rank 0.
    switch (round) {
    case -4: return Loc(PopupStringIds::kQuarterFinal);
    case -3: return Loc(PopupStringIds::kSemiFinal);
    case -2:
    case -1: return Loc(PopupStringIds::kFinal);
    default: return Loc(GetLOCRank(round >= 0 && round <= 13 ? round : 0));
    }
}

WideString ModeName(eGameModes mode)
{
    return Loc(GetLOCModeName(mode));
}

// The options sub-menu being left: the options screen's state in the menus, the pause options in a match.
eMenuState SubMenuState()
{
    // A scene manager means the menus are running, so the overlay stack is consulted only without
    // one. MS_INVALID ends as an empty name in the message.
    if (GameSceneManager::s_pInstance != nullptr)
        return g_pOptionsMenuStateHook != nullptr ? g_pOptionsMenuStateHook() : MS_INVALID;
    if (const OverlayManager* overlays = OverlayManager::s_pInstance) {
        if (overlays->IsOnStack(IGSCENE_PAUSE_AUDIO))
            return MS_AUDIO;
        if (overlays->IsOnStack(IGSCENE_PAUSE_VISUAL))
            return MS_VISUAL;
    }
    return MS_INVALID;
}

WideString SubMenuName(eMenuState state)
{
    switch (state) {
    case MS_AUDIO: return Loc(PopupStringIds::kAudio);
    case MS_VISUAL: return Loc(PopupStringIds::kVisual);
    case MS_GAMEPLAY: return Loc(PopupStringIds::kGameplay);
    case MS_CHEATS: return Loc(PopupStringIds::kCheats);
    default: return WideString();
    }
}

// The save's memory-card blocks in decimal, at most three digits.
WideString BlockCount()
{
    int n = SaveLoad::GetSaveBlockSize(0);
    // Clamped to 0-999, so three digits and the terminator fit the four elements of the buffer.
    n = n < 0 ? 0 : (n > 999 ? 999 : n);
    u16 digits[4] = {};
    int at = 0;
    if (n >= 100)
        digits[at++] = static_cast<u16>('0' + n / 100);
    // The test looks at the whole number, so an inner zero is kept: 105 gives 10 % 10 = 0 for the
    // tens and reads "105". The last digit is written unconditionally, which makes zero read "0".
    if (n >= 10)
        digits[at++] = static_cast<u16>('0' + n / 10 % 10);
    digits[at] = static_cast<u16>('0' + n % 10);
    return WideString(digits);
}

// Keeps red, green and blue, so text hidden with alpha 0 comes back in its own colour. Null is
// accepted because the layout may lack some options.
void SetAlpha(TLInstance* instance, u8 alpha)
{
    if (instance == nullptr)
        return;
    zkColour c = *instance->GetColour();
    c.c[3] = alpha;
    instance->SetAssetColour(c);
}

void SetY(TLInstance* instance, f32 y)
{
    const zkVector3* p = instance->GetPosition();
    instance->SetAssetPosition(p->x, y, p->z);
}

} // namespace

// ---- Texts ----

bool FEPopupMenu::BuildTexts(ePopupMenu kind, PopupTexts* out)
{
    if (kind < 0 || kind >= NUM_POPUP_MENUS || out == nullptr)
        return false;
    *out = PopupTexts();
    const PopupEntry& entry = PopupEntries[kind];
    WideString message = Loc(entry.mMessage);
    WideString options[kMaxOptions];
    s32 count = 0;
    // Used options are packed to the front: entries at places 0 and 2 become options 0 and 1. The
    // highlighted index and the callbacks follow this packed order, not the places in the entry.
    for (s32 k = 0; k < kMaxOptions; ++k)
        if (entry.mOptions[k] != 0)
            options[count++] = Loc(entry.mOptions[k]);

    const GameInfoManager* info = GameInfoManager::Instance();
    const eGameModes mode = info != nullptr ? info->mCurrentMode : GM_INVALID;
    switch (kind) {
    case POPUP_END_CUP: message = Format(message, ModeName(mode)); break;
    case POPUP_START_NEW_CUP: {
        const eTeamID team = info != nullptr ? info->GetUserSelectedCupTeam() : TEAM_INVALID;
        const s32 round = info != nullptr ? info->GetCurrentRoundNumber() : -5;
        message = Format(message, ModeName(mode));
        // Filled with mode, team and round, in that order; the translated texts must number their
        // placeholders to match.
        options[0] = Format(options[0], ModeName(mode), Loc(GetLOCTeamName(team)), RoundText(round));
        options[1] = Format(options[1], ModeName(mode));
        break;
    }
    case POPUP_START_NEW_TOURNAMENT: {
        const CustomTournament* t = info != nullptr ? &info->mCustomTournamentInfo : nullptr;
        const bool league = t != nullptr && t->m_tournMode == TM_LEAGUE;
        const s32 round = t != nullptr && t->m_cup != nullptr ? t->m_cup->mRoundNumber : -5;
        // Asked from the main menu, before any mode is set: the question is about the tournament.
        message = Format(message, ModeName(GM_TOURNAMENT));
        options[0] = Format(options[0], ModeName(GM_TOURNAMENT),
                            Loc(league ? PopupStringIds::kLeague : PopupStringIds::kKnockout), RoundText(round));
        options[1] = Format(options[1], ModeName(GM_TOURNAMENT));
        break;
    }
    case POPUP_REVERT_OPTION_CHANGES: message = Format(message, SubMenuName(SubMenuState())); break;
    case POPUP_NO_MEMCARD:
    case POPUP_NOT_ENOUGH_SPACE:
    case POPUP_NOT_ENOUGH_SPACE_CANMANAGE:
    case POPUP_ABOUTTOSAVE: message = Format(message, BlockCount()); break;
    default: break;
    }
    // The finished texts are cut to the fixed buffers of PopupTexts here, after formatting, so
    // inserted names count towards the limit.
    FECopyText(out->mMessage, message);
    for (s32 k = 0; k < count; ++k)
        FECopyText(out->mOptions[k], options[k]);
    out->mNumOptions = count;
    return true;
}

// Gives -1 until the first successful layout sets s_pShown, not from the moment the popup is
// created.
s32 FEPopupMenu::ShownPopupKind()
{
    return s_pShown != nullptr ? static_cast<s32>(s_pShown->mType) : -1;
}

// ---- Life ----

FEPopupMenu::FEPopupMenu()
{
    // Taken before the texts or the scene exist, so the lock also covers the time in which the
    // popup is still loading. mbLockHeld makes sure that it is given back once, by Fail or by the
    // destructor.
    g_pFEInput->PushExclusiveInputLock(this, kInputLockId);
    mbLockHeld = true;
}

FEPopupMenu::~FEPopupMenu()
{
    // Cleared only if it still points here, since another popup may have been laid out since and
    // taken it over.
    if (s_pShown == this)
        s_pShown = nullptr;
    if (mbLockHeld)
        g_pFEInput->PopExclusiveInputLock(this);
    FEAudio::PlayAnimAudioEvent("sfx_popup_dismiss", false);
    // Runs last, after the input lock is released and s_pShown cleared, so the callback starts
    // with this popup out of the way. The flag is set by a completed accept, so a popup removed in
    // another way runs nothing.
    if (mRunCallBack && mHighlightedOption >= 0 && mHighlightedOption < kMaxOptions)
        callBacks[mHighlightedOption]();
}

void FEPopupMenu::Fail()
{
    mbFailed = true;
    mRunCallBack = false;
    // The lock goes back at once, because the popup may have to wait for its scene before it can
    // be popped.
    if (mbLockHeld) {
        g_pFEInput->PopExclusiveInputLock(this);
        mbLockHeld = false;
    }
    // Before its push is carried out a pop would find no scene to remove: it waits until the scene is live.
    if (m_pFEScene != nullptr)
        PopSelf();
    else
        mbPopWhenLive = true;
}

void FEPopupMenu::PopSelf()
{
    mbPopWhenLive = false;
    if (GameSceneManager::s_pInstance != nullptr)
        GameSceneManager::s_pInstance->Pop();
    else if (OverlayManager::s_pInstance != nullptr)
        OverlayManager::s_pInstance->Pop();
}

void FEPopupMenu::Create(ePopupMenu kind, const Callback& cb1, const Callback& cb2, const Callback& cb3,
                         const Callback& cb4)
{
    // The first call wins, even if it fails: mMenuCreated is set before the texts are built, and a
    // later call with another kind is ignored.
    if (mMenuCreated || mbFailed)
        return;
    mMenuCreated = true;
    if (!BuildTexts(kind, &mPopup)) {
        zkPrintf("Error: popup kind %d; the popup closes\n", static_cast<int>(kind));
        Fail();
        return;
    }
    mType = kind;
    callBacks[0] = cb1;
    callBacks[1] = cb2;
    callBacks[2] = cb3;
    callBacks[3] = cb4;
    ShowTexts();
}

void FEPopupMenu::SceneCreated()
{
    // Carries out the pop that Fail had to put off. mbFailed is set as well in that case, so the
    // function returns below without looking for components.
    if (mbPopWhenLive)
        PopSelf();
    FEPresentation* p = m_pFEPresentation;
    if (p == nullptr || mbFailed)
        return;
    mpMessage = FEFinder<TLTextInstance, 3>::Find(p, "Slide1", "Layer", "Message");
    for (s32 k = 0; k < kMaxOptions; ++k)
        mpOptions[k] = FEFinder<TLTextInstance, 3>::Find(p, "Slide1", "Layer", optionNames[k]);
    mpHighlite = FEFinder<TLComponentInstance, 3>::Find(p, "Slide1", "Layer", "highlite");
    TLSlide* idle = mpHighlite != nullptr ? mpHighlite->GetActiveSlide() : nullptr;
    mpHighlight = FEFinder<TLImageInstance, 1>::Find(idle, "Highlight");
    // Missing options are tolerated and skipped later on; these three components are needed by
    // every layout.
    if (mpMessage == nullptr || mpHighlite == nullptr || mpHighlight == nullptr) {
        // Without them the popup could never be laid out and would hold the input lock for ever.
        zkPrintf("Error: popup package lacks \"%s\"; the popup closes\n",
                 mpMessage == nullptr ? "Message" : (mpHighlite == nullptr ? "highlite" : "Highlight"));
        Fail();
        return;
    }
    ShowTexts();
    FEAudio::PlayAnimAudioEvent("sfx_popup_open_normal", false);
    mpHighlite->Update(idle->m_fStartTime + idle->m_fDuration);
}

void FEPopupMenu::ShowTexts()
{
    // Called from both Create and SceneCreated. A null mpMessage means that the scene is not there
    // yet, so the earlier of the two calls does nothing and the later one fills in the texts.
    if (!mMenuCreated || mbFailed || mpMessage == nullptr)
        return;
    mpMessage->SetString(mPopup.mMessage);
    for (s32 k = 0; k < kMaxOptions; ++k) {
        if (mpOptions[k] == nullptr)
            continue;
        if (k < mPopup.mNumOptions)
            mpOptions[k]->SetString(mPopup.mOptions[k]);
        else
            mpOptions[k]->m_bVisible = false;
    }
}

// ---- Layout ----

f32 FEPopupMenu::TextHeight(const TLTextInstance* text)
{
    // The height is rows times the font's line height, so two rows of 24 give 48. Zero stands for
    // text that has no font or no rows yet, which SetPositions takes as a sign to wait.
    if (text == nullptr || text->m_DrawInfo.pFont == nullptr)
        return 0.0f;
    return static_cast<f32>(text->m_DrawInfo.RowCount) * static_cast<f32>(text->m_DrawInfo.pFont->m_Metrics.Height);
}

void FEPopupMenu::SetPositions()
{
    if (mpMessage == nullptr || mpHighlite == nullptr || mpHighlight == nullptr)
        return;
    const s32 count = mPopup.mNumOptions;
    const f32 hm = TextHeight(mpMessage);
    if (hm == 0.0f) {
        // Not laid out yet: nothing shows, and the layout is tried again next frame.
        mpHighlite->m_bVisible = false;
        SetAlpha(mpMessage, 0);
        for (s32 k = 0; k < count; ++k)
            SetAlpha(mpOptions[k], 0);
        return;
    }
    SetAlpha(mpMessage, 255);
    const f32 firstSpacing = Config::Global().Get<float>("popup_first_option_spacing", 75.0f);
    const f32 otherSpacing = Config::Global().Get<float>("popup_other_option_spacing", 12.5f);
    const f32 messageY = mpMessage->GetPosition()->y;
    const f32 top = messageY + hm / 2.0f;
    f32 total = hm;
    f32 previousY = messageY;
    f32 previousH = hm;
    for (s32 k = 0; k < count; ++k) {
        TLTextInstance* option = mpOptions[k];
        if (option == nullptr)
            continue;
        SetAlpha(option, 255);
        const f32 h = TextHeight(option);
        total += h + (k == 0 ? firstSpacing : otherSpacing);
        // Positions are centres and y falls down the screen, so half of both heights and the gap
        // are subtracted. With a message at 100 of height 40 and options of height 20, the default
        // gaps give 100 - 20 - 10 - 75 = -5, then -5 - 10 - 10 - 12.5 = -37.5.
        const f32 y = previousY - previousH / 2.0f - h / 2.0f - (k == 0 ? firstSpacing : otherSpacing);
        SetY(option, y);
        previousY = y;
        previousH = h;
        // Saved after the alpha is back at 255 and before Highlight turns the text black, so that
        // Update can restore a visible, unselected colour.
        if (k == mHighlightedOption)
            mOptionColour = *option->GetColour();
    }
    // The unscaled size must be read before Highlight stretches it. A successful layout is not
    // repeated, so the stretched size is not taken as the base.
    mHighlightSize = *mpHighlight->GetScale();
    CentrePopup(total, top);
    // Follows CentrePopup because the bar copies the option's final y.
    Highlight(mHighlightedOption);
    mpHighlite->m_bVisible = true;
    mMenuDisplayed = true;
    s_pShown = this;
}

void FEPopupMenu::CentrePopup(f32 total, f32 top)
{
    // Moves the block so that its middle lies at y = 0. A total of 167.5 with its top at 120 gives
    // 83.75 - 120 = -36.25, which leaves the top at 83.75 and the bottom at -83.75.
    const f32 d = total / 2.0f - top;
    if (mpMessage != nullptr)
        SetY(mpMessage, mpMessage->GetPosition()->y + d);
    for (s32 k = 0; k < mPopup.mNumOptions; ++k)
        if (mpOptions[k] != nullptr)
            SetY(mpOptions[k], mpOptions[k]->GetPosition()->y + d);
}

void FEPopupMenu::Highlight(s32 option)
{
    TLTextInstance* text = option >= 0 && option < kMaxOptions ? mpOptions[option] : nullptr;
    if (text == nullptr)
        return;
    SetY(mpHighlite, text->GetPosition()->y);
    // The bar grows from its saved size by the option's row count, so a two-row option gets twice
    // the height and moving on to a one-row option shrinks it again.
    mpHighlight->SetAssetScale(mHighlightSize.x, mHighlightSize.y * static_cast<f32>(text->m_DrawInfo.RowCount),
                               mHighlightSize.z);
    text->SetAssetColour(OPTION_BLACK);
}

// ---- Input ----

void FEPopupMenu::Update(f32 dt)
{
    if (!mMenuCreated || mbFailed)
        return;
    if (!mMenuDisplayed)
        SetPositions();
    BaseSceneHandler::Update(dt);
    const TLSlide* slide = m_pFEPresentation != nullptr ? m_pFEPresentation->m_pActiveSlide : nullptr;
    // Input waits until the popup has been laid out and its active slide has played to the end.
    if (!mMenuDisplayed || slide == nullptr ||
        m_pFEPresentation->m_fCurrentTime < slide->m_fStartTime + slide->m_fDuration)
        return;
    // While the confirm animation runs, further presses and moves are ignored, so the option
    // cannot change after it was accepted.
    if (mAcceptDelayTime > 0.0f) {
        mAcceptDelayTime -= dt;
        if (mAcceptDelayTime <= 0.0f) {
            mAcceptDelayTime = 0.0f;
            PopSelf();
            // Written after the pop, so the popup must outlive the call to PopSelf; the destructor
            // reads the flag later.
            mRunCallBack = true;
            glDiscardFrame(3);
        }
        return;
    }
    const s32 count = mPopup.mNumOptions;
    // Tested before the option count, so a popup without options can still be confirmed.
    if (g_pFEInput->JustPressed(mControlInput, 0x100, false)) {
        mpHighlite->SetActiveSlide("Slide1");
        const TLSlide* confirm = mpHighlite->GetActiveSlide();
        mAcceptDelayTime = confirm != nullptr ? confirm->m_fStartTime + confirm->m_fDuration : 0.0f;
        FEAudio::PlayAnimAudioEvent("sfx_accept", false);
        if (mAcceptDelayTime <= 0.0f)
            mAcceptDelayTime = dt > 0.0f ? dt : 1e-6f; // no confirm slide: still pop on a later frame
        return;
    }
    const bool up = g_pFEInput->IsAutoPressed(mControlInput, PAD_DPAD_UP, true);
    // Up wins when both directions are reported in one frame.
    const bool down = !up && g_pFEInput->IsAutoPressed(mControlInput, PAD_DPAD_DOWN, true);
    if ((!up && !down) || count <= 0)
        return;
    // The old option gets its colour back before the index changes. One saved colour serves the
    // whole list, so the options are expected to share it.
    if (mpOptions[mHighlightedOption] != nullptr)
        mpOptions[mHighlightedOption]->SetAssetColour(mOptionColour);
    // The selection wraps at both ends: with three options, up from 0 goes to 2 and down from 2
    // goes to 0. A single option stays selected, though the move still sounds.
    if (up)
        mHighlightedOption = mHighlightedOption == 0 ? count - 1 : mHighlightedOption - 1;
    else
        mHighlightedOption = mHighlightedOption == count - 1 ? 0 : mHighlightedOption + 1;
    Highlight(mHighlightedOption);
    FEAudio::PlayAnimAudioEvent(up ? "sfx_menu_move_up" : "sfx_menu_move_down", false);
}

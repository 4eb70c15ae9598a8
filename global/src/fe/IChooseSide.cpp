// The choose-side component.
#include "global/src/fe/IChooseSide.h"

#include "engine/global/src/fe/FEFinder.h"
#include "global/src/db/GameInfoManager.h"
#include "global/src/fe/FEAudio.h"
#include "global/src/pad/PadActions.h"

#include <cstdio>

// Lets four controllers pick the home side (0), the away side (1) or neutral (-1), and keeps their
// icons, marks and prompts in step with that choice. Bind has to come first, since it fills the
// instance table and the column positions the other methods work from. Update then runs the A and
// B handling for the current context, the d-pad moves and the tweens, in that order. The handlers
// share the arrays of sides and ready flags. The pause handler saves the sides itself on B, while
// the front-end handler leaves saving to its caller.
const u8 PAD_COLOURS[4][3] = {{253, 200, 0}, {0, 116, 197}, {119, 197, 60}, {202, 61, 21}};

namespace {

constexpr s32 kButtonA = 0x100;
constexpr s32 kButtonB = 0x200;

// Null is accepted because a lookup in Bind may fail and leave its table entry empty.
void Show(TLInstance* instance, bool visible)
{
    if (instance != nullptr)
        instance->m_bVisible = visible;
}

void Play(const char* name)
{
    FEAudio::PlayAnimAudioEvent(name, false);
}

} // namespace

IChooseSide::IChooseSide() = default;

// Without an input object every pad counts as unplugged, so the icons are hidden and the sides go
// neutral.
bool IChooseSide::Connected(int pad)
{
    return g_pFEInput != nullptr && g_pFEInput->IsConnected(pad);
}

// Turns a side into an index of mControllerDestPos: 0 and 1 map to themselves, and -1, which could
// not be an index, becomes 2.
IChooseSide::ControllerPos IChooseSide::Column(int side)
{
    return side == 0 ? CPOS_HOME : side == 1 ? CPOS_AWAY : CPOS_NEUTRAL;
}

void IChooseSide::Bind(FEPresentation* presentation)
{
    TLSlide* layer = presentation != nullptr ? presentation->m_pActiveSlide : nullptr;
    auto* chooser = FEFinder<TLComponentInstance>::Find(layer, "Layer", "CHOOSE_SIDE");
    TLSlide* slide = chooser != nullptr ? chooser->GetActiveSlide() : nullptr;
    char name[64];
    for (int p = 0; p < kNumPads; ++p) {
        std::snprintf(name, sizeof name, "controller%d", p + 1);
        auto* icon = FEFinder<TLComponentInstance>::Find(slide, "group", name);
        mInstanceTable[kIcon + p] = icon;
        // The ready mark is looked up inside the icon's own active slide, not beside it in the
        // group, so a missing icon means no mark either.
        mInstanceTable[kReady + p] =
            icon != nullptr ? FEFinder<TLInstance>::Find(icon->GetActiveSlide(), "ready") : nullptr;
        Show(mInstanceTable[kReady + p], false);
        std::snprintf(name, sizeof name, "arrows%d", p + 1);
        mInstanceTable[kArrows + p] = FEFinder<TLComponentInstance>::Find(slide, "group", name);
        std::snprintf(name, sizeof name, "p%d", p + 1);
        TLInstance* label = FEFinder<TLTextInstance>::Find(slide, "group", name);
        mInstanceTable[kLabel + p] = label;
        if (label != nullptr)
            label->SetAssetColour(zkColour{{PAD_COLOURS[p][0], PAD_COLOURS[p][1], PAD_COLOURS[p][2], 255}});
    }
    // These two instances serve as position markers: their x is copied as the column position and
    // they are then hidden.
    const char* const columns[2] = {"homex", "awayx"};
    for (int c = 0; c < 2; ++c) {
        TLInstance* mark = FEFinder<TLInstance>::Find(slide, "group", columns[c]);
        if (mark != nullptr) {
            mControllerDestPos[c] = mark->GetPosition()->x;
            mark->m_bVisible = false;
        }
    }
    // The neutral column is wherever controller 1's icon stands in the layout, so this must be
    // read before the call below starts moving icons.
    if (mInstanceTable[kIcon] != nullptr)
        mControllerDestPos[CPOS_NEUTRAL] = mInstanceTable[kIcon]->GetPosition()->x;
    mInstanceTable[kContinue] = FEFinder<TLInstance>::Find(layer, "Layer", "continue");
    ResetAndPositionControllers();
}

void IChooseSide::TweenSetPosCallback(void* obj, const f32* value)
{
    // The cast is unchecked, so the object handed to the tween must have been a TLInstance
    // pointer, as in PositionController. Writing back y and z keeps the icon in its own row.
    auto* instance = static_cast<TLInstance*>(obj);
    const zkVector3* p = instance->GetPosition();
    instance->SetAssetPosition(value[0], p->y, p->z);
}

void IChooseSide::PositionController(int padindex, bool usetween, bool setvisibilities)
{
    TLInstance* icon = mInstanceTable[kIcon + padindex];
    if (icon != nullptr) {
        // Drops any tween still running on this icon, which would otherwise go on writing x
        // against the new position.
        mTweenManager.clearTweensOnObj(icon);
        const f32 to = mControllerDestPos[Column(mPlayingSides[padindex])];
        if (usetween) {
            // Starts from the icon's present x rather than from a column, so a tween begun between
            // two columns does not jump.
            const f32 from = icon->GetPosition()->x;
            mTweenManager.startTween(mTweenManager.createTween(&from, &to, kTweenTime, 0.0f, 1,
                                                               TweenFunctions::linear, icon, TweenSetPosCallback));
        } else {
            TweenSetPosCallback(icon, &to);
        }
    }
    // Arrows and label are opposites here: a neutral pad shows its arrows, a pad on a side shows
    // its label. Callers wanting another combination pass false or correct it afterwards.
    if (setvisibilities) {
        const bool neutral = mPlayingSides[padindex] == -1;
        Show(mInstanceTable[kArrows + padindex], neutral);
        Show(mInstanceTable[kLabel + padindex], !neutral);
    }
}

void IChooseSide::ShowContinue()
{
    Show(mInstanceTable[kContinue], AllPlayersReady());
}

void IChooseSide::SetReady(int padindex, bool isready)
{
    mPlayerReady[padindex] = isready;
    Show(mInstanceTable[kReady + padindex], isready);
    // The prompt depends on the ready flags of the whole group, so it is worked out again after
    // any one changes.
    ShowContinue();
}

void IChooseSide::ResetAndPositionControllers()
{
    const GameInfoManager* info = GameInfoManager::s_pInstance;
    for (int p = 0; p < kNumPads; ++p) {
        SetReady(p, false);
        if (!Connected(p)) {
            mPlayingSides[p] = -1;
            PositionController(p, false, true);
            // Has to follow PositionController, which has just shown the arrows because the side
            // is -1.
            Show(mInstanceTable[kArrows + p], false);
            Show(mInstanceTable[kIcon + p], false);
        } else {
            mPlayingSides[p] = info != nullptr ? info->GetPlayingSide(static_cast<unsigned short>(p)) : -1;
            PositionController(p, false, true);
        }
    }
}

void IChooseSide::ShowConnection(int pad)
{
    if (Connected(pad)) {
        Show(mInstanceTable[kIcon + pad], true);
        PositionController(pad, false, true);
        return;
    }
    Show(mInstanceTable[kIcon + pad], false);
    mPlayingSides[pad] = -1;
    Show(mInstanceTable[kLabel + pad], true);
    Show(mInstanceTable[kArrows + pad], false);
    // Visibilities are left alone, since for a neutral pad they would bring back the arrows and
    // hide the label set just above.
    PositionController(pad, false, false);
    SetReady(pad, false);
}

s32 IChooseSide::Update(f32 fDeltaT, eFEINPUT_PAD* padresult, int disabledSide)
{
    // Buttons are handled before the d-pad, so A confirms the side held at the start of the frame,
    // and a pad made ready by it no longer moves in CheckControllers.
    const s32 result = mContext == CONTEXT_PAUSE ? UpdateForPause(padresult) : UpdateForFE(padresult);
    CheckControllers(disabledSide);
    mTweenManager.Update(fDeltaT);
    return result;
}

// Pads are polled in order and the first to give a result ends the loop, so a lower port wins when
// two press together. With pads 0 and 1 plugged in on sides 0 and 1, A on pad 0 marks it ready and
// the loop goes on; A on pad 1 then completes the set and returns 2.
s32 IChooseSide::UpdateForFE(eFEINPUT_PAD* padresult)
{
    for (int p = 0; p < kNumPads; ++p) {
        ShowConnection(p);
        if (g_pFEInput == nullptr)
            continue;
        const auto pad = static_cast<eFEINPUT_PAD>(p);
        if (g_pFEInput->JustPressed(p, kButtonB, false)) {
            // B takes two steps: the first press withdraws a confirmation, and a press while not
            // ready backs out.
            if (mPlayerReady[p]) {
                SetReady(p, false);
                Play("sfx_back");
                continue;
            }
            if (padresult != nullptr)
                *padresult = pad;
            return RESULT_BACK;
        }
        if (!g_pFEInput->JustPressed(p, kButtonA, false))
            continue;
        Play("sfx_accept");
        if (padresult != nullptr)
            *padresult = pad;
        // A second A from a ready pad proceeds at once. This is the way on when a plugged-in
        // neutral pad, which cannot become ready, keeps AllPluggedInAreReady false.
        if (mPlayerReady[p])
            return RESULT_PROCEED;
        if (mPlayingSides[p] != -1) {
            SetReady(p, true);
            if (AllPluggedInAreReady())
                return RESULT_PROCEED;
            continue;
        }
        // A neutral pad may proceed only while nobody has taken a side.
        return AllControllersAreCentred() ? RESULT_PROCEED : RESULT_NONE;
    }
    return RESULT_NONE;
}

s32 IChooseSide::UpdateForPause(eFEINPUT_PAD* padresult)
{
    for (int p = 0; p < kNumPads; ++p) {
        ShowConnection(p);
        if (g_pFEInput != nullptr && g_pFEInput->JustPressed(p, kButtonB, false)) {
            Play("sfx_back");
            if (padresult != nullptr)
                *padresult = static_cast<eFEINPUT_PAD>(p);
            // There is no ready step in this context, so the sides are stored as they stand when B
            // is pressed.
            SaveChanges();
            return RESULT_BACK;
        }
    }
    return RESULT_NONE;
}

void IChooseSide::CheckControllers(int disabledSide)
{
    if (g_pFEInput == nullptr)
        return;
    for (int p = 0; p < kNumPads; ++p) {
        // A confirmed pad is locked to its side until B clears the flag.
        if (mPlayerReady[p])
            continue;
        int& side = mPlayingSides[p];
        if (g_pFEInput->JustPressed(p, PAD_DPAD_LEFT, true)) {
            // A side can be entered only from neutral, so testing the disabled side here is
            // enough.
            if (side == -1 && disabledSide == 0) {
                Play("sfx_deny");
                continue;
            }
            Play(side == 0 ? "sfx_deny" : "sfx_option_scroll_left");
            // Moves one column at a time: 1 goes to -1, then -1 to 0, and 0 stays put with the
            // deny sound.
            side = side == 1 ? -1 : 0;
        } else if (g_pFEInput->JustPressed(p, PAD_DPAD_RIGHT, true)) {
            if (side == -1 && disabledSide == 1) {
                Play("sfx_deny");
                continue;
            }
            Play(side == 1 ? "sfx_deny" : "sfx_option_scroll_right");
            side = side == 0 ? -1 : 1;
        } else {
            continue;
        }
        PositionController(p, true, true);
        ShowContinue();
    }
}

void IChooseSide::SaveChanges()
{
    GameInfoManager* info = GameInfoManager::s_pInstance;
    if (info == nullptr)
        return;
    // Neutral and unplugged pads are written too, as -1, which replaces any side stored earlier.
    for (int p = 0; p < kNumPads; ++p)
        info->SetPlayingSide(static_cast<unsigned short>(p), static_cast<short>(mPlayingSides[p]));
}

bool IChooseSide::AllControllersAreCentred() const
{
    for (int side : mPlayingSides)
        if (side != -1)
            return false;
    return true;
}

bool IChooseSide::AtLeastOnePlayerReady() const
{
    for (bool ready : mPlayerReady)
        if (ready)
            return true;
    return false;
}

// A neutral pad that is plugged in counts against this test, unlike in AllPlayersReady. With no
// pads connected it is true, but UpdateForFE asks only after marking one ready.
bool IChooseSide::AllPluggedInAreReady() const
{
    for (int p = 0; p < kNumPads; ++p)
        if (Connected(p) && !mPlayerReady[p])
            return false;
    return true;
}

bool IChooseSide::AllPlayersReady() const
{
    // Without this check, four neutral pads would pass the loop below and show the prompt with
    // nobody confirmed.
    if (!AtLeastOnePlayerReady())
        return false;
    // Neutral pads are ignored: sides 0, -1, 1, -1 with only pad 0 ready give false, and become
    // true once pad 2 confirms or returns to neutral.
    for (int p = 0; p < kNumPads; ++p)
        if (!mPlayerReady[p] && mPlayingSides[p] != -1)
            return false;
    return true;
}

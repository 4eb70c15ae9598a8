// The cup choice.
#include "global/src/fe/cup/ChooseCupSceneV2.h"

#include "engine/global/src/core/zkFormat.h"
#include "engine/global/src/fe/FEFinder.h"
#include "engine/global/src/fe/FEInput.h"
#include "engine/global/src/fe/FEPackage.h"
#include "engine/global/src/gl/glStartup.h"
#include "global/src/db/GameInfoManager.h"
#include "global/src/fe/AsyncImage.h"
#include "global/src/fe/FEAudio.h"
#include "global/src/fe/FELocString.h"
#include "global/src/fe/FENames.h"
#include "global/src/fe/FEPopupMenu.h"
#include "global/src/fe/FEScrollText.h"
#include "global/src/fe/FESlideTime.h"
#include "global/src/fe/FEStringIds.h"
#include "global/src/fe/GameSceneManager.h"
#include "global/src/pad/PadActions.h"

namespace {

// Lets the player step through four regular or four super cups and start or continue one.
// mCupToDisplay is the centre of it: DisplayCup turns it into title, picture, description and
// status, and Proceed turns it into a game mode. Update changes it on left or right, switches to
// the change slide and leaves the refill to a later update through mUpdateSlide. Proceed either
// starts a new cup or, if one is in progress, lets a popup choose between the static continueCup
// and startNewCup.
constexpr s32 kButtonA = 0x100;
constexpr s32 kButtonB = 0x200;
constexpr const char* kTickerKey = "CHOOSE_CUP_TICKER";
constexpr zkColour CHOOSE_CUP_BLACK = {{0, 0, 0, 255}};
// The lock texts of regular cups 1-3.
constexpr const char* kLockedKeys[] = {"FLOWER_LOCKED", "AEGIS_LOCKED", "VORGATH_LOCKED"};

// The skill a new cup may not start at, and the level it starts at instead: regular cups, super cups.
constexpr struct {
    // Picked with isSuperCup as the index: false turns LEGEND into SUPERSTAR, true turns ROOKIE
    // into PROFESSIONAL. Other levels pass unchanged.
    eSkillLevel mFrom;
    eSkillLevel mTo;
} kSkillClamp[2] = {{LEGEND, SUPERSTAR}, {ROOKIE, PROFESSIONAL}};

GameInfoManager* Info()
{
    return GameInfoManager::s_pInstance;
}

TLSlide* Active(FEPresentation* presentation)
{
    return presentation != nullptr ? presentation->m_pActiveSlide : nullptr;
}

void ShowId(TLTextInstance* text, u32 id)
{
    if (text == nullptr)
        return;
    // The id takes effect together with the flag, which marks the text as showing a localised
    // string.
    text->m_LocStrId = id;
    text->m_OverloadFlags |= TLT_USE_LOC_STRING;
}

void PushCupOptions(bool isSuperCup)
{
    if (GameSceneManager* menus = GameSceneManager::s_pInstance)
        menus->Push(isSuperCup ? SCENE_CUP_OPTIONS_INITIAL_SUPER : SCENE_CUP_OPTIONS_INITIAL_CUP, SCREEN_NOTHING, true);
}

} // namespace

void StartCupSettings(bool isSuperCup)
{
    GameInfoManager* info = Info();
    BaseCup* cup = info != nullptr ? info->mCurrentCup : nullptr;
    if (cup == nullptr)
        return;
    // The whole set of the user's options is copied first and the skill corrected afterwards, on
    // the cup's copy only; the user's own options keep their level.
    cup->mCupSettings = info->mUserInfo.mGameplayOptions;
    if (cup->mCupSettings.SkillLevel == kSkillClamp[isSuperCup].mFrom)
        cup->mCupSettings.SkillLevel = kSkillClamp[isSuperCup].mTo;
}

// Regular cups are 0 to 3 and super cups 4 to 7. The same index serves the trophy names, pictures,
// explanations and records.
ChooseCupSceneV2::ChooseCupSceneV2(bool isSuperCup)
    : mIsSuperCup(isSuperCup), mCupToDisplay(isSuperCup ? 4 : 0), mMinCup(isSuperCup ? 4 : 0),
      mMaxCup(isSuperCup ? 7 : 3)
{
    mCupImage = new AsyncImage(kTrophyBundle, nullptr);
}

ChooseCupSceneV2::~ChooseCupSceneV2()
{
    delete mCupImage;
    // mTicker is still null if SceneCreated never ran, and deleting null does nothing.
    delete mTicker;
}

bool ChooseCupSceneV2::IsCupAvailable() const
{
    // The first regular cup and all super cups are open here without a check. For the others the
    // game mode is the cup index plus one, so cup 2 asks about mode 3. Without game information
    // they count as locked.
    if (mIsSuperCup || mCupToDisplay == 0)
        return true;
    const GameInfoManager* info = Info();
    return info != nullptr && info->IsUserQualified(static_cast<eGameModes>(mCupToDisplay + 1));
}

void ChooseCupSceneV2::SceneCreated()
{
    TLSlide* slide = Active(m_pFEPresentation);
    mCupImage->mImageInstance = FEFinder<TLImageInstance>::Find(slide, "Layer", "TROPHY");
    DisplayCup();
    // Frees the ticker of an earlier call, so running SceneCreated again does not leak it.
    delete mTicker;
    mTicker =
        new FEScrollText(FEFinder<TLTextInstance>::Find(slide, "Layer", "TickerText"), 0, glGetScreenWidth() + 50);
    mTicker->SetDisplayMessage(kTickerKey);
}

void ChooseCupSceneV2::DisplayCup()
{
    TLSlide* slide = Active(m_pFEPresentation);
    if (slide == nullptr)
        return;
    // Both the presentation's clock and the slide's go back to the slide's start, so the two stay
    // in step and the slide plays from its beginning with the new content.
    m_pFEPresentation->m_fCurrentTime = slide->m_fStartTime;
    slide->m_fCurrentTime = slide->m_fStartTime;

    ShowId(FEFinder<TLTextInstance>::Find(slide, "Layer", "TITLE"),
           GetLOCTrophyName(static_cast<eTrophyType>(mCupToDisplay)));
    // Looked up again on every call, because after a cup change the active slide, and with it the
    // image, is a different one.
    mCupImage->mImageInstance = FEFinder<TLImageInstance>::Find(slide, "Layer", "TROPHY");
    mCupImage->QueueLoad(TROPHY_TEXTURE_FILENAMES[mCupToDisplay], false);

    TLImageInstance* trophy = mCupImage->mImageInstance;
    TLTextInstance* descriptor = FEFinder<TLTextInstance>::Find(slide, "Layer", "DESCRIPTOR");
    if (IsCupAvailable()) {
        // The last cup of each range, 3 and 7, is a knockout; the others are leagues. The matching
        // format text is appended to the cup's explanation.
        const bool knockout = mCupToDisplay == 3 || mCupToDisplay == 7;
        FECopyText(mDescriptorBuffer, FELocWideString(FEStringIds::kCupExplanations[mCupToDisplay])
                                          .Append(FELocWideString(knockout ? FEStringIds::kCupFormatKnockout
                                                                           : FEStringIds::kCupFormatLeague)));
        if (descriptor != nullptr)
            descriptor->SetString(mDescriptorBuffer);
        // Undoes the black that a locked cup may have left on the image.
        if (trophy != nullptr && trophy->GetLibRefObject() != nullptr)
            trophy->SetAssetColour(*trophy->GetLibRefObject()->GetColour());
    } else {
        if (trophy != nullptr)
            trophy->SetAssetColour(CHOOSE_CUP_BLACK);
        // Only cups 1 to 3 can be locked, so the index stays within 0 to 2. A new lockable cup
        // needs an entry in kLockedKeys.
        if (descriptor != nullptr)
            descriptor->SetStringId(kLockedKeys[mCupToDisplay - 1]);
    }

    // One component serves two messages: a started cup says so, otherwise the current champion is
    // named, and with neither it is hidden. The started cup wins even if a champion is recorded.
    auto* inProgress = FEFinder<TLComponentInstance>::Find(slide, "Layer", "cup in progress");
    if (inProgress == nullptr)
        return;
    GameInfoManager* info = Info();
    const BaseCup* cup = info != nullptr ? info->GetCup(static_cast<eGameModes>(mCupToDisplay + 1)) : nullptr;
    if (cup != nullptr && cup->mCupStarted) {
        inProgress->m_bVisible = true;
        if (auto* text = FEFinder<TLTextInstance>::Find(inProgress->GetActiveSlide(), "Text"))
            text->SetStringId("INPROGRESS");
        return;
    }
    const Spoil* record = info != nullptr ? &info->mUserInfo.mSpoils[mCupToDisplay] : nullptr;
    if (record == nullptr || record->mCurrentChamp == TEAM_INVALID) {
        inProgress->m_bVisible = false;
        return;
    }
    SetCurrentChamp(record->mCurrentChamp, record->mIsCPUChamp, inProgress);
    inProgress->m_bVisible = true;
}

void ChooseCupSceneV2::SetCurrentChamp(eTeamID champion, bool isCPUChamp, TLComponentInstance* component)
{
    auto* text = component != nullptr ? FEFinder<TLTextInstance>::Find(component->GetActiveSlide(), "Text") : nullptr;
    if (text == nullptr)
        return;
    // A champion played by the user gets a fixed text; for a computer champion the character's
    // name is formatted into mChampBuffer.
    if (!isCPUChamp) {
        text->SetStringId("CUPCHAMP_USER");
        return;
    }
    FECopyText(mChampBuffer, Format(FELocWideString(FEStringIds::Id("CUPCHAMP")),
                                    FELocWideString(GetLOCCharacterName(champion, false, false))));
    text->SetString(mChampBuffer);
}

void ChooseCupSceneV2::Proceed()
{
    GameInfoManager* info = Info();
    if (info == nullptr)
        return;
    // The mode is set before mCurrentCup is read, here and in StartCupSettings, so that both deal
    // with the cup chosen on this screen.
    info->SetMode(static_cast<eGameModes>(mCupToDisplay + 1));
    if (info->mCurrentCup != nullptr && info->mCurrentCup->mCupStarted) {
        GameSceneManager* menus = GameSceneManager::s_pInstance;
        auto* popup = menus != nullptr
                          ? dynamic_cast<FEPopupMenu*>(menus->Push(SCENE_POPUP_MENU, SCREEN_NOTHING, false))
                          : nullptr;
        if (popup != nullptr) {
            const bool super = mIsSuperCup;
            // The callbacks capture only the flag and call static functions, so they do not depend
            // on this scene still existing when the popup runs them.
            popup->Create(POPUP_START_NEW_CUP, FEPopupMenu::Callback([super] { continueCup(super); }),
                          FEPopupMenu::Callback([super] { startNewCup(super); }));
        }
        return;
    }
    startNewCup(mIsSuperCup);
}

void ChooseCupSceneV2::continueCup(bool isSuperCup)
{
    if (GameSceneManager* menus = GameSceneManager::s_pInstance)
        menus->Push(isSuperCup ? SCENE_SUPER_CUP_STANDINGS : SCENE_CUP_STANDINGS, SCREEN_NOTHING, true);
}

// The old cup's schedule and standings stay until the new cup's captain is confirmed.
void ChooseCupSceneV2::startNewCup(bool isSuperCup)
{
    // The settings are in the cup before the options screen is pushed, so that screen can start
    // from them.
    StartCupSettings(isSuperCup);
    PushCupOptions(isSuperCup);
}

void ChooseCupSceneV2::Update(f32 dt)
{
    BaseSceneHandler::Update(dt);
    mCupImage->Update(true);
    const bool slideOver = IsActiveSlideOver(m_pFEPresentation);
    // The ticker holds still while the opening slide plays; after the first cup change it runs on
    // through the change slides as well.
    if (mTicker != nullptr && (!mIsFirstSlide || slideOver))
        mTicker->Update(dt);
    if (!slideOver) {
        // The refill happens while the change slide is playing. Buttons are not read until that
        // slide is over, so a held direction cannot skip ahead of the display.
        if (mUpdateSlide) {
            DisplayCup();
            mUpdateSlide = false;
        }
        return;
    }
    if (g_pFEInput == nullptr)
        return;
    if (g_pFEInput->JustPressed(FE_ALL_PADS, kButtonA, false)) {
        // A on a locked cup does nothing and makes no sound, but still ends this frame's input.
        if (IsCupAvailable()) {
            FEAudio::PlayAnimAudioEvent("sfx_accept", false);
            Proceed();
        }
        return;
    }
    if (g_pFEInput->JustPressed(FE_ALL_PADS, kButtonB, false)) {
        if (GameSceneManager* menus = GameSceneManager::s_pInstance) {
            // The stack is emptied first, so the main menu becomes its only scene. No member is
            // used after this point.
            menus->PopEntireStack();
            menus->Push(SCENE_MAIN_MENU, SCREEN_BACK, false);
        }
        FEAudio::PlayAnimAudioEvent("sfx_back", false);
        return;
    }
    const bool left = g_pFEInput->IsAutoPressed(FE_ALL_PADS, PAD_DPAD_LEFT, true);
    // Left wins when both directions are reported in one frame.
    const bool right = !left && g_pFEInput->IsAutoPressed(FE_ALL_PADS, PAD_DPAD_RIGHT, true);
    if (!left && !right)
        return;
    // Wraps within the range: a super cup goes from 4 left to 7, and from 7 right to 4.
    if (left)
        mCupToDisplay = mCupToDisplay == mMinCup ? mMaxCup : mCupToDisplay - 1;
    else
        mCupToDisplay = mCupToDisplay == mMaxCup ? mMinCup : mCupToDisplay + 1;
    m_pFEPresentation->SetActiveSlide("CHANGE CUPS");
    mUpdateSlide = true;
    FEAudio::PlayAnimAudioEvent("sfx_text_fly_left", false);
    // The ticker was bound to the opening slide's text. The first change moves to another slide
    // with its own "TickerText", so the ticker is pointed at that one; later changes stay on the
    // same slide and need no new binding.
    if (mIsFirstSlide) {
        mIsFirstSlide = false;
        auto* text = FEFinder<TLTextInstance>::Find(Active(m_pFEPresentation), "Layer", "TickerText");
        if (text != nullptr)
            text->SetStringId(kTickerKey);
        if (mTicker != nullptr) {
            mTicker->ApplyNewTextInstancePointer(text, 8000.0f, 100.0f);
            mTicker->Update(dt);
        }
    }
}

// Main menu.
#include "global/src/fe/SHMainMenu.h"

#include "engine/global/src/fe/FEFinder.h"
#include "engine/global/src/fe/FEInput.h"
#include "engine/global/src/gl/glStartup.h"
#include "global/src/audio/AudioLoader.h"
#include "global/src/audio/SoundIDs.h"
#include "global/src/audio/WorldSFX.h"
#include "global/src/db/GameInfoManager.h"
#include "global/src/db/GameSettings.h"
#include "global/src/fe/BackgroundScene.h"
#include "global/src/fe/FEAudio.h"
#include "global/src/fe/FENameHelpers.h"
#include "global/src/fe/FENames.h"
#include "global/src/fe/FEPopupMenu.h"
#include "global/src/fe/FEScrollText.h"
#include "global/src/fe/FESlideTime.h"
#include "global/src/fe/FEStringIds.h"
#include "global/src/fe/GameSceneManager.h"
#include "global/src/pad/PadActions.h"

// Runs the main menu from one table that ties each entry's component to its description and its
// apply function. SceneCreated adds the entries to the list in table order, so the list's current
// index also finds the description in OpenItem. Update moves through the list or applies the
// current entry, and the list gets OpenItem and CloseItem as its callbacks. The apply functions
// replace the menu stack and choose the music. IsPlayingMainMenuStream, shared by them and
// SceneCreated, tells whether the menu's own stream has to be started again.
bool IsPlayingMainMenuStream = false;

namespace {

constexpr s32 kButtonA = 0x100;
constexpr s32 kButtonB = 0x200;
constexpr const char* kMenuStream = "FE_Main_Options";
constexpr const char* kTrack = "FE";
constexpr u32 kLockedLabel = FEStringIds::Id("MENU_LOCKED");

using Apply = void (*)(TLComponentInstance*);

struct Entry {
    const char* mpComponent;
    const char* mpDescription;
    Apply mpApply;
};

// The order here is the order in the menu and need not follow the component numbers: "MENU ITEM7"
// stands at index 4. Index 0 is the one entry the kiosk build leaves enabled.
const Entry kEntries[SHMainMenu::kNumItems] = {
    {"MENU ITEM1", "MENUDESC_FRIENDLY", onSelectFriendly},
    {"MENU ITEM2", "MENUDESC_CUP", onSelectCup},
    {"MENU ITEM3", "MENUDESC_SUPERCUP", onSelectSuperCup},
    {"MENU ITEM4", "MENUDESC_CUSTOM", onSelectTournament},
    {"MENU ITEM7", "MENUDESC_VANTORS101", onSelect101},
    {"MENU ITEM5", "MENUDESC_TROPHYROOM", onSelectTrophies},
    {"MENU ITEM6", "MENUDESC_OPTIONS", onSelectOptions},
};

GameSceneManager* Menus()
{
    return GameSceneManager::s_pInstance;
}

// Clears the menu stack and pushes `scene` forward.
void ClearAndPush(SceneList scene)
{
    if (GameSceneManager* menus = Menus()) {
        menus->PopEntireStack();
        menus->Push(scene, SCREEN_FORWARD, false);
    }
}

// A mode's own music: the main menu's starts again when the menu comes back.
void Stream(const char* name)
{
    AudioLoader::StartFEStream(name, true, kTrack);
    // Without clearing the flag, StartMenuStream would take the menu music as still playing and
    // leave the mode's stream running.
    IsPlayingMainMenuStream = false;
}

// Does nothing while the menu stream plays, so the music is not cut and restarted by going to the
// options or coming back to the menu.
void StartMenuStream()
{
    if (IsPlayingMainMenuStream)
        return;
    AudioLoader::StartFEStream(kMenuStream, true, kTrack);
    IsPlayingMainMenuStream = true;
}

// The cast relies on SCENE_POPUP_MENU creating an FEPopupMenu. Callers must check the result,
// which is null without a scene manager.
FEPopupMenu* PushPopup(ScreenMovement movement)
{
    GameSceneManager* menus = Menus();
    return menus != nullptr ? static_cast<FEPopupMenu*>(menus->Push(SCENE_POPUP_MENU, movement, false)) : nullptr;
}

GameInfoManager* Info()
{
    return GameInfoManager::s_pInstance;
}

} // namespace

// Written out instead of using ClearAndPush because the playing sides are reset between emptying
// the stack and pushing the captain choice. The music is not touched, so the menu stream plays on.
void onSelectFriendly(TLComponentInstance*)
{
    if (GameInfoManager* info = Info())
        info->SetMode(GM_FRIENDLY);
    if (GameSceneManager* menus = Menus())
        menus->PopEntireStack();
    if (GameInfoManager* info = Info())
        info->ResetPlayingSides();
    if (GameSceneManager* menus = Menus())
        menus->Push(SCENE_CHOOSE_CAPTAINS, SCREEN_FORWARD, false);
}

void onSelectCup(TLComponentInstance*)
{
    ClearAndPush(SCENE_CUP_CHOOSE_CUP);
    Stream("FE_Cup_Battle");
}

void onSelectSuperCup(TLComponentInstance*)
{
    const GameInfoManager* info = Info();
    // While locked, the popup goes over the menu, and both the stack and the music stay as they
    // were. A missing database counts as locked.
    if (info == nullptr || !info->IsSuperCupModeUnlocked()) {
        if (FEPopupMenu* popup = PushPopup(SCREEN_FORWARD))
            popup->Create(POPUP_SUPER_CUPS_LOCKED);
        return;
    }
    ClearAndPush(SCENE_SUPER_CUP_CHOOSE_CUP);
    Stream("FE_Cup_Super");
}

void onSelectTournament(TLComponentInstance*)
{
    const GameInfoManager* info = Info();
    const CustomTournament* tournament = info != nullptr ? &info->mCustomTournamentInfo : nullptr;
    // The question is asked just for a cup that is built, present and started; the null test has
    // to come before mCupStarted is read. In any other case a new tournament begins at once.
    if (tournament != nullptr && tournament->m_cupConstructed && tournament->m_cup != nullptr &&
        tournament->m_cup->mCupStarted) {
        if (FEPopupMenu* popup = PushPopup(SCREEN_NOTHING))
            popup->Create(POPUP_START_NEW_TOURNAMENT, FEPopupMenu::Callback(continueTourn),
                          FEPopupMenu::Callback(newTourn));
        return;
    }
    newTourn();
}

// Sets the mode itself, since it goes straight to the standings of the tournament under way.
void continueTourn()
{
    if (GameInfoManager* info = Info())
        info->SetMode(GM_TOURNAMENT);
    ClearAndPush(SCENE_TOURNAMENT_STANDINGS);
    Stream("FE_Custom");
}

// Serves both as the popup's second option and as the direct path from onSelectTournament. Unlike
// continueTourn it leaves the game mode alone.
void newTourn()
{
    ClearAndPush(SCENE_TOURN_SETPARAMS);
    Stream("FE_Custom");
}

// Takes the whole friendly path and then adds the lesson flag and its own stream, which replaces
// the menu music that a plain friendly keeps.
void onSelect101(TLComponentInstance* item)
{
    onSelectFriendly(item);
    if (GameInfoManager* info = Info())
        info->mIsInVantors101Mode = true;
    Stream("FE_101");
}

void onSelectTrophies(TLComponentInstance*)
{
    ClearAndPush(SCENE_TROPHY_ROOM);
    Stream("FE_Spoils");
}

void onSelectOptions(TLComponentInstance*)
{
    ClearAndPush(SCENE_OPTIONS);
    StartMenuStream();
}

SHMainMenu::SHMainMenu()
    : mHighlightColour{{MenuHighliteColour[0], MenuHighliteColour[1], MenuHighliteColour[2], MenuHighliteColour[3]}}
{
}

// Defined here, where FEScrollText is a complete type; the header just declares it, and the
// unique_ptr could not delete it there.
SHMainMenu::~SHMainMenu() = default;

BaseSceneHandler* SHMainMenu::Background()
{
    const GameSceneManager* menus = Menus();
    return menus != nullptr ? menus->GetScene(SCENE_ZIBBO_BACKGROUND) : nullptr;
}

// Binds the slide's parts and puts every entry in its starting state: the first one open, the
// others closed.
void SHMainMenu::SceneCreated()
{
    StartMenuStream();
    TLSlide* slide = m_pFEPresentation != nullptr ? m_pFEPresentation->m_pActiveSlide : nullptr;
    m_itemDescriptions = std::make_unique<FEScrollText>(FEFinder<TLTextInstance>::Find(slide, "Layer", "TickerText"),
                                                        0, glGetScreenWidth() + 50);
    // Set up quietly: the entries' highlight sounds play only while the background shows.
    BaseSceneHandler* background = Background();
    if (background != nullptr)
        background->SetVisible(false);
    using Function = MenuList<TLComponentInstance>::Function;
    // Both callbacks capture this scene, which holds because the list that keeps them is one of
    // its members.
    const Function open([this](TLComponentInstance* item) { OpenItem(item); });
    const Function close([this](TLComponentInstance* item) { CloseItem(item); });
    for (s32 i = 0; i < kNumItems; ++i)
        mMenuItems.AddItem(FEFinder<TLComponentInstance>::Find(slide, "Layer", kEntries[i].mpComponent),
                           Function(kEntries[i].mpApply), open, close);
    // Update does nothing until this is set, so it does not work on a list that has not been
    // filled.
    mbCreated = true;
    for (s32 i = 0; i < kNumItems; ++i) {
        mMenuItems.mCurrentIndex = i;
        // In the kiosk build entries 1 to 6 are disabled; otherwise all seven can be chosen.
        mMenuItems.mMenuItems[i].mDisabled = g_kiosk_Build && i != 0;
        if (i == 0)
            continue;
        CloseItem(mMenuItems.mMenuItems[i].mType);
    }
    // The index goes back to 0 before OpenItem, which reads it to choose the description and to
    // test for a disabled entry. Left at 6 by the loop, it would show the last entry's text under
    // the first.
    mMenuItems.mCurrentIndex = 0;
    OpenItem(mMenuItems.mMenuItems[0].mType);
    mMenuItems.mFlags = 1;
    if (background != nullptr) {
        background->SetVisible(true);
        if (auto* bg = dynamic_cast<BackgroundScene*>(background))
            bg->mDesiredPlayMode = BackgroundScene::PLAY_HOLD;
    }
    ButtonComponent::SetState(FEFinder<TLComponentInstance>::Find(slide, "Layer", "buttons"),
                              ButtonComponent::BS_A_AND_B);
}

// Plays the same slide name on the entry and on its nested "high" component. The entry's slide is
// switched first because the lookup goes into whichever slide is active, and the glow is looked up
// in the same way one level down.
void SHMainMenu::ShowItem(TLComponentInstance* item, const char* slideName)
{
    if (item == nullptr)
        return;
    item->SetActiveSlide(slideName);
    item->Update(0.0f);
    TLSlide* slide = item->GetActiveSlide();
    if (auto* high = FEFinder<TLComponentInstance>::Find(slide, "high")) {
        high->SetActiveSlide(slideName);
        high->Update(0.0f);
        if (auto* glow = FEFinder<TLImageInstance>::Find(high->GetActiveSlide(), "may_highlite"))
            glow->SetAssetColour(mHighlightColour);
    }
}

void SHMainMenu::OpenItem(TLComponentInstance* item)
{
    ShowItem(item, "in");
    const s32 current = mMenuItems.mCurrentIndex;
    // Past this point the index is used on the list, so an empty list or an index out of range
    // ends with just the slides changed.
    if (current < 0 || current >= mMenuItems.mNumItemsAdded)
        return;
    // The label is looked up after ShowItem, so it is the one on the "in" slide now showing.
    if (mMenuItems.mMenuItems[current].mDisabled && item != nullptr) {
        if (auto* label = FEFinder<TLTextInstance>::Find(item->GetActiveSlide(), "R JUST")) {
            label->m_LocStrId = kLockedLabel;
            label->m_OverloadFlags |= TLT_USE_LOC_STRING;
        }
    }
    // The table has its own bound, so the index is checked against kNumItems as well as against
    // the number of entries added.
    if (m_itemDescriptions != nullptr && current < kNumItems)
        m_itemDescriptions->SetDisplayMessage(kEntries[current].mpDescription);
    const BaseSceneHandler* background = Background();
    // SceneCreated hides the background during set-up, which keeps this sound and those in
    // CloseItem silent there.
    if (background != nullptr && background->m_bVisible)
        FEAudio::PlayAnimAudioEvent("sfx_main_menu_highlight_open", false);
}

void SHMainMenu::CloseItem(TLComponentInstance* item)
{
    ShowItem(item, "out");
    const BaseSceneHandler* background = Background();
    if (background != nullptr && background->m_bVisible) {
        // Stops the letter sound before the closing sound starts, under the same visibility
        // condition.
        Audio::gWorldSFX.Stop(WORLDSFX_FE_LETTER_HIT);
        FEAudio::PlayAnimAudioEvent("sfx_main_menu_highlight_close", false);
    }
}

void SHMainMenu::Update(f32 dt)
{
    BaseSceneHandler::Update(dt);
    // Input waits for the opening slide to end, so nothing can be chosen while the menu is still
    // coming in.
    if (!mbCreated || !IsActiveSlideOver(m_pFEPresentation))
        return;
    if (m_itemDescriptions != nullptr)
        m_itemDescriptions->Update(dt);
    if (g_pFEInput == nullptr)
        return;
    s32 pad = 0;
    // The chain handles one action a frame: with down and A together, the list moves and the A
    // press is not looked at.
    if (g_pFEInput->IsAutoPressed(FE_ALL_PADS, PAD_DPAD_DOWN, true)) {
        mMenuItems.MoveNext();
    } else if (g_pFEInput->IsAutoPressed(FE_ALL_PADS, PAD_DPAD_UP, true)) {
        mMenuItems.MovePrevious();
    } else if (g_pFEInput->JustPressed(FE_ALL_PADS, kButtonA, false, &pad)) {
        // The pad that pressed A becomes the main user's pad once the entry has been applied; any
        // other result plays the deny sound and keeps the old pad.
        if (mMenuItems.ApplyCurrent() == RES_OK) {
            if (GameInfoManager* info = Info())
                info->mMainUserPadNumber = pad;
            FEAudio::PlayAnimAudioEvent("sfx_accept", false);
        } else {
            FEAudio::PlayAnimAudioEvent("sfx_deny", false);
        }
    } else if (g_pFEInput->JustPressed(FE_ALL_PADS, kButtonB, false)) {
        if (GameSceneManager* menus = Menus()) {
            // The stack is emptied first, so the title is not pushed on top of the menu.
            menus->PopEntireStack();
            menus->Push(SCENE_TITLE, SCREEN_NOTHING, false);
        }
        FEAudio::PlayAnimAudioEvent("sfx_back", false);
    }
}

// The cup captain screen.
#include "global/src/fe/cup/CupChooseCaptainSceneV2.h"

#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/core/zkFormat.h"
#include "engine/global/src/core/zkMath.h"
#include "engine/global/src/fe/FEFinder.h"
#include "engine/global/src/fe/FEInput.h"
#include "engine/global/src/gl/glStartup.h"
#include "global/src/db/GameInfoManager.h"
#include "global/src/fe/AsyncImage.h"
#include "global/src/fe/FEAudio.h"
#include "global/src/fe/FELocString.h"
#include "global/src/fe/FENameHelpers.h"
#include "global/src/fe/FENames.h"
#include "global/src/fe/FEScrollText.h"
#include "global/src/fe/FEStringIds.h"
#include "global/src/fe/GameSceneManager.h"
#include "global/src/fe/ICaptainGridComponent.h"
#include "global/src/fe/IChooseCaptain.h"
#include "global/src/fe/ISidekickGridComponent.h"
#include "global/src/fe/cup/CupHubScene.h"

#include <cstdio>

namespace {

// Takes the user through choosing a captain, then a sidekick, then confirming, and sets up the cup
// from the choice. Update drives the picture loaders and the ticker, then hands input to the one
// step that mState names; the steps move on or back through ChangeState, which swaps grids,
// portraits and ticker text. The mystery captain goes straight from the captain step to the ready
// step. The ready step waits for the portrait pictures before it takes input, and Confirm then
// stores the choice, draws the opponents and opens the standings. SceneCreated must run before
// Update, as it finds the components and builds the grids.
constexpr s32 kButtonA = 0x100;
constexpr s32 kButtonB = 0x200;
constexpr f32 kTickerStart = 1.0f;
constexpr const char* kTickerKey = "CHOOSE_CAPTAIN_TICKER_CHOOSE_CAPTAIN";

// The order must match the indices used with mComponents (kNamePanel, kCaptainGrid and so on),
// since entry i is looked up and stored at mComponents[i].
const char* const kComponentNames[CupChooseCaptainSceneV2::kNumComponents] = {
    "CAPTAIN_NAME_RIGHT", "CAPTAIN_CHOOSER_LEFT", "LEFT_CAPT", "CHOOSE_SIDEKICKS_LEFT", "LEFT_SK"};

// The portrait pictures by loader (main, background, flash), regular and super cup; %s is the team's word.
const char* const kPortraitFormats[2][3] = {
    {"fe/cup_loadingscreens/%s_l", "fe/cup_loadingscreens/%s_l_bg", "fe/cup_loadingscreens/%s_l_white"},
    {"fe/supercup_loadingscreens/%s_l", "fe/supercup_loadingscreens/%s_l_bg", "fe/supercup_loadingscreens/%s_l_white"}};

GameInfoManager* Info()
{
    return GameInfoManager::s_pInstance;
}

// Null in gives null out, here and in the component overload below, so callers can chain lookups
// without testing each one.
TLSlide* Active(FEPresentation* presentation)
{
    return presentation != nullptr ? presentation->m_pActiveSlide : nullptr;
}

TLSlide* Active(TLComponentInstance* component)
{
    return component != nullptr ? component->GetActiveSlide() : nullptr;
}

// Accepts null, so a piece that was not found in the layout is passed over.
void Show(TLInstance* instance, bool visible)
{
    if (instance != nullptr)
        instance->m_bVisible = visible;
}

// The component's slide `name` from its start, evaluated there.
void Restart(TLComponentInstance* component, const char* name)
{
    if (component == nullptr)
        return;
    // A null name sets the slide that is already active once more, which rewinds it. Callers use
    // this after changing a slide's contents.
    if (name != nullptr)
        component->SetActiveSlide(name);
    else
        component->SetActiveSlide(component->GetActiveSlide());
    component->Update(0.0f);
}

// The id alone is not enough: the flag is what makes the text take its string from the id.
void ShowId(TLTextInstance* text, u32 id)
{
    if (text == nullptr)
        return;
    text->m_LocStrId = id;
    text->m_OverloadFlags |= TLT_USE_LOC_STRING;
}

} // namespace

// All three loaders read from the one bundle picked here. They have no picture to fill until
// SceneCreated gives each its image instance.
CupChooseCaptainSceneV2::CupChooseCaptainSceneV2(bool isSuperCup) : mIsSuperCup(isSuperCup)
{
    const char* bundle = isSuperCup ? "art/fe/SuperCupLoadingScreensUI.res" : "art/fe/CupLoadingScreensUI.res";
    mCaptainImageMain = new AsyncImage(bundle, nullptr);
    mCaptainImageBG = new AsyncImage(bundle, nullptr);
    mCaptainImageFlash = new AsyncImage(bundle, nullptr);
}

CupChooseCaptainSceneV2::~CupChooseCaptainSceneV2()
{
    delete mCaptainImageMain;
    delete mCaptainImageBG;
    delete mCaptainImageFlash;
    delete mCaptainGrid;
    delete mSKGrid;
    delete mTicker;
}

void CupChooseCaptainSceneV2::SceneCreated()
{
    TLSlide* slide = Active(m_pFEPresentation);
    for (s32 i = 0; i < kNumComponents; ++i)
        mComponents[i] = FEFinder<TLComponentInstance>::Find(slide, "Layer", kComponentNames[i]);
    // These stay hidden until ChangeState brings them in with the sidekick or ready step.
    Show(mComponents[kSidekickGrid], false);
    Show(mComponents[kSidekickPortrait], false);
    Show(mComponents[kCaptainPortrait], false);
    // Fills the panel for the starting captain, since the captain step refills it only when the
    // grid reports a change.
    UpdateCaptainName();

    // The old ticker is freed before a new one is made, so creating the scene again leaks nothing;
    // the grids below are treated the same way.
    delete mTicker;
    mTicker =
        new FEScrollText(FEFinder<TLTextInstance>::Find(slide, "Layer", "TickerText"), 0, glGetScreenWidth() + 50);
    mTicker->SetDisplayMessage(kTickerKey);

    // The loaders get their targets before QueueCaptainImages is called further down, so that a
    // finished picture has somewhere to go.
    TLSlide* portrait = Active(mComponents[kCaptainPortrait]);
    mCaptainImageMain->mImageInstance = FEFinder<TLImageInstance>::Find(portrait, "CAPT_L");
    mCaptainImageFlash->mImageInstance = FEFinder<TLImageInstance>::Find(portrait, "CAPT_L_WHITE");
    mCaptainImageBG->mImageInstance = FEFinder<TLImageInstance>::Find(portrait, "CAPT_L_OUT");
    TLSlide* sidekickPortrait = Active(mComponents[kSidekickPortrait]);
    // The sidekick's large pictures stay hidden; the sidekick is shown by the mini head instead.
    Show(FEFinder<TLImageInstance>::Find(sidekickPortrait, "SK_L"), false);
    Show(FEFinder<TLImageInstance>::Find(sidekickPortrait, "SK_L_OUT"), false);
    mSidekickMiniHead = FEFinder<TLComponentInstance>::Find(slide, "Layer", "sidekick icon right");
    Show(mSidekickMiniHead, false);

    delete mCaptainGrid;
    delete mSKGrid;
    mCaptainGrid = new ICaptainGridComponent(mComponents[kCaptainGrid], false);
    mSKGrid = new ISidekickGridComponent(mComponents[kSidekickGrid], false);
    mCaptainGrid->BuildMapMenu();
    mSKGrid->BuildMapMenu();

    // Starts loading the starting captain's pictures early. Entering the ready step queues again
    // for whichever captain is chosen by then.
    QueueCaptainImages();
    mPressAComponent = FEFinder<TLComponentInstance>::Find(slide, "Layer", "continue");
    Show(mPressAComponent, false);

    const GameInfoManager* info = Info();
    // Built once, as the mode does not depend on the choices made here, and kept in a member
    // because the ready step hands its characters to the ticker. Without game info the mode name
    // is that of GM_INVALID.
    mCupStartString = Format(FELocWideString(FEStringIds::kCupStartTicker),
                             FELocWideString(GetLOCModeName(info != nullptr ? info->mCurrentMode : GM_INVALID)));
}

// The loaders stand in the same order as the columns of kPortraitFormats, and mIsSuperCup serves
// as the row, 0 or 1. In a super cup, loader 1 therefore takes
// "fe/supercup_loadingscreens/%s_l_bg" with the team's word put in.
void CupChooseCaptainSceneV2::QueueCaptainImages()
{
    char name[128];
    AsyncImage* const loaders[3] = {mCaptainImageMain, mCaptainImageBG, mCaptainImageFlash};
    for (s32 i = 0; i < 3; ++i) {
        std::snprintf(name, sizeof name, kPortraitFormats[mIsSuperCup][i], GetTeamName(mCurrentCaptain));
        loaders[i]->QueueLoad(name, false);
    }
}

// The pictures are only counted as in when nothing is read or waiting: a captain changed while they load has its
// request carried out after the read in flight, so a count of swaps could pass the earlier captain's pictures as the
// latest (or never settle).
bool CupChooseCaptainSceneV2::AreCaptainImagesIn() const
{
    return mCaptainImageMain->IsIdle() && mCaptainImageBG->IsIdle() && mCaptainImageFlash->IsIdle();
}

void CupChooseCaptainSceneV2::UpdateCaptainName()
{
    FillNamePanel(false);
}

void CupChooseCaptainSceneV2::UpdateSKName()
{
    FillNamePanel(true);
}

// The captain's name (a locked super team's hidden in the captain step), the sidekick's name, the captain's description
// or the super team's lock, and the captain's logo.
void CupChooseCaptainSceneV2::FillNamePanel(bool withSidekick)
{
    // Works on whichever slide of the panel is active, so callers switch first: "Slide1" for the
    // captain alone, "Slide2" for captain and sidekick. They rewind the slide afterwards so that
    // it plays with the new texts.
    TLSlide* panel = Active(mComponents[kNamePanel]);
    if (panel == nullptr)
        return;
    const GameInfoManager* info = Info();
    ShowId(FEFinder<TLTextInstance>::Find(panel, "CAPTAIN_NAME"),
           GetLOCCharacterName(mCurrentCaptain, false, !withSidekick));
    if (withSidekick)
        ShowId(FEFinder<TLTextInstance>::Find(panel, "SIDEKICK_NAME"), GetLOCSidekickName(mCurrentSK));
    auto* description = FEFinder<TLTextInstance>::Find(panel, "CAPTAIN_NAME2");
    // Without game info the super team counts as locked. Once unlocked it falls through to the
    // range test below and gets a description like the others.
    if (mCurrentCaptain == TEAM_MYSTERY && (info == nullptr || !info->IsSuperTeamUnlocked())) {
        if (description != nullptr)
            description->SetStringId("CUP_ATTR_MYSTERY_LOCKED");
    } else if (mCurrentCaptain >= 0 && mCurrentCaptain < NUM_TEAMS) {
        // The range test above guards this table; a captain outside it leaves the old text
        // standing.
        ShowId(description, FEStringIds::kCaptainDescriptions[mCurrentCaptain]);
    }
    // The logo component has a slide for each team, named by the team's word.
    if (auto* logo = FEFinder<TLComponentInstance>::Find(panel, "COMPONENT"))
        logo->SetActiveSlide(GetTeamName(mCurrentCaptain));
}

void CupChooseCaptainSceneV2::StartSidekickMiniHead(eSidekickID sidekick)
{
    ShowSidekickMiniHead(mSidekickMiniHead, "sidekick right", mComponents[kSidekickGrid], sidekick);
}

// Puts the user in a random slot and fills the others with random teams, no team twice, then hands
// the line-up over for the schedule.
void CupChooseCaptainSceneV2::CreateLineup(eTeamID userTeam, eSidekickID userSidekick)
{
    GameInfoManager* info = Info();
    if (info == nullptr)
        return;
    // The count bounds both the arrays and the random draw, so a count of 0 or one above
    // kMaxLineup is refused before either is used.
    const s32 n = info->GetNumPlayingTeams();
    if (n <= 0 || n > kMaxLineup) {
        zkPrintf("Error: a cup of %d teams has no line-up\n", n);
        return;
    }
    eTeamID teams[kMaxLineup];
    eSidekickID sidekicks[kMaxLineup];
    // Empty slots hold an invalid team, so the search for duplicates below cannot take an unfilled
    // slot for a drawn team. Slots past n stay invalid.
    for (s32 i = 0; i < kMaxLineup; ++i) {
        teams[i] = TEAM_INVALID;
        sidekicks[i] = SK_INVALID;
    }
    const s32 user = static_cast<s32>(zkRandom(static_cast<u32>(n), &zkDefaultSeed));
    // The user's team is placed before the opponents are drawn, so that the duplicate test sees it
    // whichever slot it has.
    teams[user] = userTeam;
    sidekicks[user] = userSidekick;
    // A regular cup leaves out the highest team number: with 9 teams it draws from 0-7, a super
    // cup from 0-8.
    const u32 range = info->IsInSuperCupMode() ? NUM_TEAMS : NUM_TEAMS - 1;
    for (s32 i = 0; i < n; ++i) {
        if (i == user)
            continue;
        // At most 8 teams of 8 or 9: a free team is always left.
        bool taken = true;
        // Draws until the team is new. With the user's team 5 in slot 2, a 5 drawn for slot 0
        // matches at j = 2 and is drawn again. Slot i itself is left out of the test, as it would
        // match every time.
        while (taken) {
            teams[i] = static_cast<eTeamID>(zkRandom(range, &zkDefaultSeed));
            taken = false;
            for (s32 j = 0; j < n; ++j)
                taken = taken || (j != i && teams[j] == teams[i]);
        }
        // Sidekicks are not compared, so several teams may have the same one.
        sidekicks[i] = static_cast<eSidekickID>(zkRandom(NUM_SIDEKICKS, &zkDefaultSeed));
    }
    info->SetupRoundRobinSchedule(teams, sidekicks);
}

void CupChooseCaptainSceneV2::Update(f32 dt)
{
    BaseSceneHandler::Update(dt);
    // Runs ahead of the delay and input checks below, so pictures keep loading while input is held
    // back.
    for (AsyncImage* loader : {mCaptainImageMain, mCaptainImageBG, mCaptainImageFlash})
        loader->Update(true);
    const TLSlide* slide = Active(m_pFEPresentation);
    // The ticker starts 1.0 after the slide's own start time: a slide starting at 2.0 sets it
    // moving at 3.0.
    if (mTicker != nullptr && slide != nullptr &&
        m_pFEPresentation->m_fCurrentTime >= slide->m_fStartTime + kTickerStart)
        mTicker->Update(dt);
    if (mCaptainGrid != nullptr)
        mCaptainGrid->UpdateSuperTeamIconState();
    // The frame that uses up the delay still returns. With 0.02 left and steps of 0.016, two
    // frames pass without input and the third takes it.
    if (mAnimationDelay > 0.0f) {
        mAnimationDelay -= dt;
        return;
    }
    // The step methods use the input and both grids without testing them, so this check has to
    // come before the switch.
    if (g_pFEInput == nullptr || mCaptainGrid == nullptr || mSKGrid == nullptr)
        return;
    // One step runs per frame. A press that changes the state is therefore not read again by the
    // new step in the same frame.
    switch (mState) {
    case CUP_STATE_CAPTAIN: UpdateCaptainStep(); break;
    case CUP_STATE_SK: UpdateSidekickStep(); break;
    case CUP_STATE_READY: UpdateReadyStep(); break;
    }
}

void CupChooseCaptainSceneV2::UpdateCaptainStep()
{
    if (g_pFEInput->JustPressed(FE_ALL_PADS, kButtonA, false)) {
        // The mystery captain has no sidekick to choose: unlocked it goes straight to the ready
        // step, locked it is denied and the state stays.
        if (mCurrentCaptain != TEAM_MYSTERY) {
            ChangeState(CUP_STATE_SK);
        } else if (Info() != nullptr && Info()->IsSuperTeamUnlocked()) {
            ChangeState(CUP_STATE_READY);
        } else {
            FEAudio::PlayAnimAudioEvent("sfx_deny", false);
            return;
        }
        FEAudio::PlayAnimAudioEvent("sfx_accept", false);
        FECharacterSound::PlayCaptainName(mCurrentCaptain);
        return;
    }
    if (g_pFEInput->JustPressed(FE_ALL_PADS, kButtonB, false)) {
        if (GameSceneManager* menus = GameSceneManager::s_pInstance)
            menus->Push(mIsSuperCup ? SCENE_CUP_OPTIONS_INITIAL_SUPER : SCENE_CUP_OPTIONS_INITIAL_CUP, SCREEN_NOTHING,
                        true);
        FEAudio::PlayAnimAudioEvent("sfx_back", false);
        return;
    }
    // Reached only when neither A nor B was pressed, so the choice cannot move in the frame that
    // confirms it.
    mCaptainGrid->Update(FE_ALL_PADS);
    if (mCaptainGrid->mHasChangedSinceLastUpdate) {
        // The slide is switched first, because the names are written into the active slide, and
        // rewound last so that it plays with the new captain.
        mCurrentCaptain = mCaptainGrid->GetSelectedItem();
        Restart(mComponents[kNamePanel], "Slide1");
        UpdateCaptainName();
        Restart(mComponents[kNamePanel], nullptr);
    }
}

void CupChooseCaptainSceneV2::UpdateSidekickStep()
{
    if (g_pFEInput->JustPressed(FE_ALL_PADS, kButtonA, false)) {
        ChangeState(CUP_STATE_READY);
        FEAudio::PlayAnimAudioEvent("sfx_accept", false);
        FECharacterSound::PlaySidekickName(mCurrentSK);
        return;
    }
    if (g_pFEInput->JustPressed(FE_ALL_PADS, kButtonB, false)) {
        ChangeState(CUP_STATE_CAPTAIN);
        FEAudio::PlayAnimAudioEvent("sfx_back", false);
        return;
    }
    mSKGrid->Update(FE_ALL_PADS);
    // Same order as in the captain step, on "Slide2", which also holds the sidekick's name.
    if (mSKGrid->mHasChangedSinceLastUpdate) {
        mCurrentSK = mSKGrid->GetSelectedItem();
        Restart(mComponents[kNamePanel], "Slide2");
        UpdateSKName();
        Restart(mComponents[kNamePanel], nullptr);
    }
}

void CupChooseCaptainSceneV2::UpdateReadyStep()
{
    // Until the pictures are in, A and B are ignored and the portraits are rewound every frame, so
    // their animation starts from the beginning once loading ends.
    if (!AreCaptainImagesIn()) {
        // The portraits hold at their first frame until their pictures are in.
        Restart(mComponents[kCaptainPortrait], nullptr);
        Restart(mComponents[kSidekickPortrait], nullptr);
        // ChangeState hides the mini head on entering this step; here it is started again, except
        // for the mystery captain, who has no sidekick.
        if (mCurrentCaptain == TEAM_MYSTERY)
            Show(mSidekickMiniHead, false);
        else
            StartSidekickMiniHead(mCurrentSK);
        return;
    }
    if (g_pFEInput->JustPressed(FE_ALL_PADS, kButtonA, false)) {
        Confirm();
        return;
    }
    if (g_pFEInput->JustPressed(FE_ALL_PADS, kButtonB, false)) {
        // Goes back the way the user came: the mystery captain skipped the sidekick step, so B
        // skips it too.
        ChangeState(mCurrentCaptain == TEAM_MYSTERY ? CUP_STATE_CAPTAIN : CUP_STATE_SK);
        FEAudio::PlayAnimAudioEvent("sfx_back", false);
    }
}

// The user's team and sidekick are stored and the schedule made before the round number goes up
// and the last result is marked as the cup's start.
void CupChooseCaptainSceneV2::Confirm()
{
    if (GameInfoManager* info = Info()) {
        info->SetUserSelectedCupTeam(mCurrentCaptain);
        info->SetUserSelectedCupSidekick(mCurrentSK);
        CreateLineup(mCurrentCaptain, mCurrentSK);
        info->IncreaseRoundNumber();
        info->SetResultsOfLastUserGame(RESULT_CUP_START);
    }
    if (GameSceneManager* menus = GameSceneManager::s_pInstance) {
        menus->Pop();
        // The cast gives null when the push returns nothing or another kind of scene, and then no
        // autosave is requested.
        auto* hub = dynamic_cast<CupHubScene*>(
            menus->Push(mIsSuperCup ? SCENE_SUPER_CUP_STANDINGS : SCENE_CUP_STANDINGS, SCREEN_FORWARD, false));
        if (hub != nullptr)
            hub->mDoAutoSave = true;
    }
    FEAudio::PlayAnimAudioEvent("sfx_accept", false);
}

// Handles the six moves between the three states, each with its own order of slides. A move to the
// state already held would only hide the mini head.
void CupChooseCaptainSceneV2::ChangeState(eCupCaptainState state)
{
    TLComponentInstance* namePanel = mComponents[kNamePanel];
    TLComponentInstance* captains = mComponents[kCaptainGrid];
    TLComponentInstance* sidekicks = mComponents[kSidekickGrid];
    // The portraits are rewound before they are made visible, so no frame of an earlier showing
    // appears. The sidekick's portrait is left out for the mystery captain.
    const auto ready = [&](bool withSidekick) {
        Restart(mComponents[kCaptainPortrait], "Slide1");
        Show(mComponents[kCaptainPortrait], true);
        if (withSidekick) {
            Restart(mComponents[kSidekickPortrait], "Slide1");
            Show(mComponents[kSidekickPortrait], true);
        }
        Show(mPressAComponent, true);
        // Queued for the captain now chosen; UpdateReadyStep holds the portraits back until these
        // loads are done.
        QueueCaptainImages();
        if (mTicker != nullptr)
            mTicker->SetDisplayMessage(reinterpret_cast<const char16_t*>(mCupStartString.c_str()));
    };
    // Undoes ready() for both ways back. Hiding the sidekick portrait changes nothing when the
    // mystery captain never showed it.
    const auto unready = [&] {
        Show(mComponents[kCaptainPortrait], false);
        Show(mComponents[kSidekickPortrait], false);
        Show(mPressAComponent, false);
        if (mTicker != nullptr)
            mTicker->SetDisplayMessage(kTickerKey);
    };
    // The highlight of the slide the grid now shows.
    const auto hideHighlight = [](auto& grid) {
        grid.RebindHighliteComponent("HIGHLIGHT");
        Show(grid.mHighliteComponent, false);
    };
    // The grid's instances belong to its slide, so after the switch to "SELECT" the table is
    // rebuilt and the highlight bound again. The highlight then has to be shown, as it was hidden
    // when the grid went out.
    const auto captainsSelect = [&] {
        Restart(captains, "SELECT");
        mCaptainGrid->RebuildInstanceTable();
        mCaptainGrid->RebindHighliteComponent("HIGHLIGHT");
        Show(mCaptainGrid->mHighliteComponent, true);
    };
    if (mState == CUP_STATE_CAPTAIN && state == CUP_STATE_SK) {
        Restart(namePanel, "Slide2");
        UpdateSKName();
        Restart(namePanel, nullptr);
        Restart(captains, "OUT");
        mCaptainGrid->RebuildInstanceTable();
        hideHighlight(*mCaptainGrid);
        // The first entry plays "IN"; coming back from the ready step uses "SELECT" instead. The
        // slide is set before the grid is made visible, so it appears at its start.
        Restart(sidekicks, "IN");
        Show(sidekicks, true);
        mSKGrid->RebindHighliteComponent("HIGHLIGHT");
        mSKGrid->RebuildInstanceTable();
    } else if (mState == CUP_STATE_CAPTAIN && state == CUP_STATE_READY) {
        // The mystery captain: the captain grid's highlight goes with the grid, and comes back with it.
        Restart(captains, "OUT");
        mCaptainGrid->RebuildInstanceTable();
        hideHighlight(*mCaptainGrid);
        ready(false);
    } else if (mState == CUP_STATE_SK && state == CUP_STATE_CAPTAIN) {
        Restart(namePanel, "Slide1");
        UpdateCaptainName();
        captainsSelect();
        Show(sidekicks, false);
    } else if (mState == CUP_STATE_READY && state == CUP_STATE_CAPTAIN) {
        // The way back for the mystery captain: the sidekick grid was not brought in and the name
        // panel did not change slides, so neither needs restoring.
        captainsSelect();
        unready();
    } else if (mState == CUP_STATE_SK && state == CUP_STATE_READY) {
        // The sidekick grid plays out and loses its highlight before the portraits come in, as the
        // captain grid does for the mystery captain.
        Restart(sidekicks, "OUT");
        mSKGrid->RebuildInstanceTable();
        hideHighlight(*mSKGrid);
        ready(true);
    } else if (mState == CUP_STATE_READY && state == CUP_STATE_SK) {
        Restart(sidekicks, "SELECT");
        mSKGrid->RebuildInstanceTable();
        mSKGrid->RebindHighliteComponent("HIGHLIGHT");
        Show(mSKGrid->mHighliteComponent, true);
        unready();
    }
    // Set last, because the branches above compare the old state with the new one.
    mState = state;
    // Hidden on every move, into the ready step as well, where UpdateReadyStep starts it again for
    // the current sidekick.
    Show(mSidekickMiniHead, false);
}

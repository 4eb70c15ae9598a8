// The custom tournament's team set-up: one row per team (3-8), four rows at a time. On each row the user picks
// a captain and a sidekick on the grids and switches the team between human and computer; Y draws every empty
// team, Start checks the rows, builds the tournament in the game database and opens the tournament hub.
#pragma once

#include "engine/global/src/core/zkBasicString.h"
#include "engine/global/src/fe/BaseSceneHandler.h"
#include "global/src/db/GameIDs.h"
#include "global/src/fe/MenuList.h"

class CustomTournament;
class FEScrollText;
class ICaptainGridComponent;
class ISidekickGridComponent;
struct TLComponentInstance;
struct TLImageInstance;
struct TLSlide;

class TournTeamSetupSceneV2 : public BaseSceneHandler {
public:
    enum eTeamChooserState : s32 { STATE_IN = 0, STATE_SCROLLING = 1, STATE_CAPTAIN = 2, STATE_SIDEKICK = 3 };
    static constexpr s32 kMaxTeams = 8;
    static constexpr s32 kNumRows = 4;

    struct TeamData {
        bool isEmpty = true;
        eTeamID captain = TEAM_ZIBBO;
        eSidekickID sidekick = SK_PUFFET;
        bool isHumanPlayer = false;
    };

    // Every team of the game information's custom tournament starts empty, computer-played.
    TournTeamSetupSceneV2();
    // Frees both grids and the ticker.
    ~TournTeamSetupSceneV2() override;
    TournTeamSetupSceneV2(const TournTeamSetupSceneV2&) = delete;
    TournTeamSetupSceneV2& operator=(const TournTeamSetupSceneV2&) = delete;

    // Runs once when the layout has loaded (the rows only) and again when the entry slide has played (the rows
    // become the menu; the grids, the name panel, the ticker and the prompt are bound).
    void SceneCreated() override;
    void Update(f32 dt) override;

    void ChangeState(eTeamChooserState from, eTeamChooserState to);
    // The apply callback of on-screen row `onScreenRow`: its team's captain is chosen anew.
    void StartChooseCaptain(s32 onScreenRow);
    void UpdateRow(s32 onScreenRow);
    void UpdateControllerIcon(s32 onScreenRow);
    void UpdateForCurrentRow();
    void UpdateCaptainName();
    void UpdateSKName();
    // Draws a distinct captain and a sidekick for every empty team; when any was drawn the list shows the last
    // team.
    void AutoFill();
    // Builds the tournament from the teams (valid teams only) and opens its hub.
    void Proceed();
    // -1 when a team is empty, else -2 when no team is human, else 1.
    s32 GetTeamValidity() const;

    // The row heads' slide names; "" for anything else.
    using SlideName = BasicString<char, Detail::TempStringAllocator>;
    static SlideName FindCaptainSlideName(s32 team);
    static SlideName FindSidekickSlideName(s32 sidekick);

    MenuList<TLComponentInstance> mMenuItems;
    TeamData mTeamData[kMaxTeams];
    s32 mRowOffset = 0;
    s32 mCurrentRow = 0;
    CustomTournament& mTournInfo;
    eTeamChooserState mCurrentState = STATE_IN;
    ICaptainGridComponent* mCaptainGrid = nullptr; // owned
    ISidekickGridComponent* mSKGrid = nullptr;     // owned
    // The name panel, the captain grid's parent and the sidekick grid's parent.
    TLComponentInstance* mComponents[3] = {};
    TLComponentInstance* mPressStartComponent = nullptr;
    eTeamID mCurrentCaptain = TEAM_ZIBBO;
    eSidekickID mCurrentSK = SK_PUFFET;
    FEScrollText* mTicker = nullptr; // owned
    TLImageInstance* mUpArrow = nullptr;
    TLImageInstance* mDownArrow = nullptr;

private:
    s32 NumTeams() const;
    // The rows the screen shows: 3 for a three-team tournament, else 4.
    s32 NumVisibleRows() const;
    TLComponentInstance* Row(s32 onScreenRow) const;
    TLComponentInstance* ArrowsComponent() const;
    void UpdatePrompt();
    void UpdateArrows();
    void UpdateScrolling();
    void UpdateCaptainChoice();
    void UpdateSidekickChoice();
    // One step of the highlight (-1 up, +1 down), scrolling the rows at the window's edge.
    void Move(s32 direction);
    // The selected team takes the current captain and sidekick; back to the list.
    void ConfirmTeam();
    bool IsCaptainTaken(eTeamID captain) const;
    // A random captain among the first `captains` that no team holds.
    eTeamID DrawFreeCaptain(u32 captains) const;
    // Writes the captain description and logo shared by both name texts.
    void UpdateCaptainDescription(TLSlide* panel);
};

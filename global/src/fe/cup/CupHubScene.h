// The cup hub: the screen between the matches of a cup, a super cup or a custom tournament. It shows the standings
// as a league table or a knockout bracket of eight, four or two teams, the progress strip with the round message,
// the cup ticker, the button prompts and a captain's portrait; opened right after a round it first replays what
// changed. A starts the next match (through the choose-sides screen), B offers to abandon the cup, and at the end
// of the cup A leads on to the trophy page or the bragging rights.
//
// Package "art/fe/cup_standings_v2.fen": slides "LEAGUE", "LEAGUE2KNOCKOUT", "KNOCKOUT2", "KNOCKOUT4" and
// "KNOCKOUT 8"; under "Layer" the names bound in CupHubScene.cpp, CupHubLeague.cpp, CupHubKnockout.cpp and
// CupHubProgress.cpp. A name the package lacks is reported once per hub and its step skipped.
#pragma once

#include "engine/global/src/core/zkTypes.h"
#include "engine/global/src/fe/BaseSceneHandler.h"
#include "engine/qorra/src/platmath/platvmath.h"
#include "global/src/db/PlayerStats.h"
#include "global/src/fe/SceneList.h"
#include "global/src/fe/cup/CupTickerManager.h"

class AsyncImage;
struct BasicGameInfo;
struct TLComponentInstance;
struct TLInstance;
struct TLSlide;
struct TLTextInstance;

enum eHubState : s32 {
    HUB_INVALID = -1,
    HUB_LEAGUE = 0,
    HUB_VORGATH_TRANSITION = 1, // the league stage of a Vorgath cup handing over to its knockout
    HUB_KNOCKOUT2 = 2,
    HUB_KNOCKOUT4 = 3,
    HUB_KNOCKOUT8 = 4,
    NUM_HUB_STATES = 5
};

// Colours of the progress strip's markers.
enum eHubColour : s32 {
    HUB_COLOUR_INVALID = -1,
    HUB_COLOUR_RED = 0,
    HUB_COLOUR_GREEN = 1,
    HUB_COLOUR_BLUE = 2,
    HUB_COLOUR_YELLOW = 3,
    NUM_HUB_COLOURS = 4
};

inline constexpr zkColour HUB_COLOUR_WHITE = {{255, 255, 255, 255}};     // normal text
inline constexpr zkColour HUB_COLOUR_HIGHLIGHT = {{254, 238, 0, 255}};   // the user's team
inline constexpr zkColour HIGHLIGHT_COLOUR_RED = {{145, 28, 33, 255}};   // lost round
inline constexpr zkColour HIGHLIGHT_COLOUR_GREEN = {{97, 186, 54, 255}}; // won round
inline constexpr zkColour HIGHLIGHT_COLOUR_BLUE = {{0, 164, 227, 255}};  // round not played
inline constexpr zkColour HIGHLIGHT_COLOUR_YELLOW = {{255, 255, 0, 255}}; // round lost in overtime

class CupHubScene : public BaseSceneHandler {
public:
    static constexpr const char* kPortraitBundle = "art/fe/CupLoadingScreensUI.res";
    static constexpr s32 kMaxRows = 8;
    static constexpr f32 kRowSpacing = 24.0f; // layout units between table rows
    static constexpr f32 kStatStepTime = 0.2f; // seconds between two counting steps of the table
    static constexpr f32 kLoserHoldTime = 2.0f; // seconds the crosses of a knockout replay are held

    // doAnimations: replay the round just played; finalAnimations: replay every knockout round of a finished
    // knockout. Reads the database's standings, walks the cup to its next games and picks the layout.
    CupHubScene(bool doAnimations, bool finalAnimations);
    ~CupHubScene() override;

    void Update(f32 dt) override;
    // Loads the captain portrait and builds the layout of mHubState.
    void SceneCreated() override;

    // ---- League table (CupHubLeague.cpp)
    void CreateLeague();
    // The league-to-knockout slide after the last league round of a Vorgath cup.
    void CreateVorgathLeague();
    // One frame of the table's replay; true when it has finished.
    bool UpdateLeague(f32 dt);
    // Sets the first shown number that differs from the current standings; true when one did.
    bool UpdateDisplayedStat();
    void ColourUserRow();

    // ---- Knockout brackets (CupHubKnockout.cpp); the updates are one frame of a replay, true when finished.
    void CreateKnockout();
    bool UpdateKnockout2(f32 dt);
    bool UpdateKnockout4(f32 dt);
    bool UpdateKnockout8(f32 dt);

    // ---- Progress strip and round message (CupHubProgress.cpp)
    void UpdateProgressIndicator();
    void UpdateRoundMessage(bool hide);
    // Fills `colours` (`count` entries, 16 used) with the user's result of each round.
    void SetRoundColours(eHubColour* colours, s32 count);

    void LoadCaptainImage();
    // The prompt: "A" once the cup is over, else "a and b".
    void HandleButtonComponent();
    // A on a finished cup: the trophy page, the bragging rights or the tournament's end.
    void EndCup();
    // Leaves the cup as it is and goes back to the main menu.
    void ReturnToMainMenu();

    // Whether team `team` is the cup's one human team.
    static bool IsUserTeam(eTeamID team);

    TeamStats mAllTeamStats[kMaxRows]; // the cup's own team order; before the round while replaying
    zkColour mTextColour = HUB_COLOUR_WHITE;
    bool mDoAnimations;
    bool mUpdatingStats = false;
    bool mKnockoutLoserAnimations = false;
    bool mAllKnockoutAnimations;
    bool mSuperTeamAnimation = false;
    bool mHasHumanTeamPlayed = true;
    bool mDoAutoSave = false; // open the save screen once the portrait is in; set by the pushing screen
    f32 mRowMovement[kMaxRows] = {}; // layout units still to move per displayed row
    char16_t mColumnsByRowsBuffers[5][kMaxRows][32] = {};
    char16_t mProgressBuffer[128] = {};
    TLComponentInstance* mAnimComponents[kMaxRows] = {};
    s32 mOldRanks[NUM_TEAMS] = {}; // displayed row of each team before the round
    s32 mNewRanks[NUM_TEAMS] = {}; // and after it
    s32 mStandingsIndices[kMaxRows] = {};
    s32 mAnimatingKnockoutTeams[4] = {};
    s32 mCurrentKnockoutAnimationRound = -5; // next knockout round to replay; -5 none
    u16 mOldStats[kMaxRows][4] = {};         // shown wins, draws, losses, points per row
    f32 mStatUpdateDelay = 0.0f;
    f32 mSlideSwitchDelay = 0.0f;
    eHubState mHubState = HUB_INVALID;
    CupTickerManager mTickerManager;
    AsyncImage* mCaptainImage = nullptr; // owned; made when the package has arrived

    // ---- Lookups shared by the layout builders: null, reported once per hub, when the package lacks the name.
    TLSlide* ActiveSlide() const;
    TLInstance* FindIn(TLSlide* slide, const char* a, const char* b = nullptr, const char* c = nullptr);
    TLTextInstance* FindText(TLSlide* slide, const char* a, const char* b = nullptr, const char* c = nullptr);
    TLComponentInstance* FindComponent(TLSlide* slide, const char* a, const char* b = nullptr,
                                       const char* c = nullptr);
    // A slide of the presentation by name.
    TLSlide* PresentationSlide(const char* name);
    // Layer/message or Layer/message2 set to "Slide1", updated by 0 and shown; its "Text", or null.
    TLTextInstance* ShowMessage(const char* message);
    void HideInstance(TLSlide* slide, const char* a, const char* b = nullptr);
    void RebindTicker();
    // The number of teams the table shows (the database's, at most 8).
    s32 NumTeams();
    // A game of the bracket: the stored Vorgath final when `storedFinal`, else the database's record; null, reported
    // once, when there is none (treated as a game not played).
    BasicGameInfo* Game(s16 round, s32 game, bool storedFinal = false);

private:
    // A missing name is reported once: the lower hashes of the paths already reported.
    bool FirstReport(u32 pathHash);
    void ReportMissing(const char* a, const char* b, const char* c);
    void PushChooseSides(s32 pad);
    // One step of the knockout replay sequence; returns after it.
    void NextKnockoutRound();
    // The shared part of a bracket's replay frame over the `games` games of `round`: the losers' hold, their
    // slides, the winners' move. True on the frame the replay ends (mDoAnimations then cleared).
    bool ReplayStep(f32 dt, s32 games, s16 round);

    u32 mReported[32] = {};
    s32 mNumReported = 0;
    bool mNumTeamsReported = false;
    bool mMissingRecordReported = false;
};

inline bool IsCupHubScene(s32 scene)
{
    return scene >= SCENE_CUP_STANDINGS && scene <= SCENE_TOURNAMENT_STANDINGS_FINAL_ANIM;
}

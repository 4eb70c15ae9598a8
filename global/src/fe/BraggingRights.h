// The closing screens of a competition. BraggingRightsScene ends a cup: the user's final place, the cup's wins
// and losses, and per milestone the user's number in this cup beside the lifetime count (or the progress towards
// its gold trophy). BraggingRightsOverlay is the player awards: five awards, each naming the best player (by
// controller after a friendly of several players, by human team at the end of a tournament), with a ticker that
// explains the highlighted award. A leaves for the main menu (through the memory-card save when saving is on)
// or, after a friendly, for the front end; B goes back to the final standings.
#pragma once

#include "engine/global/src/fe/BaseSceneHandler.h"
#include "global/src/db/GameIDs.h"
#include "global/src/fe/MenuList.h"
#include "global/src/fe/SceneList.h"

class FEScrollText;
class GameInfoManager;
struct PlayerStats;
struct TLComponentInstance;
struct TLTextInstance;

// One milestone row of the cup's bragging rights: the label element and key, the element of this cup's number,
// the element of the lifetime count and the key of its progress text ({0} the count).
struct CupBragRow {
    const char* mpLabel;
    const char* mpLabelKey;
    const char* mpThisCup;
    const char* mpLifetime;
    const char* mpLifetimeKey;
};
// In milestone order: veteran, sniper, super striker, tactician, paramedic.
extern const CupBragRow CUP_BRAG_TEXT[5];

class BraggingRightsScene : public BaseSceneHandler {
public:
    static constexpr u32 kBufferLength = 256;

    BraggingRightsScene() = default;
    ~BraggingRightsScene() override = default;

    // Fills every text from the standings, the user record and the user's place.
    void SceneCreated() override;
    // During the opening slide A or B skips to its end; then A leaves for the main menu, B goes back to the final
    // standings of the mode.
    void Update(f32 dt) override;

    char16_t mBuffer[5][kBufferLength] = {};
    char16_t mThisCupBuffer[5][kBufferLength] = {};
    char16_t mRatioBuffer[kBufferLength] = {};
    s8 mUserPlace = 0; // 0 first; -2 out in a knockout stage
};

class BraggingRightsOverlay : public BaseSceneHandler {
public:
    static constexpr u32 kBufferLength = 256;
    static constexpr s32 kNumAwards = 5;

    BraggingRightsOverlay() = default;
    ~BraggingRightsOverlay() override;

    // Binds the ticker and the award list, works the awards out for the tournament or the match, and explains
    // the first award.
    void SceneCreated() override;
    // During the opening slide A or B skips to its end. Then the ticker runs once its box has opened; in a match
    // A returns to the front end, in a tournament A leaves for the main menu and B goes back to the standings;
    // up and down move through the awards.
    void Update(f32 dt) override;

    // The awards of a match: the four controllers' statistics of the games played in a row, only controllers
    // that play a side taking part. Award 4's tie-break is a draw below 100 per candidate (zkDefaultSeed).
    void IngameSceneCreated();
    // The awards of a tournament: the standings' human teams; the tournament's winner in "Placement".
    void TournamentSceneCreated();
    // The ticker's text for `award`: its explanation with the winner and the value, or the no-winner text.
    void ChangeTicker(s32 award);

    char16_t mBuffer[kBufferLength] = {};
    MenuList<TLComponentInstance> mMenuItems;
    FEScrollText* mTicker = nullptr; // owned
    s32 mHighestStats[kNumAwards] = {-1, -1, -1, -1, -1};
    s32 mAwardWinners[kNumAwards] = {};
    bool mIsTournamentScene = false;

private:
    // Each candidate's five values, the winners and their best values; `candidates` in order, null entries out.
    void DecideAwards(const PlayerStats* const* candidates, s32 count, bool tournament);
    // The award's winner text shows `name`, or the no-winner name when the best value is below 1; the text when
    // it names a winner, else null.
    TLTextInstance* ShowWinner(s32 award, u32 name);
    // The highlight moved by `direction` (+1 or -1) and the ticker on the new award.
    void MoveAward(s32 direction);
};

// The winner texts of the five awards.
extern const char* const TEXT_NAMES[5];
// The award explanations: awards 0-4, then the tournament's award 4 (perfect passes).
extern const u32 DETAIL_NAMES[6];
// The names of controllers 1-4.
extern const u32 CONTROLLER_TEXT[4];

// Shared by both screens: the final standings of the current mode (SCENE_INVALID outside the cups and the
// tournament), and the way to the main menu through the memory-card save when saving is on.
SceneList FinalStandingsScene(const GameInfoManager* info);
void LeaveForMainMenu();
// While the presentation's active slide still plays: true, and A or B on any controller moves the presentation to
// the slide's end (the screen takes no other input that frame).
bool PlayingOpeningSlide(FEPresentation* presentation);

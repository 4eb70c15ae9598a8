// The cup hub's league table: rows and centring by team count, the title of the super tonic cup, the counting of
// changed cells with their sound, the rows' movement in frames, the overtime losses in "draws".
#include "global/src/audio/SoundIDs.h"
#include "tests/global/src/fe/cup/CupHubFixtures.h"

#include <cmath>

using CupHubLeague = CupHubSceneTest;

namespace {

// A missing element gives -1000 instead of a crash. Two missing ones still fail the offset checks,
// since -1000 - 60 is not -1000.
f32 Y(TLInstance* instance)
{
    return instance != nullptr ? instance->GetAssetPosition()->y : -1000.0f;
}

} // namespace

TEST_F(CupHubLeague, RowsAndLabelsByTeamCountAndTheTableCentred)
{
    StartCup(GM_AEGIS_CUP); // eight teams
    CupHubScene* eight = OpenHub(SCENE_CUP_STANDINGS);
    ASSERT_NE(nullptr, eight);
    TLSlide* league = SlideOf(eight, "LEAGUE");
    // The heights are kept as plain numbers because this hub is closed before the second one
    // opens.
    const f32 eightRow = Y(In(league, "Layer", "row1"));
    const f32 eightRanks = Y(In(league, "Layer", "ranks"));
    const f32 eightTitles = Y(In(league, "Layer", "titles"));
    // The first hub is taken off the stack before FreshDatabase destroys the game info it was
    // built on.
    Menus()->PopEntireStack();
    Process();

    FreshDatabase();
    StartTournament(TM_LEAGUE, 3, 1);
    CupHubScene* three = OpenHub(SCENE_TOURNAMENT_STANDINGS);
    ASSERT_NE(nullptr, three);
    league = SlideOf(three, "LEAGUE");
    // Rows are 24 units apart, as the movement test shows. Five rows fewer than eight free 5 * 24
    // = 120 units, and half of that, 60, lowers the table to keep it centred.
    EXPECT_FLOAT_EQ(eightRow - 60.0f, Y(In(league, "Layer", "row1")));
    EXPECT_FLOAT_EQ(eightRanks - 60.0f, Y(In(league, "Layer", "ranks")));
    EXPECT_FLOAT_EQ(eightTitles - 60.0f, Y(In(league, "Layer", "titles")));
    TLSlide* ranks = In<TLComponentInstance>(league, "Layer", "ranks")->GetActiveSlide();
    const char* const rows[8] = {"row1", "row2", "row3", "row4", "row5", "row6", "row7", "row8"};
    // Rows are numbered from 1 but the rank lines from 0, so "row1" goes with "LINE_0". Rows past
    // the team count must also have no entry in mAnimComponents.
    for (int r = 0; r < 8; ++r) {
        EXPECT_EQ(r < 3, In(league, "Layer", rows[r])->IsVisible()) << r;
        EXPECT_EQ(r < 3, three->mAnimComponents[r] != nullptr) << r;
        EXPECT_EQ(r < 3, In(ranks, (std::string("LINE_") + std::to_string(r)).c_str())->IsVisible()) << r;
    }
}

TEST_F(CupHubLeague, TheSuperTonicCupsTitleSitsTwelveUnitsHigher)
{
    f32 title[2] = {};
    // Equal team counts make the centring the same for both, so the difference left is the title's
    // own.
    const eGameModes modes[2] = {GM_TONIC_CUP, GM_SUPER_TONIC_CUP}; // four teams each
    for (int i = 0; i < 2; ++i) {
        FreshDatabase();
        StartCup(modes[i]);
        CupHubScene* hub = OpenHub(SCENE_CUP_STANDINGS);
        ASSERT_NE(nullptr, hub);
        title[i] = Y(In(SlideOf(hub, "LEAGUE"), "Layer", "STANDINGS SCREEN"));
        Menus()->PopEntireStack();
        Process();
    }
    EXPECT_FLOAT_EQ(title[0] + 12.0f, title[1]);
}

TEST_F(CupHubLeague, WithNothingChangedCountingEndsAtItsFirstStepAndNothingMoves)
{
    StartCup(GM_TONIC_CUP); // the very start: the hub shows the standings themselves
    CupHubScene* hub = OpenHub(SCENE_CUP_STANDINGS_ANIM);
    ASSERT_NE(nullptr, hub);
    ASSERT_TRUE(hub->mDoAnimations);
    Sounds("sfx_hub_league_movement = WORLDSFX_FE_DENY\n");
    ScopedCallTrace trace;
    int frames = 0;
    for (; frames < 100 && hub->mDoAnimations; ++frames)
        Frame(hub);
    // 12 frames make 0.1875 s, still under 0.2 s; the 13th makes 0.203 s. Counting and movement
    // both finish on that frame, as there is nothing to do.
    EXPECT_EQ(13, frames) << "0.2 s at 1/64 s a frame";
    EXPECT_EQ(1u, zkCallTrace::CountOf("Audio::PlayWorldSFXbyStr"));
    EXPECT_EQ(1u, zkCallTrace::CountOf("gWorldSFX.Stop"));
    // The stopped sound is read from the trace, which holds its values as floats, hence the cast
    // of the sound's number.
    const s32 stop = zkCallTrace::Find("gWorldSFX.Stop");
    EXPECT_EQ(static_cast<f32>(WORLDSFX_FE_LETTER_ROTATE_LOOP), zkCallTrace::Get(static_cast<u32>(stop)).mfValue);
    for (f32 m : hub->mRowMovement)
        EXPECT_EQ(0.0f, m);
}

TEST_F(CupHubLeague, EachChangedCellTicksOnceTwoTenthsOfASecondApartThenTheRowsMove)
{
    StartCup(GM_AEGIS_CUP);
    PlayLeagueRounds(2, 0, 3);
    CupHubScene* hub = OpenHub(SCENE_CUP_STANDINGS_ANIM);
    ASSERT_NE(nullptr, hub);
    int changed = 0;
    for (int t = 0; t < 8; ++t) {
        // mOldStats is indexed by row, so the current entry of the same row comes through
        // mStandingsIndices. The four values must keep the order of the stats' columns.
        const TeamStats& now = *mpInfo->pGetTeamStatsByIndex(static_cast<u16>(hub->mStandingsIndices[t]));
        const u16 values[4] = {now.mNumWins, now.mNumOTLosses, now.mNumLosses, now.mNumPoints};
        for (int c = 0; c < 4; ++c)
            changed += hub->mOldStats[t][c] != values[c];
    }
    // With no changed cell the tick checks below would pass without testing anything.
    ASSERT_GT(changed, 0);
    std::vector<f32> start;
    for (TLComponentInstance* row : hub->mAnimComponents)
        start.push_back(Y(row));
    // Ranks and heights are noted before any frame runs, since the movement is measured against
    // them.
    std::vector<s32> oldRow(NUM_TEAMS), newRow(NUM_TEAMS);
    for (int t = 0; t < NUM_TEAMS; ++t) {
        oldRow[t] = hub->mOldRanks[t];
        newRow[t] = hub->mNewRanks[t];
    }

    // One step more than there are changes: the extra one finds nothing left and ends the
    // counting. Five changes need 13 * 6 = 78 frames.
    const std::vector<int> ticks = SoundFrames("sfx_stat", hub, 13 * (changed + 1));
    ASSERT_EQ(static_cast<size_t>(changed), ticks.size());
    for (size_t i = 0; i < ticks.size(); ++i)
        EXPECT_EQ(13 * static_cast<int>(i + 1), ticks[i]) << "tick " << i;
    EXPECT_FALSE(hub->mUpdatingStats);

    // Movement: one unit a frame, 24k - 1 frames for k places, climbers up and fallers down.
    int frames = 0;
    for (; frames < 400 && hub->mDoAnimations; ++frames)
        Frame(hub);
    EXPECT_FALSE(hub->mDoAnimations);
    int up = 0;
    int down = 0;
    int longest = 0;
    for (int t = 0; t < NUM_TEAMS; ++t) {
        if (mpInfo->GetNumPlayingTeams() == 0 || oldRow[t] == newRow[t])
            continue;
        // Positive means a climb: from row 4 to row 1 is k = 3. The component is still found under
        // the team's old row.
        const int k = oldRow[t] - newRow[t];
        const f32 moved = Y(hub->mAnimComponents[oldRow[t]]) - start[static_cast<size_t>(oldRow[t])];
        // Two places up end 47 units higher, and two places down 24 * -2 + 1 = -47.
        EXPECT_FLOAT_EQ(static_cast<f32>(k > 0 ? 24 * k - 1 : 24 * k + 1), moved) << "team " << t;
        (k > 0 ? up : down) += 1;
        longest = std::max(longest, 24 * std::abs(k) - 1);
    }
    EXPECT_GT(up, 0);
    EXPECT_GT(down, 0);
    // For two places, the first of 47 units falls before this loop, 46 frames move the rest and
    // one more finds none: 47 frames.
    EXPECT_EQ(longest, frames) << "the first unit moves on the counting's last frame, the last frame finds none";
}

TEST_F(CupHubLeague, AnOvertimeLossShowsInTheDrawsColumn)
{
    StartCup(GM_TONIC_CUP);
    PlayLeagueRounds(1, 1, 2, true);
    ASSERT_EQ(1, Entry(cupfixture::kLineUp[0])->mNumOTLosses);
    CupHubScene* hub = OpenHub(SCENE_CUP_STANDINGS);
    ASSERT_NE(nullptr, hub);
    bool found = false;
    // The table's order after the loss is not assumed, so the user's row is searched for; `found`
    // keeps a failed search from passing silently.
    for (int r = 0; r < 4; ++r) {
        if (hub->mAllTeamStats[hub->mStandingsIndices[r]].mTeamIndex != cupfixture::kLineUp[0])
            continue;
        found = true;
        EXPECT_EQ(u"1", Shown(TextOf(hub->mAnimComponents[r], "draws")));
        EXPECT_EQ(u"0", Shown(TextOf(hub->mAnimComponents[r], "losses")));
        EXPECT_TRUE(SameColour(HUB_COLOUR_HIGHLIGHT, *TextOf(hub->mAnimComponents[r], "team")->GetColour()));
    }
    EXPECT_TRUE(found);
}

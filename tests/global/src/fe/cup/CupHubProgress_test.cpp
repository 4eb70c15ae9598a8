// The cup hub's progress strip and round message: the highlight on the round just played during a replay, the
// markers and joiner by round count, the Vorgath knockout's markers, a finished cup, and the message's names.
#include "tests/global/src/fe/cup/CupHubFixtures.h"

#include "engine/global/src/core/zkFormat.h"
#include "global/src/fe/FELocString.h"

#include <set>

using cupfixture::kLineUp;

namespace {

// The first name carries no number, so index i is the marker numbered i + 1: index 7 is
// "PROGRESS_WHITE8".
const char* const kMarkers[16] = {
    "PROGRESS_WHITE",   "PROGRESS_WHITE2",  "PROGRESS_WHITE3",  "PROGRESS_WHITE4",  "PROGRESS_WHITE5",
    "PROGRESS_WHITE6",  "PROGRESS_WHITE7",  "PROGRESS_WHITE8",  "PROGRESS_WHITE9",  "PROGRESS_WHITE10",
    "PROGRESS_WHITE11", "PROGRESS_WHITE12", "PROGRESS_WHITE13", "PROGRESS_WHITE14", "PROGRESS_WHITE15",
    "PROGRESS_WHITE16"};

using Wide = Detail::LexicalWideString;

// u16 and char16_t are distinct types of the same width, so only the pointer is converted. The
// text is read up to its terminator, here and in U.
Wide W(const std::u16string& s)
{
    return Wide(reinterpret_cast<const u16*>(s.c_str()));
}

std::u16string U(const Wide& s)
{
    return reinterpret_cast<const char16_t*>(s.c_str());
}

} // namespace

// The helpers look every element up again on each call, so they follow whichever slide of the
// strip is active and hold nothing that Close could leave dangling.
class CupHubProgress : public CupHubSceneTest {
protected:
    TLSlide* Strip(CupHubScene* hub) { return LayerComponent(hub, "PROGRESS2")->GetActiveSlide(); }
    TLInstance* Marker(CupHubScene* hub, int i) { return In(Strip(hub), kMarkers[i]); }
    TLComponentInstance* Highlight(CupHubScene* hub) { return In<TLComponentInstance>(Strip(hub), "highlite"); }
    // The marker the highlight sits on; -1 when none.
    int HighlightedMarker(CupHubScene* hub)
    {
        const zkVector3 at = *Highlight(hub)->GetAssetPosition();
        // The x values must be exactly equal; being close to a marker is not enough. Hidden
        // markers are skipped, but the highlight's own visibility is not considered, so a test
        // that cares must check it separately.
        for (int i = 0; i < 16; ++i)
            if (Marker(hub, i)->IsVisible() && Marker(hub, i)->GetAssetPosition()->x == at.x)
                return i;
        return -1;
    }
    std::set<int> Visible(CupHubScene* hub)
    {
        std::set<int> out;
        for (int i = 0; i < 16; ++i)
            if (Marker(hub, i)->IsVisible())
                out.insert(i);
        return out;
    }
    TLTextInstance* Message(CupHubScene* hub) { return In<TLTextInstance>(Strip(hub), "Text"); }
    // Needed between two hubs of one test: the old hub leaves the stack before the database
    // beneath it is replaced.
    void Close()
    {
        Menus()->PopEntireStack();
        Process();
    }
};

TEST_F(CupHubProgress, JustAfterARoundTheHighlightStaysOnItThenMovesOnWithTheMessage)
{
    StartCup(GM_TONIC_CUP); // three rounds: markers 0, 7 and 15
    PlayLeagueRounds(1, 3, 0);
    ASSERT_TRUE(mpInfo->mDidRoundJustEnd);
    CupHubScene* hub = OpenHub(SCENE_CUP_STANDINGS_ANIM);
    ASSERT_NE(nullptr, hub);
    // The round just won is marker 0, and during the replay the highlight still sits there
    // although the cup has moved on to its second round.
    EXPECT_EQ(0, HighlightedMarker(hub));
    EXPECT_FALSE(Message(hub)->IsVisible());
    EXPECT_TRUE(Highlight(hub)->GetActiveSlide()->m_uPlayMode == TLPM_LOOPING);
    RunUntil(hub, [&] { return !hub->mDoAnimations; });
    // The second of three rounds is marker 7, not 1, because few rounds are spread over the
    // strip's 16 places.
    EXPECT_EQ(7, HighlightedMarker(hub));
    EXPECT_TRUE(Message(hub)->IsVisible());
    EXPECT_TRUE(SameColour(HIGHLIGHT_COLOUR_GREEN, *Marker(hub, 0)->GetColour())) << "the round won";
    // Blue marks the round to be played, while a played round takes the colour of its result.
    EXPECT_TRUE(SameColour(HIGHLIGHT_COLOUR_BLUE, *Marker(hub, 7)->GetColour()));
}

TEST_F(CupHubProgress, MarkersAndJoinerByRoundCount)
{
    // Each case carries its start as a function, since it may run only after FreshDatabase.
    // Markers are spaced by round count: five rounds step by 3 (0 to 12), seven by 2 (0 to 12),
    // and ten or more by 1. The joiner is "Slide1" when the last marker is 15, "Slide2" when it is
    // 12, and a slide of its own for 10 and 14.
    const struct {
        const char* mpWhat;
        std::function<void()> mSetUp;
        std::set<int> mMarkers;
        const char* mpJoiner;
    } cases[] = {
        {"n 2, knockout of 4", [&] { StartTournament(TM_KNOCKOUT, 4, 1); }, {0, 15}, "Slide1"},
        {"n 3, knockout of 8", [&] { StartTournament(TM_KNOCKOUT, 8, 1); }, {0, 7, 15}, "Slide1"},
        {"n 3, league", [&] { StartCup(GM_TONIC_CUP); }, {0, 7, 15}, "Slide1"},
        {"n 5", [&] { StartCup(GM_FLOWER_CUP); }, {0, 3, 6, 9, 12}, "Slide2"},
        {"n 6", [&] { StartCup(GM_SUPER_TONIC_CUP); }, {0, 3, 6, 9, 12, 15}, "Slide1"},
        {"n 7", [&] { StartCup(GM_AEGIS_CUP); }, {0, 2, 4, 6, 8, 10, 12}, "Slide2"},
        {"n 9, Vorgath", [&] { StartCup(GM_VORGATH_CUP); }, {0, 2, 4, 6, 8, 10, 12, 14, 15}, "Slide1"},
        {"n 10", [&] { StartCup(GM_SUPER_FLOWER_CUP); }, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, "10"},
        {"n 14", [&] { StartCup(GM_SUPER_AEGIS_CUP); }, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}, "14"},
        {"n 16, super Vorgath", [&] { StartCup(GM_SUPER_VORGATH_CUP); },
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, "Slide1"},
    };
    for (const auto& c : cases) {
        FreshDatabase();
        c.mSetUp();
        // Tournaments and cups have separate standings scenes, so the scene follows the mode the
        // case has just set.
        CupHubScene* hub =
            OpenHub(mpInfo->IsInTournamentMode() ? SCENE_TOURNAMENT_STANDINGS : SCENE_CUP_STANDINGS);
        ASSERT_NE(nullptr, hub) << c.mpWhat;
        // Whole sets are compared, so a marker shown in excess fails just as a missing one does.
        EXPECT_EQ(c.mMarkers, Visible(hub)) << c.mpWhat;
        // No round has been played in these cases, so the highlight belongs on the first marker
        // whatever the spacing.
        EXPECT_EQ(0, HighlightedMarker(hub)) << c.mpWhat;
        EXPECT_STREQ(c.mpJoiner, In<TLComponentInstance>(Strip(hub), "progress_joiner")->GetActiveSlide()->m_szName)
            << c.mpWhat;
        Close();
    }
}

TEST_F(CupHubProgress, AVorgathCupAfterItsSemiFinalColoursMarker14AndHighlights15)
{
    StartCup(GM_VORGATH_CUP);
    PlayLeagueRounds(8, 3, 0); // seven league rounds and the semi-final, all won
    // Round -2 is the final, the next to be played.
    ASSERT_EQ(-2, mpInfo->GetCurrentRoundNumber());
    CupHubScene* hub = OpenHub(SCENE_CUP_STANDINGS);
    ASSERT_NE(nullptr, hub);
    EXPECT_TRUE(SameColour(HIGHLIGHT_COLOUR_GREEN, *Marker(hub, 14)->GetColour()));
    // The seventh league round sits at 2 * 6 = 12. The semi-final keeps the step of two at 14, but
    // the final follows directly at 15.
    EXPECT_TRUE(SameColour(HIGHLIGHT_COLOUR_GREEN, *Marker(hub, 12)->GetColour()));
    EXPECT_EQ(15, HighlightedMarker(hub));
    EXPECT_TRUE(SameColour(HIGHLIGHT_COLOUR_BLUE, *Marker(hub, 15)->GetColour()));
}

TEST_F(CupHubProgress, AtTheCupsEndEveryPlayedMarkerIsColouredAndTheHighlightHidden)
{
    StartCup(GM_TONIC_CUP);
    PlayLeagueRounds(1, 3, 0);
    PlayLeagueRounds(1, 0, 3);
    // The third win comes in overtime, so its result may be stored differently from a plain win.
    PlayLeagueRounds(1, 2, 1, true);
    ASSERT_EQ(-5, mpInfo->GetCurrentRoundNumber());
    CupHubScene* hub = OpenHub(SCENE_CUP_STANDINGS);
    ASSERT_NE(nullptr, hub);
    EXPECT_TRUE(SameColour(HIGHLIGHT_COLOUR_GREEN, *Marker(hub, 0)->GetColour()));
    EXPECT_TRUE(SameColour(HIGHLIGHT_COLOUR_RED, *Marker(hub, 7)->GetColour()));
    // Results are counted from 0, so 2 is the third round. The stored value decides the colour
    // expected: 0 is green, anything else yellow.
    const s8 last = *mpInfo->mCurrentCup->GetRoundResults(2);
    EXPECT_TRUE(SameColour(last == 0 ? HIGHLIGHT_COLOUR_GREEN : HIGHLIGHT_COLOUR_YELLOW, *Marker(hub, 15)->GetColour()));
    // No round is left to point at, so the highlight and the message both disappear.
    EXPECT_FALSE(Highlight(hub)->IsVisible());
    EXPECT_FALSE(Message(hub)->IsVisible());
}

TEST_F(CupHubProgress, TheRoundMessageNamesTheRoundAndTheUsersOpponent)
{
    // A place without a name is filled with one space, not with an empty string.
    const std::u16string blank = u" ";
    auto name = [](eTeamID team) { return std::u16string(FELocString(GetLOCTeamName(team))); };
    // Fills the localised format in the order label, first name, second name, so the expected text
    // follows the string table's own wording and order.
    auto expect = [&](CupHubScene* hub, const std::u16string& format, const std::u16string& label,
                      const std::u16string& a, const std::u16string& b, const char* what) {
        EXPECT_TRUE(Message(hub)->IsVisible()) << what;
        EXPECT_EQ(U(Format(W(format), W(label), W(a), W(b))), Shown(Message(hub))) << what;
    };
    for (int user : {0, 1}) {
        FreshDatabase();
        StartCup(GM_TONIC_CUP, user);
        CupHubScene* hub = OpenHub(SCENE_CUP_STANDINGS);
        ASSERT_NE(nullptr, hub);
        const BasicGameInfo& game = *mpInfo->GetCurrentGameInfo();
        // The user may be on either side of the game. Side 0 makes 1 - side the second team, and
        // side 1 the first, so the opponent is found both ways.
        const int side = game.mTeamIndex[0] == kLineUp[user] ? 0 : 1;
        ASSERT_EQ(kLineUp[user], game.mTeamIndex[side]);
        // A single user is not named: the first name's place stays blank and the opponent takes
        // the second.
        expect(hub, Key("CUPHUB_ROUND_LEAGUE"), u"1", blank, name(game.mTeamIndex[1 - side]), "league, user");
        // The user's team in neither place.
        mpInfo->GetCurrentGameInfo()->mTeamIndex[side] = TEAM_MYSTERY;
        // The matchup was changed under an open hub, so the message has to be rebuilt by hand
        // before it can be read.
        hub->UpdateRoundMessage(false);
        expect(hub, Key("CUPHUB_ROUND_LEAGUE"), u"1", blank, blank, "neither");
        Close();
    }
    // Two human teams: both names.
    FreshDatabase();
    StartTournament(TM_KNOCKOUT, 4, 1);
    // mHumanTeams holds one bit per team, so OR-ing adds the second line-up team and keeps the
    // first. It must be set before the hub opens and writes its message.
    mpInfo->mCurrentCup->mHumanTeams |= 1u << kLineUp[1];
    CupHubScene* hub = OpenHub(SCENE_TOURNAMENT_STANDINGS);
    ASSERT_NE(nullptr, hub);
    const BasicGameInfo& game = *mpInfo->GetCurrentGameInfo();
    expect(hub, Key("CUPHUB_ROUND_KNOCKOUT"), Key("STANDINGS_SEMI"), name(game.mTeamIndex[0]),
           name(game.mTeamIndex[1]), "two humans");
}

TEST_F(CupHubProgress, ARoundMessageLongerThanItsBufferIsCutTo127Characters)
{
    StartCup(GM_TONIC_CUP);
    CupHubScene* hub = OpenHub(SCENE_CUP_STANDINGS);
    ASSERT_NE(nullptr, hub);
    std::vector<u8> table;
    std::string error;
    // The 300 letters stand before the placeholders, so the cut falls inside them and the round
    // and team names cannot affect the result.
    ASSERT_TRUE(BuildStringTable("CUPHUB_ROUND_LEAGUE = " + std::string(300, 'x') + "{0}{1}{2}\n", "English", &table,
                                 &error))
        << error;
    mDisc.Write("art/fe/English.loc", table);
    // The hub keeps running while the table is replaced; loading it again puts the long format in
    // force for the next update.
    ASSERT_TRUE(g_pLocalization->Load(zkLocalization::LangEnglish, false));
    hub->UpdateRoundMessage(false);
    EXPECT_EQ(std::u16string(127, u'x'), Shown(Message(hub)));
    // The last place kept is the terminator: characters fill 0 to 126, and index 127 must be zero.
    EXPECT_EQ(0, hub->mProgressBuffer[127]);
}

// The post-game menu over the default disc's layout: the series line by the games won and the sides people play,
// the score columns, the rematch (statistics file only with "save_stats", the series kept, the match begun again
// with its intro), change teams and quit by the number of players, the wrapping list, B ignored, and the
// summary's A that opens the menu.
#include "global/src/fe/PausePostGameScene.h"

#include "OverlayFixtures.h"
#include "engine/global/src/core/zkConfig.h"
#include "engine/global/src/fe/FEFinder.h"
#include "global/src/ai/MatchSounds.h"
#include "global/src/audio/Audio.h"
#include "global/src/fe/FEStringIds.h"
#include "global/src/fe/overlay/SummaryOverlay.h"
#include "tests/TestHelpers.h"

#include <cstdlib>
#include <filesystem>

namespace {

// Each test sets the series and the sides through Open, which pushes the menu and carries the push
// out, then drives it with Press and reads the result from the active slide, the overlay stack,
// the config or the pending game state. Config, front-end state and match sounds are global, so
// SetUp and TearDown put them back around each test.
class PausePostGameSceneTest : public OverlayTest {
protected:
    void SetUp() override
    {
        // The base goes first: it makes the disc that Layout writes to, the game behind mpGame and
        // the statistics that Open fills.
        OverlayTest::SetUp();
        // A rematch resets the match's sounds through the audio layer.
        Audio::InstallMatchSounds();
        // Cleared here and again in TearDown, because a "save_stats" left by one test would change
        // what the rematch does in the next.
        Config::Global().Clear();
        // The awards and the summary are needed besides the menu's own layout, since the tests
        // leave through the one and arrive from the other.
        Layout("post_game_menu_v2");
        Layout("player_awards_v3");
        Layout("summary");
        FrontEnd::m_feStateCurrent = eFE_END_GAME;
        mpGame->ChangeGameState(cGame::GS_END_GAME);
    }
    void TearDown() override
    {
        // The scenes are popped while the game, the statistics and the strings still exist;
        // OverlayTest::TearDown destroys them.
        while (Overlays()->mCurrentStackDepth > 0)
            Overlays()->Pop();
        Config::Global().Clear();
        ResetMatchSounds();
        OverlayTest::TearDown();
    }
    // The series so far and the controllers' sides (-1 none), then the menu opened and bound.
    PausePostGameScene* Open(s32 won0 = 0, s32 won1 = 0, std::initializer_list<s16> sides = {0, 1})
    {
        // The wins and the sides must be in place before the push, because the series line is
        // already written when PushOverlay returns.
        StatsTracker::Instance()->mNumGamesWon[0] = won0;
        StatsTracker::Instance()->mNumGamesWon[1] = won1;
        GameInfoManager* info = GameInfoManager::Instance();
        // A test may open the menu several times. The loop below sets only the pads in its list,
        // so without the reset a shorter list would leave the earlier pads on their sides.
        info->ResetPlayingSides();
        unsigned short pad = 0;
        // The position in the list is the pad: {0, 0, 1} puts pads 0 and 1 on side 0 and pad 2 on
        // side 1, while {-1, 0} leaves pad 0 out and puts pad 1 on side 0.
        for (s16 side : sides)
            info->SetPlayingSide(pad++, side);
        zkCapturePrints prints;
        auto* menu = PushOverlay<PausePostGameScene>(IGSCENE_PAUSE_POST_GAME);
        // A fatal ASSERT cannot be used in a function that returns a value, so the callers check
        // the returned pointer for null themselves.
        EXPECT_TRUE(NoErrors(prints.Take()));
        return menu;
    }
    // One frame of the menu with `buttons` pressed (A and B) or held (directions) on pad 1.
    void Press(PausePostGameScene* menu, u32 buttons)
    {
        mPads[1].mJustPressed = buttons & (kA | kB);
        mPads[1].mHeld = buttons & (kUp | kDown);
        // The shared input is updated before the menu, so that the menu sees this frame's buttons.
        g_pFEInput->Update(kDt);
        menu->Update(kDt);
        mPads[1].mJustPressed = 0;
        mPads[1].mHeld = 0;
        // A second input update without the menu registers the release, so the next Press starts
        // with no button down.
        g_pFEInput->Update(kDt);
    }
    static TLTextInstance* Message(PausePostGameScene* menu)
    {
        return FEFinder<TLTextInstance>::Find(menu->m_pFEPresentation->m_pActiveSlide, "Layer", "MESSAGE 1");
    }
    // Reads one text of a side's score column on the active slide. A failed lookup gives "(no
    // column)" or, through Shown, "(unbound)", so the comparison fails with a readable value and
    // no null pointer is followed.
    static std::string Column(PausePostGameScene* menu, int side, const char* text)
    {
        auto* column = FEFinder<TLComponentInstance>::Find(menu->m_pFEPresentation->m_pActiveSlide, "Layer",
                                                           side == 0 ? "numeric_column_sm1" : "numeric_column_sm2");
        return column != nullptr ? Narrow(Shown(FEFinder<TLTextInstance>::Find(column->GetActiveSlide(), text)))
                                 : "(no column)";
    }
    ScopedPadActions mActions;
};

// Puts the value in place of the first "{0}", which is three characters long: "Game {0}" with "7"
// becomes "Game 7". A pattern without the mark comes back unchanged.
std::u16string Replace(std::u16string pattern, const std::u16string& value)
{
    const size_t at = pattern.find(u"{0}");
    if (at != std::u16string::npos)
        pattern.replace(at, 3, value);
    return pattern;
}

} // namespace

TEST_F(PausePostGameSceneTest, TheSeriesLineFollowsTheGamesWonAndWhoPlays)
{
    struct Case {
        const char* mpWhat;
        s32 mWon0, mWon1;
        // An initializer_list is only a view of its braced values. It works here because those
        // arrays live as long as the local table; copying the cases elsewhere would leave the
        // views dangling.
        std::initializer_list<s16> mSides;
        u32 mMessage;
        const char16_t* mpArgument; // null: shown by its string id
    };
    // The gap in wins picks the message: 1 or 2 is narrow, 3 or 4 clear, 7 or 8 a runaway. A level
    // series shows the number of the next game, so 3 and 3 give 3 + 3 + 1 = 7. A narrow lead
    // between humans names the leader, but a clear one names the side behind: 4 to 1 shows Brumm,
    // side 1.
    const Case cases[] = {
        {"two humans level: the next game", 0, 0, {0, 1}, FEStringIds::kSeriesLevel, u"1"},
        {"two humans, narrow: the leader", 1, 2, {1, 0}, FEStringIds::kSeriesNarrowLead, u"Brumm"},
        {"two humans, clear: the side that trails", 4, 1, {0, 1}, FEStringIds::kSeriesClearLead, u"Brumm"},
        {"two humans, runaway: the side that trails", 8, 0, {0, 0, 1}, FEStringIds::kSeriesRunaway, u"Brumm"},
        {"human on side 1 only, computer narrowly ahead", 2, 1, {1}, FEStringIds::kSeriesComputerNarrowLead, nullptr},
        {"computer clearly ahead", 1, 5, {0}, FEStringIds::kSeriesComputerClearLead, nullptr},
        {"computer running away", 0, 7, {0}, FEStringIds::kSeriesComputerRunaway, nullptr},
        {"no controller on side 0: the human side is 1", 0, 4, {-1, -1}, FEStringIds::kSeriesHumanClearLead,
         u"Zibbo"},
        {"human narrowly ahead", 3, 1, {0}, FEStringIds::kSeriesHumanNarrowLead, nullptr},
        {"human running away", 9, 1, {0}, FEStringIds::kSeriesHumanRunaway, nullptr},
        {"level against the computer: w0 + w1 + 1", 3, 3, {-1, 0}, FEStringIds::kSeriesLevelComputer, u"7"},
    };
    for (const Case& c : cases) {
        PausePostGameScene* menu = Open(c.mWon0, c.mWon1, c.mSides);
        ASSERT_NE(nullptr, menu) << c.mpWhat;
        TLTextInstance* message = Message(menu);
        ASSERT_NE(nullptr, message) << c.mpWhat;
        // A message with an argument is formatted into the menu's own buffer, so its text is
        // compared. One without is shown straight from the string table, so its id is enough.
        if (c.mpArgument != nullptr) {
            EXPECT_EQ(0u, message->m_OverloadFlags & TLT_USE_LOC_STRING) << c.mpWhat;
            const std::u16string want = Replace(g_pLocalization->GetString(c.mMessage), c.mpArgument);
            EXPECT_EQ(Narrow(want), Narrow(Shown(message))) << c.mpWhat;
            // Both are wrapped in strings to compare their contents, not their addresses.
            EXPECT_EQ(std::u16string(message->m_wcUserString), std::u16string(menu->mRematchTextBuffer));
        } else {
            EXPECT_NE(0u, message->m_OverloadFlags & TLT_USE_LOC_STRING) << c.mpWhat;
            EXPECT_EQ(c.mMessage, message->m_LocStrId) << c.mpWhat;
        }
        EXPECT_EQ(std::to_string(c.mWon0), Column(menu, 0, "LINE_0")) << c.mpWhat;
        EXPECT_EQ(std::to_string(c.mWon1), Column(menu, 1, "LINE_0")) << c.mpWhat;
        // The next case must push onto an empty stack, so the pop is carried out before the loop
        // goes on.
        Overlays()->Pop();
        Process();
    }
}

TEST_F(PausePostGameSceneTest, BindsTheEntriesFirstHighlightedAndWrapsWithoutB)
{
    PausePostGameScene* menu = Open(2, 1);
    ASSERT_NE(nullptr, menu);
    EXPECT_EQ("Zibbo", Column(menu, 0, "TEAM"));
    EXPECT_EQ("Brumm", Column(menu, 1, "TEAM"));
    // Fatal, because the loop below indexes the three entries.
    ASSERT_EQ(3, menu->mMenuItems.mNumItemsAdded);
    for (int i = 0; i < 3; ++i) {
        TLComponentInstance* item = menu->mMenuItems.mMenuItems[i].mType;
        ASSERT_NE(nullptr, item) << i;
        EXPECT_STREQ(i == 0 ? "in" : "out", Active(item)) << i;
    }
    auto* buttons = FEFinder<TLComponentInstance>::Find(menu->m_pFEPresentation->m_pActiveSlide, "Layer", "buttons");
    EXPECT_STREQ("a", Active(buttons));
    Press(menu, kUp);
    // Up on entry 0 wraps to the last of the three, index 2.
    EXPECT_EQ(2, menu->mMenuItems.mCurrentIndex);
    // Idle frames keep the two direction presses apart, as in the test of the other entries.
    for (int i = 0; i < 40; ++i)
        Press(menu, 0);
    Press(menu, kDown);
    EXPECT_EQ(0, menu->mMenuItems.mCurrentIndex) << "down on the last entry: the first";
    EXPECT_STREQ("in", Active(menu->mMenuItems.mMenuItems[0].mType));
    Press(menu, kB);
    Process();
    EXPECT_EQ(std::vector<SceneList>{IGSCENE_PAUSE_POST_GAME}, OverlayStack()) << "B does nothing";
    // B must neither close the menu nor ask to leave the match, so the pending state is checked as
    // well as the stack.
    EXPECT_EQ(static_cast<u32>(GAMESTATE_PLAY), zkTaskManager::m_pInstance->m_PendingState);
}

TEST_F(PausePostGameSceneTest, RematchKeepsTheSeriesAndBeginsTheMatchAgainWithItsIntro)
{
    // The statistics file is written under a relative name, so the test moves into a directory of
    // its own and later returns.
    const std::filesystem::path before = std::filesystem::current_path();
    std::string dir = (std::filesystem::temp_directory_path() / "zkpostgameXXXXXX").string();
    // mkdtemp overwrites the six X characters in place, so afterwards dir holds the real name.
    ASSERT_NE(nullptr, mkdtemp(dir.data()));
    std::filesystem::current_path(dir);
    StatsTracker* stats = StatsTracker::Instance();
    stats->SetBasicGameInfoPointer(GameInfoManager::Instance()->GetCurrentGameInfo(), false);
    // The order matters: the file is not removed between the passes, so the pass that expects none
    // must come first. It is also the only one that starts without the key.
    for (bool saveStats : {false, true}) {
        if (saveStats)
            Config::Global().Set("save_stats", true);
        PausePostGameScene* menu = Open(3, 2);
        ASSERT_NE(nullptr, menu);
        // A figure other than zero, so that the reset is visible after the rematch.
        stats->mCurrentUserStats[0].mNumShotsOnGoal = 5;
        // The first pass leaves the game in GS_PRE_GAME; without this the second would start there
        // and prove nothing about the change of state.
        mpGame->ChangeGameState(cGame::GS_END_GAME);
        ScopedCallTrace trace;
        {
            zkCapturePrints quiet; // the test's match has no tuning files and no presentation script
            Press(menu, kA);
        }
        EXPECT_EQ(1, zkCallTrace::CountOf("AudioLoader::ResetForRematch")) << saveStats;
        EXPECT_EQ(cGame::GS_PRE_GAME, mpGame->m_eGameState) << "the intro plays: no jump to the kick-off";
        // The figures of the match are cleared, while the games won, 3 and 2, carry over to the
        // next one.
        EXPECT_EQ(0, stats->mCurrentUserStats[0].mNumShotsOnGoal);
        EXPECT_EQ(3, stats->mNumGamesWon[0]);
        EXPECT_EQ(2, stats->mNumGamesWon[1]);
        Process();
        EXPECT_TRUE(OverlayStack().empty()) << "the menu closed";
        EXPECT_EQ(saveStats, std::filesystem::exists("statsfile.csv")) << saveStats;
        if (!saveStats) {
            EXPECT_TRUE(Config::Global().Exists("save_stats")) << "the missing key is stored";
            // The default passed is true, so a false result can only come from the stored value.
            EXPECT_FALSE(Config::Global().Get<bool>("save_stats", true));
        }
    }
    // The old directory is restored before the temporary one is deleted.
    std::filesystem::current_path(before);
    std::filesystem::remove_all(dir);
}

TEST_F(PausePostGameSceneTest, ChangeTeamsAndQuitLeaveThroughTheAwardsWithTwoPlayers)
{
    struct Case {
        int mEntry;
        std::initializer_list<s16> mSides;
        bool mChooseCaptains;
        bool mAwards; // else back to the front end
    };
    // Entry 1 asks for the captains' choice and entry 2 does not. Whether the awards come first
    // depends only on people playing on both sides.
    const Case cases[] = {
        {1, {0, 1}, true, true}, {1, {0}, true, false}, {2, {0, 1}, false, true}, {2, {1}, false, false}};
    for (const Case& c : cases) {
        // An earlier case may have set the flag or asked for the front end, so both are put back
        // before the menu opens.
        GameInfoManager::Instance()->mGoToChooseCaptains = false;
        zkTaskManager::SetNextState(GAMESTATE_PLAY);
        PausePostGameScene* menu = Open(1, 1, c.mSides);
        ASSERT_NE(nullptr, menu);
        for (int i = 0; i < c.mEntry; ++i) {
            Press(menu, kDown);
            for (int f = 0; f < 40; ++f)
                Press(menu, 0);
        }
        zkCapturePrints prints;
        EXPECT_EQ(1, CountSound("sfx_accept", [&] { Press(menu, kA); })) << c.mEntry;
        Process();
        EXPECT_TRUE(NoErrors(prints.Take()));
        EXPECT_EQ(c.mChooseCaptains, GameInfoManager::Instance()->mGoToChooseCaptains) << c.mEntry;
        if (c.mAwards) {
            // With two players the awards replace the menu and the game state stays as it was;
            // with one, the menu stays on the stack and only the state change is requested.
            EXPECT_EQ(std::vector<SceneList>{OVERLAY_BRAG}, OverlayStack()) << c.mEntry;
            EXPECT_EQ(static_cast<u32>(GAMESTATE_PLAY), zkTaskManager::m_pInstance->m_PendingState);
        } else {
            EXPECT_EQ(std::vector<SceneList>{IGSCENE_PAUSE_POST_GAME}, OverlayStack()) << c.mEntry;
            EXPECT_EQ(static_cast<u32>(GAMESTATE_FRONT_END), zkTaskManager::m_pInstance->m_PendingState);
        }
        while (Overlays()->mCurrentStackDepth > 0)
            Overlays()->Pop();
        Process();
    }
}

TEST_F(PausePostGameSceneTest, TheSummarysAOpensTheMenuBound)
{
    auto* summary = PushOverlay<SummaryOverlay>(OVERLAY_SUMMARY);
    ASSERT_NE(nullptr, summary);
    // The summary is opened without Open's help here, so the test chooses its buttons itself.
    summary->mButtonState = ButtonComponent::BS_A_ONLY;
    summary->Update(kDt);
    zkCapturePrints prints;
    mPads[0].mJustPressed = kA;
    summary->Update(kDt);
    mPads[0].mJustPressed = 0;
    Process();
    EXPECT_TRUE(NoErrors(prints.Take()));
    // Fatal, since the next line reads the bottom of the stack directly.
    ASSERT_EQ(std::vector<SceneList>{IGSCENE_PAUSE_POST_GAME}, OverlayStack());
    auto* menu = dynamic_cast<PausePostGameScene*>(Overlays()->mBaseSceneHandlerStack[0]);
    ASSERT_NE(nullptr, menu);
    EXPECT_EQ(3, menu->mMenuItems.mNumItemsAdded);
    // With no games won the series is level, and that message has an argument for one player as
    // for two, so the text must have a buffer.
    EXPECT_NE(nullptr, Message(menu)->m_wcUserString);
}

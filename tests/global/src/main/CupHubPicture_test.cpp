// The cup hub drawn by the whole back end on the headless executor, from the default disc's layout, portraits,
// fonts and strings, over a three-team league tournament under way with one human team (built through the real
// database): the user's row of the table is drawn in the highlight yellow, the other two rows in white, nothing where
// a fourth row would be; the progress markers are the not-played blue, as in every tournament; the portrait shows
// the user team's captain colour; the ticker's message is seen over its bar. Set ZK_TEST_PNG_DIR to keep the
// picture.
#include "tests/global/src/main/SetupPictureFixture.h"

#include "global/src/fe/cup/CupHubScene.h"
#include "tests/global/src/db/CupFixture.h"

namespace {

const u32 kWhite = Rgb(255, 255, 255);
const u32 kUserYellow = Rgb(254, 238, 0);
const u32 kNotPlayedBlue = Rgb(0, 164, 227);
const u32 kVessaPortrait = Rgb(200, 60, 160); // the user's team, slot 0 of the line-up

class CupHubPicture : public CupFixtureOn<SetupPictureTest> {
protected:
    using Base = CupFixtureOn<SetupPictureTest>;

    void SetUp() override
    {
        Base::SetUp();
        Layouts({"cup_standings_v2"});
        Bundle("CupLoadingScreensUI.txt", "CupLoadingScreensUI.res");
    }
    // The menus end before the database they read.
    void TearDown() override
    {
        GameSceneManager::DestroyInstance();
        Base::TearDown();
    }
    // How many pixels of the box have a colour other than `rgb`.
    u32 Others(const std::vector<u32>& picture, int left, int right, int bottom, int top, u32 rgb) const
    {
        u32 inside = 0;
        const u32 hits = Count(picture, left, right, bottom, top, rgb, &inside);
        return inside - hits;
    }
};

} // namespace

TEST_F(CupHubPicture, ALeagueTournamentShowsTheUsersRowInYellowTheMarkersBlueAndTheUsersPortrait)
{
    if (!StartFrontEnd())
        GTEST_SKIP() << "no headless OpenGL 3.3 context";
    StartTournament(TM_LEAGUE, 3, 1); // walked to the user's first game, as a saved tournament is continued
    ASSERT_EQ(1, mpInfo->GetNumHumanTeams());
    auto* hub = dynamic_cast<CupHubScene*>(
        GameSceneManager::CreateInstance()->Push(SCENE_TOURNAMENT_STANDINGS, SCREEN_FORWARD, false));
    ASSERT_NE(nullptr, hub);
    std::vector<u32> picture;
    Frames(90, &picture);
    Keep(picture, "cup_hub_league.png");
    ASSERT_EQ(640u, mW);
    ASSERT_EQ(HUB_LEAGUE, hub->mHubState);
    ASSERT_EQ(3, hub->NumTeams());

    // The table of three sits 60 units below the table of eight: row r about y = 36 - 24r, from the rank label at
    // x = -250 to the points at x = 190.
    u32 inside = 0;
    int userRows = 0;
    for (int r = 0; r < 3; ++r) {
        const int y = 36 - 24 * r;
        const bool user = CupHubScene::IsUserTeam(hub->mAllTeamStats[hub->mStandingsIndices[r]].mTeamIndex);
        userRows += user;
        const u32 yellow = Count(picture, -280, 220, y - 10, y + 10, kUserYellow, &inside);
        const u32 white = Count(picture, -280, 220, y - 10, y + 10, kWhite, &inside);
        EXPECT_GT(user ? yellow : white, 100u) << "row " << r;
        EXPECT_EQ(0u, user ? white : yellow) << "row " << r;
    }
    EXPECT_EQ(1, userRows);
    EXPECT_EQ(0u, Count(picture, -280, 220, -46, -26, kWhite, &inside) +
                      Count(picture, -280, 220, -46, -26, kUserYellow, &inside))
        << "no row where row 4 would be";

    // Three rounds: the markers 1, 8 and 16 (16 units square, 30 units apart from x = -225 on the strip at
    // y = 212) in the not-played blue, the highlight behind the first and the joining line behind them all; the
    // other markers hidden.
    for (int i = 0; i < 16; ++i) {
        const int x = -225 + 30 * i;
        const u32 blue = Count(picture, x - 7, x + 7, 205, 219, kNotPlayedBlue, &inside);
        if (i == 0 || i == 7 || i == 15)
            EXPECT_EQ(inside, blue) << "marker " << i + 1;
        else
            EXPECT_EQ(0u, blue) << "marker " << i + 1;
    }

    // The portrait: 80 x 120 units about (272, 40), the user team's captain colour.
    EXPECT_EQ(0u, Others(picture, 236, 308, -16, 96, kVessaPortrait));

    // The ticker's message crosses its bar (640 x 36 units about y = -205) in front of it.
    EXPECT_GT(Count(picture, -320, 320, -215, -195, kWhite, &inside), 50u);
}

// The milestone trophy page over the default disc's layout: the picture, next target and thresholds by the
// level reached, the held texts (also when every trophy is given), the capped count, browsing wrapping through
// the five milestones, and a just-reached page set up through the database's service, closing on A and asking
// for the next cup screen.
#include "TrophyPageFixtures.h"

#include "global/src/db/DbServices.h"
#include "global/src/db/GameInfoManager.h"
#include "global/src/fe/FENames.h"
#include "global/src/fe/FEServices.h"
#include "global/src/fe/MilestoneTrophyScene.h"
#include "tests/engine/global/src/core/zkCapturePrints.h"

namespace {

// Pages are opened in two ways here. Open pushes the page on the menu stack, sets its trophy with
// the B button only and as not new, then processes and settles it, and Close pops it again so that
// a test can open another. The later tests install the front end's services instead and let the
// database code ask for the page. Counts and trophies are written straight into the user info the
// page reads, so they have to be set before the page is opened.
class MilestoneTrophySceneTest : public TrophyPageTest {
protected:
    void TearDown() override
    {
        // The services are global and would outlive the test that installed them, so they are
        // reset before the base fixture takes down what it set up.
        ResetDbServices();
        TrophyPageTest::TearDown();
    }
    MilestoneTrophyScene* Open(eTrophyType trophy)
    {
        auto* page = dynamic_cast<MilestoneTrophyScene*>(Menus()->Push(SCENE_MILESTONE_TROPHY, SCREEN_FORWARD, false));
        page->CreateTrophyScene(trophy, ButtonComponent::BS_B_ONLY, false);
        Process();
        Settle();
        return page;
    }
    void Close()
    {
        Menus()->Pop();
        Process();
    }
    // Trophies are bits, eight to a byte: number 10 is bit 2 of byte 1, so 4 is or-ed in there.
    // The other trophies keep their state.
    static void Award(eTrophyType trophy) { Info()->mUserInfo.mTrophies[trophy / 8] |= u8(1u << (trophy % 8)); }
};

} // namespace

TEST_F(MilestoneTrophySceneTest, ThePageFollowsTheLevelTheCountHasReached)
{
    zkCapturePrints prints;
    // The counts sit on either side of the thresholds 25, 50 and 100: 24 is still black, 25 is
    // bronze, and 99 is silver until 100 turns it gold.
    const struct {
        u16 mGames;
        const char* mpPicture;
        bool mBlack;
        const char* mpCount;
        const char* mpLine2;
    } cases[] = {
        {24, "fe/trophies/cups_veteran", true, "24 so far. Bronze at 25.", "Bronze 25   Silver 50   Gold 100"},
        {25, "fe/trophies/cups_veteran_bronze", false, "25 so far. Silver at 50.", "Bronze 25   Silver 50   Gold 100"},
        {99, "fe/trophies/cups_veteran_silver", false, "99 so far. Gold at 100.", "Bronze 25   Silver 50   Gold 100"},
        {100, "fe/trophies/cups_veteran", false, "100 so far. Trophy won!", "Unlocked: the Pucks power-up set."},
        {9999, "fe/trophies/cups_veteran", false, "9999 so far. Trophy won!", "Unlocked: the Pucks power-up set."},
    };
    for (const auto& c : cases) {
        Info()->mUserInfo.mNumGamesPlayed = c.mGames;
        // An awarded trophy stays in the user info for the cases after it, so the gold cases must
        // come last.
        if (c.mGames >= 100)
            Award(TROPHY_VETERAN_CUP); // gold reached wins the trophy
        MilestoneTrophyScene* page = Open(TROPHY_VETERAN_CUP);
        EXPECT_TRUE(HoldsPicture(page, c.mpPicture)) << c.mGames;
        const TLImageInstance* picture = Element<TLImageInstance>(page, "TROPHY");
        // The picture has the same name below bronze and at gold, so only the black colour tells
        // 24 games from 100.
        EXPECT_EQ(c.mBlack, IsColour(picture, 0, 0, 0)) << c.mGames;
        EXPECT_TRUE(picture->m_bVisible);
        EXPECT_EQ(GetLOCTrophyName(TROPHY_VETERAN_CUP), Element<TLTextInstance>(page, "CUP TITLE")->m_LocStrId);
        EXPECT_EQ("Counts: Games played", Shown(Element<TLTextInstance>(page, "TOTALS"))) << c.mGames;
        EXPECT_EQ(c.mpCount, Shown(Element<TLTextInstance>(page, "THE TOTAL"))) << c.mGames;
        EXPECT_EQ(c.mpLine2, Shown(Element<TLTextInstance>(page, "THE TOTAL2"))) << c.mGames;
        Close();
    }
    const std::string out = prints.Take();
    EXPECT_EQ(0, zkCapturePrints::Count(out, "Error: ")) << out;
}

TEST_F(MilestoneTrophySceneTest, EveryTrophyGivenShowsTheHeldTextsOverTheBlackPicture)
{
    // Holding the trophy decides the texts, while the count decides the picture. With a count of 0
    // the page therefore says the trophy is won but still shows the picture in black.
    Config::Global().Set("givealltrophies", true);
    MilestoneTrophyScene* page = Open(TROPHY_PARAMEDIC_CUP);
    EXPECT_TRUE(HoldsPicture(page, "fe/trophies/cups_skyvo"));
    EXPECT_TRUE(IsColour(Element<TLImageInstance>(page, "TROPHY"), 0, 0, 0));
    EXPECT_EQ("0 so far. Trophy won!", Shown(Element<TLTextInstance>(page, "THE TOTAL")));
    EXPECT_EQ("Unlocked: the Giant power-up set.", Shown(Element<TLTextInstance>(page, "THE TOTAL2")));
}

TEST_F(MilestoneTrophySceneTest, RightAndLeftWrapThroughTheFiveMilestones)
{
    MilestoneTrophyScene* page = Open(TROPHY_PARAMEDIC_CUP);
    EXPECT_EQ(1, CountSound("sfx_option_scroll_right", [&] { Frame(kPadRight); }));
    EXPECT_EQ(TROPHY_VETERAN_CUP, page->mTrophy);
    // Read in the same frame as the press, before Settle lets the slide run on.
    EXPECT_STREQ("CHANGE", page->m_pFEPresentation->m_pActiveSlide->m_szName);
    EXPECT_TRUE(HoldsPicture(page, "fe/trophies/cups_veteran"));
    Settle();
    EXPECT_EQ(1, CountSound("sfx_option_scroll_left", [&] { Frame(kPadLeft); }));
    EXPECT_EQ(TROPHY_PARAMEDIC_CUP, page->mTrophy);
    Settle();
    // Paramedic is the first milestone and tactician the last, so one step left from the first
    // wraps to the end.
    Frame(kPadLeft);
    EXPECT_EQ(TROPHY_TACTICIAN_CUP, page->mTrophy);
    Settle();
    EXPECT_EQ(1, CountSound("sfx_back", [&] { Frame(kPadB); }));
    // The trophy room is the only scene left, so the page has gone and does not lie underneath it.
    EXPECT_EQ(std::vector<SceneList>{SCENE_TROPHY_ROOM}, Stack());
}

TEST_F(MilestoneTrophySceneTest, AJustReachedPageClosesOnAAndAsksForTheNextCupScreen)
{
    zkCapturePrints prints;
    InstallFrontEndServices();
    GameInfoManager* info = Info();
    info->SetMode(GM_TONIC_CUP);
    // Two trophies are waiting. The lower index is shown first, and A on each page asks for the
    // next screen: sniper, then paramedic, then the cup standings once none is left.
    info->mDisplayTrophy[2] = true; // sniper
    info->mDisplayTrophy[5] = true; // paramedic
    info->DetermineNextCupScreen();
    // Checked before the static_cast below, which would not notice a scene of another type.
    ASSERT_EQ(std::vector<SceneList>{SCENE_MILESTONE_TROPHY}, Stack());
    auto* page = static_cast<MilestoneTrophyScene*>(Top());
    EXPECT_EQ(TROPHY_SNIPER_CUP, page->mTrophy);
    EXPECT_TRUE(page->mIsNew);
    EXPECT_EQ(ButtonComponent::BS_A_ONLY, page->mButtonState);
    Process();
    EXPECT_FALSE(Element<TLComponentInstance>(page, "ARROWS")->m_bVisible);
    Settle();
    Frame(kPadB);
    Frame(kPadRight);
    EXPECT_EQ(TROPHY_SNIPER_CUP, page->mTrophy) << "neither B nor browsing on a just-reached page";
    EXPECT_EQ(1, CountSound("sfx_accept", [&] { Frame(kPadA); }));
    ASSERT_EQ(std::vector<SceneList>{SCENE_MILESTONE_TROPHY}, Stack());
    // The stack holds the same scene id as before, so the trophy is what shows that a second page
    // came up. The pointer is fetched again because A closed the first page.
    page = static_cast<MilestoneTrophyScene*>(Top());
    EXPECT_EQ(TROPHY_PARAMEDIC_CUP, page->mTrophy);
    Settle();
    Frame(kPadA);
    EXPECT_EQ(std::vector<SceneList>{SCENE_CUP_STANDINGS_ANIM}, Stack()) << "then the hub";
    const std::string out = prints.Take();
    // Only these two messages are ruled out, where the first test allows no error at all.
    EXPECT_EQ(0, zkCapturePrints::Count(out, "Error: spoils")) << out;
    EXPECT_EQ(0, zkCapturePrints::Count(out, "Error: a milestone page")) << out;
}

TEST_F(MilestoneTrophySceneTest, TheServiceRefusesWithoutAPageOnTop)
{
    zkCapturePrints prints;
    InstallFrontEndServices();
    // The first call finds no page pushed by this test, the second finds another screen on top.
    // Both must be refused, which gives the count of 2.
    g_dbServices.CreateMilestoneTrophyScene(TROPHY_SNIPER_CUP, kButtonsAOnly, true);
    Menus()->Push(SCENE_TROPHY_ROOM, SCREEN_NOTHING, false);
    g_dbServices.CreateMilestoneTrophyScene(TROPHY_SNIPER_CUP, kButtonsAOnly, true);
    EXPECT_EQ(2, zkCapturePrints::Count(prints.Take(), "Error: a milestone page is set up with none on top"));
}

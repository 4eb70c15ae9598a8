// The winner screen and the demo banner: the winner's score first and the winner's name, the pictures by team
// (the mystery team's are Zibbo's), A held through the entry and the first second, the exit that the summary
// replaces, and the demo mode's hidden prompt; every picture the table names is in the default disc's bundle.
#include "global/src/fe/overlay/WinnerOverlay.h"

#include "OverlayFixtures.h"
#include "engine/global/src/fe/FEFinder.h"
#include "engine/global/src/loader/zkBundleFile.h"
#include "global/src/fe/AsyncImage.h"
#include "global/src/fe/overlay/SummaryOverlay.h"
#include "tests/engine/global/src/fe/FEResourceFixtures.h"
#include "tools/fe/ResourceBundleWriter.h"

namespace {

// Open pushes the winner screen for the score set beforehand, Press gives it A for one update, and
// Text reads a named slide whether or not it is active. The disc made here holds one team's
// pictures, so the error prints tell which team's pictures a screen asked for.
class WinnerOverlayTest : public OverlayTest {
protected:
    void SetUp() override
    {
        OverlayTest::SetUp();
        Layout("winner");
        Layout("summary");
        Layout("demo_overlay");
        // Only Zibbo's pictures: another team's are refused by name.
        std::vector<std::pair<std::string, std::vector<u8>>> pictures;
        // The table has one row of picture names for each team, indexed by the team's number.
        for (const char* name : WINNER_TEXTURES[TEAM_ZIBBO])
            pictures.emplace_back(name, SolidTextureRecord(200, 100, 0, 255));
        mDisc.Write("art/fe/WinnersUI.res", ResourceBundle(pictures));
    }
    WinnerOverlay* Open(std::string* pPrints = nullptr)
    {
        zkCapturePrints prints;
        auto* winner = PushOverlay<WinnerOverlay>(OVERLAY_WINNER);
        const std::string text = prints.Take();
        // Without a pointer an error print fails the test. With one the prints go to the caller
        // unchecked, for the winners whose pictures are not on this disc.
        if (pPrints != nullptr)
            *pPrints = text;
        else
            EXPECT_TRUE(NoErrors(text)) << text;
        return winner;
    }
    TLTextInstance* Text(WinnerOverlay* w, const char* slide, const char* name)
    {
        return FEFinder<TLTextInstance>::Find(w->m_pFEPresentation, slide, "Layer", name);
    }
    void Press(WinnerOverlay* w)
    {
        // No input update is needed: the overlay sees the pad's state directly in its own update.
        mPads[1].mJustPressed = 0x100;
        w->Update(kDt);
        mPads[1].mJustPressed = 0;
    }
};

} // namespace

TEST_F(WinnerOverlayTest, TheWinnersScoreComesFirst)
{
    // The away side wins, so the score has to be turned round: home 2, away 3 reads "3 - 2".
    Score(2, 3);
    std::string prints; // Brumm's pictures are not on this disc
    WinnerOverlay* w = Open(&prints);
    ASSERT_NE(nullptr, w);
    EXPECT_STREQ("MENU IN", Active(w->m_pFEPresentation));
    EXPECT_EQ(TEAM_BRUMM, w->mWinningTeam);
    // The entry and the exit slide each have their own texts, and both must be filled or the score
    // would change when the exit starts.
    for (const char* slide : {"MENU IN", "MENU IN2"}) {
        EXPECT_EQ("3 - 2", Narrow(Shown(Text(w, slide, "Score")))) << slide;
        EXPECT_EQ("Brumm wins!", Narrow(Shown(Text(w, slide, "name")))) << slide;
    }
}

TEST_F(WinnerOverlayTest, TheMysteryTeamShowsZibbosPictures)
{
    GameInfoManager::Instance()->SetTeam(0, TEAM_MYSTERY);
    Score(4, 0);
    std::string prints;
    WinnerOverlay* w = Open(&prints);
    ASSERT_NE(nullptr, w);
    // Any name but Zibbo's would be refused with an error, so clean prints show whose pictures
    // were requested.
    EXPECT_TRUE(NoErrors(prints)) << prints;
    EXPECT_EQ(AsyncImage::LS_ISSUED_LOAD, w->mWinnerAction->GetLoadState());
    EXPECT_EQ(AsyncImage::LS_ISSUED_LOAD, w->mWinnerActionWhite->GetLoadState());
    // Lets the issued loads finish before another winner screen is opened.
    Drain();
    GameInfoManager::Instance()->SetTeam(0, TEAM_VESSA);
    Open(&prints);
    // The counterpart: side 0 still wins 4 to 0, but as a team whose pictures are not on the disc.
    // The error proves that the check above can fail.
    EXPECT_NE(std::string::npos, prints.find("Error: picture fe/winners/vessa_action is not in its bundle"));
}

TEST_F(WinnerOverlayTest, AIsHeldThroughTheEntryAndTheFirstSecond)
{
    Score(1, 0);
    WinnerOverlay* w = Open(nullptr);
    ASSERT_NE(nullptr, w);
    // With a short entry, the second press below is refused by the input delay alone.
    w->m_pFEPresentation->m_pActiveSlide->m_fDuration = 0.25f; // the entry ends before the input delay
    Press(w);
    EXPECT_FALSE(w->mDoingOutTransition) << "during the entry";
    // The presses update too, so the second A falls on update 42, past the entry but inside the
    // first second. After 30 more the third falls on update 73 and is taken.
    for (int i = 0; i < 40; ++i)
        w->Update(kDt);
    Press(w);
    EXPECT_FALSE(w->mDoingOutTransition) << "within the first second";
    for (int i = 0; i < 30; ++i)
        w->Update(kDt);
    Press(w);
    EXPECT_TRUE(w->mDoingOutTransition);
    EXPECT_STREQ("MENU IN2", Active(w->m_pFEPresentation));
    // Compares addresses: the exit slide's text points at the overlay's own buffer, which
    // therefore has to last as long as the slide is shown.
    EXPECT_EQ(Text(w, "MENU IN2", "Score")->m_wcUserString, w->mScoresBuffer);

    // The exit plays to its end; then the summary takes the overlay's place.
    int frames = 0;
    // The limit of 200 ends the loop if the summary never comes.
    while (OverlayStack() == std::vector<SceneList>{OVERLAY_WINNER} && frames++ < 200) {
        w->Update(kDt);
        // Once the summary has taken its place, w must not be updated again, since the overlay may
        // be gone.
        if (Overlays()->mBaseSceneHandlerStack[0] != w)
            break;
    }
    ASSERT_EQ((std::vector<SceneList>{OVERLAY_SUMMARY}), OverlayStack());
    // frames is the number of updates made since the exit began.
    EXPECT_GE(frames, 60) << "not before the exit slide's end";
    auto* summary = dynamic_cast<SummaryOverlay*>(Overlays()->mBaseSceneHandlerStack[0]);
    ASSERT_NE(nullptr, summary);
    EXPECT_EQ(ButtonComponent::BS_A_ONLY, summary->mButtonState);
}

TEST_F(WinnerOverlayTest, TheDemoModeHidesThePrompt)
{
    GameInfoManager::Instance()->SetMode(GM_DEMO);
    // The teams are set after the mode, so that the winner below is known: Zibbo, whose pictures
    // are on the disc, as Open's check for errors requires.
    GameInfoManager::Instance()->SetTeam(0, TEAM_ZIBBO);
    GameInfoManager::Instance()->SetTeam(1, TEAM_BRUMM);
    Score(1, 0);
    WinnerOverlay* w = Open(nullptr);
    ASSERT_NE(nullptr, w);
    auto* buttons = FEFinder<TLComponentInstance>::Find(w->m_pFEPresentation, "MENU IN", "Layer", "buttons");
    ASSERT_NE(nullptr, buttons);
    EXPECT_FALSE(buttons->m_bVisible);

    // Pushed over the winner screen, which stays on the stack.
    auto* demo = PushOverlay<DemoOverlay>(OVERLAY_DEMO);
    ASSERT_NE(nullptr, demo);
    EXPECT_EQ(POSITION_TOP, demo->mPosition);
    EXPECT_EQ(0xFFFFFFFFu, demo->mVisibilityMask);
    demo->Update(kDt);
    // A time above zero shows that the update reaches the banner's presentation.
    EXPECT_LT(0.0f, demo->m_pFEPresentation->m_fCurrentTime);
}

// Uses no fixture, because WinnerOverlayTest's disc holds a bundle with Zibbo's pictures only. The
// real bundle is built from its source list, written to a temporary disc and opened as the game
// would open it.
TEST(WinnerOverlayData, EveryPictureIsInTheDefaultDiscsBundle)
{
    std::vector<u8> bundle;
    std::string error;
    ASSERT_TRUE(BuildResourceBundle(std::string(ZK_SOURCE_DIR) + "/data/src/fe/textures/WinnersUI.res.txt", &bundle,
                                    &error))
        << error;
    // Has to outlive the file opened below, which reads from it.
    FETempDisc disc;
    disc.Write("art/fe/WinnersUI.res", bundle);
    BundleFile file;
    ASSERT_TRUE(file.Open("art/fe/WinnersUI.res"));
    for (const auto& row : WINNER_TEXTURES) {
        for (const char* name : row) {
            BundleFileDirectoryEntry entry;
            // Not fatal, so one run names every missing picture.
            EXPECT_TRUE(file.GetFileInfo(name, &entry, false)) << name;
        }
    }
}

// The captain-and-sidekick chooser on the default disc's captain-choice layout with scripted pads: one pad
// choosing both teams in turn, two pads at once with the taken captain locked on the other side, the super team
// straight to ready, refused and ignored confirms, leaving, unplugging, the refused joins, and the portraits put
// in only when all three of a side can be.
#include "global/src/fe/IChooseCaptain.h"

#include "global/src/fe/AsyncImage.h"
#include "global/src/fe/FEMapMenu.h"
#include "global/src/fe/ICaptainGridComponent.h"
#include "global/src/fe/ISidekickGridComponent.h"
#include "tests/engine/global/src/core/zkCapturePrints.h"
#include "tests/global/src/fe/ChooserFixtures.h"

namespace {

using namespace chooser;
using Phase = IChooseCaptain::ComponentState::Phase;

// Loads the real captain-choice layout and steps a chooser through it one press at a time. Side 0
// is home and side 1 is away in all the arrays.
class IChooseCaptainTest : public ChooserTest {
protected:
    void SetUp() override
    {
        ChooserTest::SetUp();
        // The decoded package is kept in the fixture because the presentation comes out of it and
        // the chooser works on that presentation for the whole test.
        mDecoded = DecodeFile(CompileLayout(DiscLayout("choose_captains_v3")));
        ASSERT_NE(nullptr, mDecoded.mPackage) << mDecoded.mWhy;
        // The portraits' library textures as the resource manager leaves them: present.
        for (const char* panel : {"LEFT_CAPT", "RIGHT_CAPT"}) {
            auto* c = FEFinder<TLComponentInstance>::Find(Presentation()->m_pActiveSlide, "Layer", panel);
            ASSERT_NE(nullptr, c);
            // The children form a ring and pChildren points at the last one, so the walk starts at
            // its next. The end is tested after the body; tested before it, the last child would
            // be skipped.
            for (TLInstance* i = c->GetActiveSlide()->pChildren->next;; i = i->next) {
                // Library objects without a texture resource are passed over; the others are
                // marked as loaded.
                if (auto* lib = static_cast<FEImage*>(i->GetLibRefObject()); lib->m_pFeTextureResource != nullptr)
                    lib->m_pFeTextureResource->m_bValid = true;
                if (i == c->GetActiveSlide()->pChildren)
                    break;
            }
        }
    }
    FEPresentation* Presentation() { return mDecoded.mPackage->GetPresentation(); }
    void Create(IChooseCaptain& c)
    {
        // The order matters: the chooser gets its files first, then the layout with its grids, and
        // then the first pad joins the home side.
        c.Initialize("art/fe/LoadingScreensUI.res", "unused");
        c.SceneCreated(Presentation());
        c.PushPlayer(FE_PAD1_ID, 0);
    }
    // Every grid slide played out.
    static void PlayOut(IChooseCaptain& c)
    {
        // One second is enough to finish the \"IN\" slides. Until they are through, a grid ignores
        // confirms.
        for (int s = 0; s < 2; ++s) {
            c.mCaptainGridComponents[s]->mParentComponent->Update(1.0f);
            c.mSidekickGridComponents[s]->mParentComponent->Update(1.0f);
        }
    }
    // One press lasts exactly one Update(): set, update, release. The result is the chooser's own:
    // 0 to go on, 1 to leave, 2 when both sides are ready. Pass false for playOut to press while a
    // grid is still entering, or to join.
    int Press(IChooseCaptain& c, int pad, u32 mask, bool playOut = true)
    {
        if (playOut)
            PlayOut(c);
        Input({{pad, mask}});
        const int result = c.Update(kDt);
        Release();
        return result;
    }
    static Phase PhaseOf(const IChooseCaptain& c, int side) { return c.mComponentState[side].mCurrentPhase; }
    // Home first, then away, so that a test can compare both sides at once.
    static std::vector<Phase> Phases(const IChooseCaptain& c) { return {PhaseOf(c, 0), PhaseOf(c, 1)}; }

    Decoded mDecoded;
};

constexpr Phase kIdle = Phase::PHASE_IDLE;
constexpr Phase kCaptainPhase = Phase::PHASE_CHOOSING_CAPTAIN;
constexpr Phase kSidekickPhase = Phase::PHASE_CHOOSING_SIDEKICK;
constexpr Phase kReadyPhase = Phase::PHASE_READY;

} // namespace

// With a single pad the phases run in a row: home captain, home sidekick, away captain, away
// sidekick. B goes back along the same path, across the sides too.
TEST_F(IChooseCaptainTest, OnePadChoosesBothTeamsInTurn)
{
    // Starts the pad without a side, so the last check shows that the chooser assigned it.
    Info()->SetPlayingSide(0, -1);
    IChooseCaptain c;
    Create(c);
    EXPECT_EQ((std::vector<Phase>{kCaptainPhase, kIdle}), Phases(c));
    EXPECT_TRUE(c.mIsSinglePlayerInput);
    EXPECT_EQ(0, Press(c, 0, kA)); // Zibbo, the first cell
    EXPECT_EQ((std::vector<Phase>{kSidekickPhase, kIdle}), Phases(c));
    EXPECT_EQ(TEAM_ZIBBO, c.mHomeAwayTeam[0]);
    Press(c, 0, kRight); // Bolters
    EXPECT_EQ(0, Press(c, 0, kA));
    EXPECT_EQ(SK_BOLTERS, c.mHomeAwaySidekicks[0]);
    EXPECT_EQ((std::vector<Phase>{kReadyPhase, kCaptainPhase}), Phases(c)) << "the away side opens for the same pad";
    ICaptainGridComponent* away = c.mCaptainGridComponents[1];
    EXPECT_FALSE(away->IsValid(TEAM_ZIBBO)) << "the home captain is taken";
    // Zibbo is the first cell and would be selected, but home has taken it, so the new grid moves
    // on to Tandro.
    EXPECT_EQ(TEAM_TANDRO, away->GetSelectedItem()) << "the selection skips down to an active cell";

    EXPECT_EQ(0, Press(c, 0, kB));
    EXPECT_EQ((std::vector<Phase>{kSidekickPhase, kIdle}), Phases(c)) << "B on the away captains: the home sidekicks";
    // Going back keeps the earlier choice selected, so the next A confirms Bolters again without
    // any move.
    EXPECT_EQ(SK_BOLTERS, c.mSidekickGridComponents[0]->GetSelectedItem());

    Press(c, 0, kA);
    // The A before this reopened the away captains on Tandro; one step down reaches Gorrik.
    Press(c, 0, kDown); // Gorrik under Tandro
    EXPECT_EQ(TEAM_GORRIK, away->GetSelectedItem());
    Press(c, 0, kA);
    EXPECT_EQ((std::vector<Phase>{kReadyPhase, kSidekickPhase}), Phases(c));
    // This confirms the first away sidekick, Puffet, without a move. With both sides ready the
    // result is 2, and the choices can be read from the game info.
    EXPECT_EQ(2, Press(c, 0, kA)) << "both ready";
    EXPECT_EQ(TEAM_ZIBBO, Info()->GetTeam(0));
    EXPECT_EQ(TEAM_GORRIK, Info()->GetTeam(1));
    EXPECT_EQ(SK_BOLTERS, Info()->GetSidekick(0));
    EXPECT_EQ(SK_PUFFET, Info()->GetSidekick(1));
    EXPECT_EQ(0, Info()->GetPlayingSide(0)) << "the joined pad's side";
}

// With two pads both sides are open together, so a captain can be taken while the other side still
// has him selected. The lock has to work in both directions and end when the captain is given
// back.
TEST_F(IChooseCaptainTest, TwoPadsChooseAtOnceAndATakenCaptainIsLockedOnTheOtherSide)
{
    mPads[1].mbConnected = true;
    IChooseCaptain c;
    Create(c);
    // The pad has not joined yet, so its A means joining and is not a confirm. That is why the
    // grids need not be played out.
    Press(c, 1, kA, false); // joins away
    EXPECT_EQ(2, c.mNumTotalPushedPlayers);
    EXPECT_FALSE(c.mIsSinglePlayerInput);
    EXPECT_EQ((std::vector<Phase>{kCaptainPhase, kCaptainPhase}), Phases(c));
    Press(c, 0, kA); // home takes Zibbo
    EXPECT_FALSE(c.mCaptainGridComponents[1]->IsValid(TEAM_ZIBBO));
    // Unlike a grid opened later, this one was already on Zibbo when he was taken. The selection
    // stays there, and the confirm is refused with a sound.
    EXPECT_EQ(1, Heard("sfx_deny", [&] { Press(c, 1, kA); })) << "away on Zibbo";
    EXPECT_EQ(kCaptainPhase, PhaseOf(c, 1));
    // Home goes back from the sidekicks to the captains, which also gives up the captain.
    Press(c, 0, kB);
    EXPECT_EQ(kCaptainPhase, PhaseOf(c, 0));
    EXPECT_TRUE(c.mCaptainGridComponents[1]->IsValid(TEAM_ZIBBO)) << "free again once home stepped back";
    Press(c, 1, kA);
    EXPECT_EQ(kSidekickPhase, PhaseOf(c, 1)) << "away takes Zibbo now";
    // The roles are reversed: away holds Zibbo, and home, still on his cell, is refused.
    EXPECT_EQ(1, Heard("sfx_deny", [&] { Press(c, 0, kA); }));
    EXPECT_EQ(1, Press(c, 0, kB)) << "B on a captain grid with two pads leaves";
}

// This captain comes without a sidekick choice, so one confirm goes from the captains to ready,
// and one B has to come all the way back.
TEST_F(IChooseCaptainTest, TheSuperTeamGoesStraightToReady)
{
    // Unlocks the cell; the next test goes to the same cell without the trophy and is refused.
    GiveTrophy(TROPHY_VORGATH_CUP);
    IChooseCaptain c;
    Create(c);
    Press(c, 0, kDown);
    Press(c, 0, kRight);
    ASSERT_EQ(TEAM_MYSTERY, c.mCaptainGridComponents[0]->GetSelectedItem());
    Press(c, 0, kA);
    EXPECT_EQ((std::vector<Phase>{kReadyPhase, kCaptainPhase}), Phases(c));
    EXPECT_EQ(TEAM_MYSTERY, c.mHomeAwayTeam[0]);
    Press(c, 0, kB); // away captains back to idle, home back a step
    EXPECT_EQ((std::vector<Phase>{kCaptainPhase, kIdle}), Phases(c)) << "no sidekick phase to return to";
    EXPECT_EQ(TEAM_MYSTERY, c.mCaptainGridComponents[0]->GetSelectedItem());
}

TEST_F(IChooseCaptainTest, ConfirmsWhileAGridEntersAreIgnoredAndLockedCellsRefused)
{
    IChooseCaptain c;
    Create(c);
    // The grid has not been played out, so the confirm is dropped and the phase stays as it was.
    Press(c, 0, kA, false);
    EXPECT_EQ(kCaptainPhase, PhaseOf(c, 0)) << "\"IN\" still playing";
    Press(c, 0, kDown);
    Press(c, 0, kRight);
    // A refusal is heard once, while a confirm during the entry is just ignored. The phase stays
    // the same in both cases.
    EXPECT_EQ(1, Heard("sfx_deny", [&] { Press(c, 0, kA); })) << "the locked super team";
    EXPECT_EQ(kCaptainPhase, PhaseOf(c, 0));
}

TEST_F(IChooseCaptainTest, BLeavesWithNobodyJoinedOrOnTheFirstCaptainGrid)
{
    IChooseCaptain c;
    Create(c);
    // Undoes the join made in Create(), so that the chooser has no pads at all.
    c.ResetPushPlayerData();
    int result = 0;
    // Pad 2 has not joined, yet its B is accepted, since there is nobody else who could leave.
    EXPECT_EQ(1, Heard("sfx_back", [&] { result = Press(c, 2, kB); }));
    EXPECT_EQ(1, result) << "nobody joined";
    c.PushPlayer(FE_PAD1_ID, 0);
    EXPECT_EQ(1, Press(c, 0, kB)) << "the home captain grid";
}

TEST_F(IChooseCaptainTest, UnpluggingOneOfTwoPadsLeavesSingleInputAndIdlesTheAwaySide)
{
    mPads[1].mbConnected = true;
    IChooseCaptain c;
    Create(c);
    Press(c, 1, kA, false);
    ASSERT_FALSE(c.mIsSinglePlayerInput);
    mPads[1].mbConnected = false;
    // An update without any input is enough to notice the missing pad.
    c.Update(kDt);
    EXPECT_EQ(1, c.mNumTotalPushedPlayers);
    EXPECT_TRUE(c.mIsSinglePlayerInput);
    EXPECT_EQ((std::vector<Phase>{kCaptainPhase, kIdle}), Phases(c));
    // FE_ALL_PADS marks a free slot in the list of joined pads; it does not stand for a pad here.
    EXPECT_EQ(FE_ALL_PADS, c.mAllPushedPlayers[1]);
}

TEST_F(IChooseCaptainTest, AFifthPadOrAPadJoinedTwiceIsRefused)
{
    IChooseCaptain c;
    Create(c);
    zkCapturePrints prints;
    // A side of -1 lets the chooser pick one. The pad is in already, so the call adds nothing and
    // prints an error.
    c.PushPlayer(FE_PAD1_ID, -1);
    EXPECT_EQ(1, c.mNumTotalPushedPlayers);
    for (int pad = 1; pad < 4; ++pad)
        c.PushPlayer(static_cast<eFEINPUT_PAD>(pad), -1);
    // The pads join while 1, 2 and 3 others are in, and the odd or even count gives the sides 1, 0
    // and 1. The first 0 is the side passed in Create().
    EXPECT_EQ((std::vector<int>{0, 1, 0, 1}),
              (std::vector<int>(c.mAllPushedPlayerSides, c.mAllPushedPlayerSides + 4)))
        << "alternating by the joined count";
    c.PushPlayer(FE_ALL_PADS, -1);
    EXPECT_EQ(4, c.mNumTotalPushedPlayers);
    // One error is for the pad that joined twice, the other for the fifth join.
    EXPECT_EQ(2, zkCapturePrints::Count(prints.Take(), "Error: "));
}

// The portraits of a side go in together or not at all. First the reads are unfinished, then they
// are done but one of the three has nowhere to go.
TEST_F(IChooseCaptainTest, PortraitsGoInOnlyWhenAllThreeOfASideCan)
{
    IChooseCaptain c;
    Create(c);
    // The first A takes the captain and the second the sidekick, which brings home to ready.
    Press(c, 0, kA);
    Press(c, 0, kA);
    ASSERT_EQ(kReadyPhase, PhaseOf(c, 0));
    c.UpdateAsyncImages();
    EXPECT_FALSE(c.mDidSwapCaptains[0]) << "reads in flight";
    // Lets the file system work through the outstanding reads, so that from here on the missing
    // image instance is what holds the swap back.
    for (int i = 0; i < 4; ++i)
        zkServiceFileSystem();
    c.mAsyncImage[0][IChooseCaptain::kFlash]->mImageInstance = nullptr; // one loader cannot show its picture
    c.UpdateAsyncImages();
    EXPECT_FALSE(c.mDidSwapCaptains[0]);
    // The component stays hidden, so no half-filled set of portraits is shown.
    EXPECT_FALSE(c.mCaptainComponents[0]->m_bVisible);
}

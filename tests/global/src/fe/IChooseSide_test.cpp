// The choose-side component on the default disc's choose-sides layout with scripted pads: the binding (pad
// colours, columns), plugging and unplugging, moves with their sounds and refusals, the closed side, the ready
// state, the results of A and B, the icon tween, the pause context, and the queries as truth tables.
#include "global/src/fe/IChooseSide.h"

#include "tests/global/src/fe/ChooserFixtures.h"

namespace {

using namespace chooser;

// Each test binds a fresh IChooseSide to the presentation of a compiled layout, feeds it pad
// presses and reads its fields back directly. A press goes from the scripted pads through Update
// into mPlayingSides and mPlayerReady, and from there into the visibility and position of the
// entries in mInstanceTable. A side is -1 for neutral, 0 for home and 1 for away, while the
// columns run home, neutral, away from left to right. The table is indexed by a group's first
// entry plus the pad number. mDecoded owns the package, so it has to outlive the component bound
// to it.
class IChooseSideTest : public ChooserTest {
protected:
    void SetUp() override
    {
        ChooserTest::SetUp();
        mDecoded = DecodeFile(CompileLayout(DiscLayout("choose_sides_v3")));
        // A fatal failure in SetUp makes the test framework skip the test body, so Bind can
        // dereference mPackage without a check of its own.
        ASSERT_NE(nullptr, mDecoded.mPackage) << mDecoded.mWhy;
    }
    void Bind(IChooseSide& side) { side.Bind(mDecoded.mPackage->GetPresentation()); }
    // One frame with the presses, then one without.
    s32 Frame(IChooseSide& side, std::initializer_list<std::pair<int, u32>> pressed, eFEINPUT_PAD* pad = nullptr,
              int disabled = -1)
    {
        Input(pressed);
        // Only this update's result is returned, and only this one is given the caller's pad to
        // fill in.
        const s32 result = side.Update(kDt, pad, disabled);
        Release();
        // The idle frame drops its result and passes a null pad, so it cannot overwrite what the
        // press reported. It keeps the same closed side, since a different one would change the
        // conditions halfway through a case.
        side.Update(kDt, nullptr, disabled);
        return result;
    }
    // The four pad icons are the first entries of the table, so the pad number is the index with
    // no group base added.
    static f32 X(const IChooseSide& side, int pad) { return side.mInstanceTable[pad]->GetPosition()->x; }
    static bool Shown(const IChooseSide& side, int entry) { return side.mInstanceTable[entry]->m_bVisible; }

    Decoded mDecoded;
};

} // namespace

TEST_F(IChooseSideTest, BindsTheIconsInThePadColoursAndTheColumns)
{
    IChooseSide side;
    Bind(side);
    for (int e = 0; e < IChooseSide::kNumInstances; ++e)
        EXPECT_NE(nullptr, side.mInstanceTable[e]) << e;
    for (int p = 0; p < 4; ++p) {
        // PAD_COLOURS holds no alpha that is used here; the label is expected to be fully opaque,
        // hence the literal 255.
        const zkColour* c = side.mInstanceTable[IChooseSide::kLabel + p]->GetColour();
        EXPECT_EQ((std::vector<int>{PAD_COLOURS[p][0], PAD_COLOURS[p][1], PAD_COLOURS[p][2], 255}),
                  (std::vector<int>{c->c[0], c->c[1], c->c[2], c->c[3]}))
            << p;
    }
    EXPECT_FLOAT_EQ(-160.0f, side.mControllerDestPos[IChooseSide::CPOS_HOME]);
    EXPECT_FLOAT_EQ(160.0f, side.mControllerDestPos[IChooseSide::CPOS_AWAY]);
    EXPECT_FLOAT_EQ(0.0f, side.mControllerDestPos[IChooseSide::CPOS_NEUTRAL]);
}

TEST_F(IChooseSideTest, PluggedPadsShowNeutralAndUnpluggedOnesHide)
{
    // A side is stored for pad 2 before the bind, so that the neutral value expected below cannot
    // come from empty settings.
    Info()->SetPlayingSide(1, 1);
    IChooseSide side;
    Bind(side);
    EXPECT_TRUE(Shown(side, 0));
    EXPECT_FALSE(Shown(side, 1)) << "pad 2 not connected";
    EXPECT_EQ(-1, side.mPlayingSides[1]) << "not connected: neutral, whatever was stored";
    EXPECT_TRUE(Shown(side, IChooseSide::kArrows + 0)) << "neutral: arrows";
    EXPECT_FALSE(Shown(side, IChooseSide::kLabel + 0));

    mPads[1].mbConnected = true;
    Frame(side, {});
    EXPECT_TRUE(Shown(side, 1)) << "plugged in while open: shown, neutral";
    EXPECT_EQ(-1, side.mPlayingSides[1]);
    EXPECT_FLOAT_EQ(0.0f, X(side, 1));
    // Plugging in leaves the pad neutral; it is this call that reads the stored side 1 back and
    // moves the icon from 0 to 160.
    side.ResetAndPositionControllers();
    EXPECT_EQ(1, side.mPlayingSides[1]) << "after a reset: the stored side";
    EXPECT_FLOAT_EQ(160.0f, X(side, 1));
    EXPECT_TRUE(Shown(side, IChooseSide::kLabel + 1));
    EXPECT_FALSE(Shown(side, IChooseSide::kArrows + 1));

    // Pad 2 stands on a side by now, so A makes it ready. That gives the unplugging below a ready
    // flag and a ready icon to clear.
    Frame(side, {{1, kA}});
    ASSERT_TRUE(side.mPlayerReady[1]);
    mPads[1].mbConnected = false;
    Frame(side, {});
    EXPECT_FALSE(Shown(side, 1));
    EXPECT_EQ(-1, side.mPlayingSides[1]);
    EXPECT_FALSE(side.mPlayerReady[1]);
    EXPECT_FALSE(Shown(side, IChooseSide::kReady + 1));
}

TEST_F(IChooseSideTest, MovesBetweenTheColumnsWithTheirSounds)
{
    IChooseSide side;
    Bind(side);
    const struct {
        const char* mpWhat;
        int mFrom;
        u32 mDirection;
        // -1 means that no side is closed; 0 closes home and 1 closes away.
        int mDisabled;
        int mTo;
        const char* mpSound;
    } cases[] = {
        {"neutral left: home", -1, kLeft, -1, 0, "sfx_option_scroll_left"},
        {"away left: neutral", 1, kLeft, -1, -1, "sfx_option_scroll_left"},
        {"home left: refused", 0, kLeft, -1, 0, "sfx_deny"},
        {"neutral right: away", -1, kRight, -1, 1, "sfx_option_scroll_right"},
        {"away right: refused", 1, kRight, -1, 1, "sfx_deny"},
        {"away closed: neutral cannot go right", -1, kRight, 1, -1, "sfx_deny"},
        {"away closed: home can go neutral", 0, kRight, 1, -1, "sfx_option_scroll_right"},
        {"home closed: neutral cannot go left", -1, kLeft, 0, -1, "sfx_deny"},
    };
    for (const auto& c : cases) {
        // Writing the side directly makes the cases independent of each other's outcome. For
        // example, right from home (0) with away closed must give -1, because neutral lies between
        // the two sides.
        side.mPlayingSides[0] = c.mFrom;
        // Both updates of Frame run inside Heard, so a sound repeated on the idle frame would
        // raise the count above 1.
        EXPECT_EQ(1, Heard(c.mpSound, [&] { Frame(side, {{0, c.mDirection}}, nullptr, c.mDisabled); })) << c.mpWhat;
        EXPECT_EQ(c.mTo, side.mPlayingSides[0]) << c.mpWhat;
    }
}

TEST_F(IChooseSideTest, AReadyPadIgnoresTheDPadUntilB)
{
    IChooseSide side;
    Bind(side);
    // The pad has to leave neutral first, because A on a neutral pad takes another path and sets
    // no ready state.
    Frame(side, {{0, kLeft}});
    // Starting from FE_ALL_PADS shows that Update itself wrote the pad that pressed.
    eFEINPUT_PAD pad = FE_ALL_PADS;
    EXPECT_EQ(IChooseSide::RESULT_PROCEED, Frame(side, {{0, kA}}, &pad)) << "every connected pad ready";
    EXPECT_EQ(FE_PAD1_ID, pad);
    EXPECT_TRUE(side.mPlayerReady[0]);
    EXPECT_TRUE(Shown(side, IChooseSide::kReady + 0));
    EXPECT_TRUE(Shown(side, IChooseSide::kContinue));
    Frame(side, {{0, kRight}});
    EXPECT_EQ(0, side.mPlayingSides[0]) << "ready: no move";
    EXPECT_EQ(IChooseSide::RESULT_PROCEED, Frame(side, {{0, kA}})) << "A again on a ready pad";
    // The first B only cancels the ready state and stays on the screen; a second B, with nothing
    // left to cancel, goes back.
    EXPECT_EQ(1, Heard("sfx_back", [&] { EXPECT_EQ(IChooseSide::RESULT_NONE, Frame(side, {{0, kB}})); }));
    EXPECT_FALSE(side.mPlayerReady[0]);
    EXPECT_FALSE(Shown(side, IChooseSide::kContinue));
    // One step right from home (0) ends at neutral (-1), not at away.
    Frame(side, {{0, kRight}});
    EXPECT_EQ(-1, side.mPlayingSides[0]);
    pad = FE_ALL_PADS;
    EXPECT_EQ(IChooseSide::RESULT_BACK, Frame(side, {{0, kB}}, &pad)) << "B on a pad that is not ready";
    EXPECT_EQ(FE_PAD1_ID, pad);
}

TEST_F(IChooseSideTest, AOnANeutralPadProceedsOnlyWhenEveryPadIsNeutral)
{
    mPads[1].mbConnected = true;
    IChooseSide side;
    Bind(side);
    eFEINPUT_PAD pad = FE_ALL_PADS;
    EXPECT_EQ(IChooseSide::RESULT_PROCEED, Frame(side, {{0, kA}}, &pad));
    EXPECT_EQ(FE_PAD1_ID, pad);
    // From neutral, left puts pad 2 on home, so the pads are no longer all centred and A on pad 1
    // stops proceeding.
    Frame(side, {{1, kLeft}});
    EXPECT_EQ(IChooseSide::RESULT_NONE, Frame(side, {{0, kA}})) << "pad 2 stands on a side";
    // The ready flag is set although the result is RESULT_NONE: pad 1 is plugged in and not ready,
    // and that holds the screen back even though it is neutral.
    EXPECT_EQ(IChooseSide::RESULT_NONE, Frame(side, {{1, kA}})) << "pad 2 ready, pad 1 not";
    EXPECT_TRUE(side.mPlayerReady[1]);
}

TEST_F(IChooseSideTest, TheIconTweensToItsColumnIn75Milliseconds)
{
    IChooseSide side;
    Bind(side);
    side.mPlayingSides[0] = 1;
    side.PositionController(0, true, true);
    EXPECT_FLOAT_EQ(0.0f, X(side, 0));
    // The tween manager is stepped by hand to control the time exactly. Half of 0.075 s on a
    // linear path from 0 to 160 gives 80.
    side.mTweenManager.Update(0.0375f);
    EXPECT_NEAR(80.0f, X(side, 0), 0.01f);
    side.mTweenManager.Update(0.0375f);
    EXPECT_FLOAT_EQ(160.0f, X(side, 0));
    EXPECT_TRUE(Shown(side, IChooseSide::kLabel + 0));
    EXPECT_FALSE(Shown(side, IChooseSide::kArrows + 0));
}

TEST_F(IChooseSideTest, ThePauseContextLeavesWithBAndSavesTheSides)
{
    IChooseSide side;
    side.mContext = IChooseSide::CONTEXT_PAUSE;
    Bind(side);
    Frame(side, {{0, kRight}});
    EXPECT_EQ(IChooseSide::RESULT_NONE, Frame(side, {{0, kA}}));
    EXPECT_FALSE(side.mPlayerReady[0]) << "no ready state in the pause menu";
    // With no ready state to cancel, the first B leaves at once, and the side chosen by the
    // earlier move must then be in the game info.
    EXPECT_EQ(IChooseSide::RESULT_BACK, Frame(side, {{0, kB}}));
    EXPECT_EQ(1, Info()->GetPlayingSide(0));
}

TEST_F(IChooseSideTest, QueriesAsTruthTables)
{
    for (int p = 0; p < 4; ++p)
        mPads[p].mbConnected = p < 2;
    IChooseSide side;
    Bind(side);
    // Pads 1 and 2 connected; 3 and 4 not.
    const struct {
        std::vector<int> mSides;
        std::vector<bool> mReady;
        // The two ready queries differ over neutral pads. With sides {0, -1} and only pad 1 ready,
        // mAllReady is true because pad 2 has taken no side, but mPluggedReady is false because
        // pad 2 is connected.
        bool mAllReady, mPluggedReady, mCentred;
    } cases[] = {
        {{-1, -1, -1, -1}, {false, false, false, false}, false, false, true},
        {{0, -1, -1, -1}, {false, false, false, false}, false, false, false},
        {{0, -1, -1, -1}, {true, false, false, false}, true, false, false},
        {{0, 1, -1, -1}, {true, false, false, false}, false, false, false},
        {{0, 1, -1, -1}, {true, true, false, false}, true, true, false},
        {{0, -1, -1, -1}, {true, true, false, false}, true, true, false},
    };
    for (const auto& c : cases) {
        for (int p = 0; p < 4; ++p) {
            // No Update runs between these writes and the queries, so the component cannot alter
            // the state under test.
            side.mPlayingSides[p] = c.mSides[p];
            side.mPlayerReady[p] = c.mReady[p];
        }
        EXPECT_EQ(c.mAllReady, side.AllPlayersReady()) << ::testing::PrintToString(c.mSides);
        EXPECT_EQ(c.mPluggedReady, side.AllPluggedInAreReady()) << ::testing::PrintToString(c.mReady);
        EXPECT_EQ(c.mCentred, side.AllControllersAreCentred()) << ::testing::PrintToString(c.mSides);
    }
    for (auto& pad : {0, 1, 2, 3})
        mPads[pad].mbConnected = false;
    // An empty set of pads counts as ready here, unlike AllPlayersReady, which the first row
    // expects to be false when nobody stands on a side.
    EXPECT_TRUE(side.AllPluggedInAreReady()) << "nobody connected";
}

// The score display over scripted frames: the count-up and its pops, the clock's texts, colour, ticks and
// whistle, overtime, the power-up flare, icon and badges, lesson mode, and the team's slot swap.
#include "global/src/fe/overlay/HUDOverlay.h"

#include "OverlayFixtures.h"
#include "engine/global/src/fe/FEFinder.h"
#include "global/src/ai/MatchOverlays.h"
#include "global/src/audio/SoundIDs.h"

namespace {

// Drives the display frame by frame. The elements exist once per slide, in arrays indexed by
// slide, then side, then power-up slot, and the tests mostly check both slides because the same
// content has to show on either.
class HUDOverlayTest : public OverlayTest {
protected:
    void SetUp() override
    {
        OverlayTest::SetUp();
        Layout("hud");
        HUDOverlay::InstallMatchOverlays(); // the team's swap reaches the HUD
    }
    void TearDown() override
    {
        // The hook into the display is removed before the base class takes the rest of the set-up
        // down.
        ResetMatchOverlays();
        OverlayTest::TearDown();
    }
    HUDOverlay* Push()
    {
        zkCapturePrints prints;
        HUDOverlay* hud = PushOverlay<HUDOverlay>(OVERLAY_HUD);
        // The captain icons' bundle belongs to the friendly set-up's data, not to this disc.
        std::string text = prints.Take();
        // Removes the messages about missing pictures one by one, each up to and including its
        // newline: a message at 5 with its newline at 20 loses 20 + 1 - 5 = 16 characters. Without
        // a newline, npos + 1 wraps to 0 and the count becomes huge, so erase removes the rest and
        // the loop still ends.
        for (size_t at; (at = text.find("Error: picture")) != std::string::npos;)
            text.erase(at, text.find('\n', at) + 1 - at);
        EXPECT_TRUE(NoErrors(text)) << text;
        return hud;
    }
    // Finds the score pop on the "IN" slide. Its playback time is what shows a pop, since starting
    // it again rewinds it.
    static TLComponentInstance* InPop(HUDOverlay* hud, const char* name)
    {
        return FEFinder<TLComponentInstance>::Find(hud->m_pFEPresentation, "IN", "Layer", name);
    }
    // Reads the display's own buffer and not a text element, so it also works when the layout has
    // no clock elements.
    static std::string Clock(const HUDOverlay* hud) { return Narrow(hud->mClockBuffer); }
    static std::string ScoreText(const HUDOverlay* hud, int slide, int side)
    {
        return Narrow(Shown(hud->m_pTextInstanceScore[slide][side]));
    }
};

} // namespace

// Checks the state straight after the push, before any update: elements bound on both slides,
// flares and sudden death hidden, and both scores at "0".
TEST_F(HUDOverlayTest, BindsEveryElementAndStartsSlidOutAtNil)
{
    HUDOverlay* hud = Push();
    ASSERT_NE(nullptr, hud);
    EXPECT_STREQ("OUT", Active(hud->m_pFEPresentation));
    for (int slide = 0; slide < 2; ++slide) {
        EXPECT_NE(nullptr, hud->m_pTextInstanceClock[slide]);
        EXPECT_NE(nullptr, hud->mSuddenDeath[slide]);
        EXPECT_FALSE(hud->mSuddenDeath[slide]->m_bVisible);
        for (int side = 0; side < 2; ++side) {
            EXPECT_EQ("0", ScoreText(hud, slide, side));
            for (int slot = 0; slot < 2; ++slot) {
                EXPECT_NE(nullptr, hud->m_pImagePowerUps[slide][side][slot]);
                ASSERT_NE(nullptr, hud->m_pImageFlares[slide][side][slot]);
                EXPECT_FALSE(hud->m_pImageFlares[slide][side][slot]->m_bVisible);
                EXPECT_NE(nullptr, hud->m_pPowerupTextComponents[slide][side][slot]);
            }
        }
    }
    // The textures are members of their own, separate from the image elements, so each one is
    // checked for having been found.
    for (FETextureResource* t : {hud->m_pAegis, hud->m_pPuckGreen, hud->m_pPuckRed, hud->m_pSlick, hud->m_pTonic,
                                 hud->m_pPuckBlue, hud->m_pFusebug, hud->m_pPuckSpike, hud->m_pSnapjaw})
        EXPECT_NE(nullptr, t);
    auto* name = FEFinder<TLTextInstance>::Find(hud->m_pFEPresentation, "OUT", "Layer", "LEFT NAME");
    EXPECT_EQ(u"Zibbo", Shown(name));
}

TEST_F(HUDOverlayTest, AGoalWorthTwoCountsUpInTwoPoppedSteps)
{
    HUDOverlay* hud = Push();
    ASSERT_NE(nullptr, hud);
    TLComponentInstance* pop = InPop(hud, "left_score");
    ASSERT_NE(nullptr, pop);
    // A new score takes three calls: UpdateScore after the score changed, DisplayNewScore to ask
    // for the count-up, and SetSlideIn to start the slide the count-up waits for.
    Score(2, 0);
    hud->UpdateScore();
    hud->DisplayNewScore();
    hud->SetSlideIn();
    std::vector<int> pops, ones, twos;
    float last = pop->m_fCurrentTime;
    // 256 frames are 4 s, well past the last expected change at frame 129, so a surplus pop or
    // step would be recorded too.
    for (int frame = 1; frame <= 4 * 64; ++frame) {
        const std::string before = ScoreText(hud, 0, 0);
        hud->Update(kDt);
        // Playback time normally grows, so a drop from one frame to the next means the pop was
        // started again in this update.
        if (pop->m_fCurrentTime < last)
            pops.push_back(frame);
        last = pop->m_fCurrentTime;
        ASSERT_EQ(ScoreText(hud, 0, 0), ScoreText(hud, 1, 0)) << "frame " << frame;
        const std::string now = ScoreText(hud, 0, 0);
        // Any change to a text other than "1" is filed under twos, so a wrong or additional step
        // makes that list differ.
        if (now != before)
            (now == "1" ? ones : twos).push_back(frame);
    }
    // Frame 64 is the first at which the slide has played 1 s; each step shows 0.5 s (32 frames) after its pop,
    // and the second pop waits for the first to end.
    ASSERT_EQ((std::vector<int>{64, 97}), pops);
    // The two steps follow from the pops: 64 + 32 = 96 and 97 + 32 = 129.
    EXPECT_EQ((std::vector<int>{96}), ones);
    EXPECT_EQ((std::vector<int>{129}), twos);
    EXPECT_EQ("0", ScoreText(hud, 0, 1));
}

TEST_F(HUDOverlayTest, TheLeftSideCountsFirstAndTheRightStepsWithoutAPop)
{
    HUDOverlay* hud = Push();
    ASSERT_NE(nullptr, hud);
    TLComponentInstance* rightPop = InPop(hud, "right_score");
    ASSERT_NE(nullptr, rightPop);
    Score(1, 1);
    hud->UpdateScore();
    hud->DisplayNewScore();
    hud->SetSlideIn();
    // 0 stands for "not seen yet". Frames are counted from 1, so it cannot be mistaken for a real
    // frame.
    int left = 0, right = 0;
    bool rightPopped = false;
    float last = rightPop->m_fCurrentTime;
    for (int frame = 1; frame <= 4 * 64; ++frame) {
        hud->Update(kDt);
        // Collected over the whole run, because a restart shows as a drop in a single frame only.
        rightPopped = rightPopped || rightPop->m_fCurrentTime < last;
        last = rightPop->m_fCurrentTime;
        if (left == 0 && ScoreText(hud, 1, 0) == "1")
            left = frame;
        if (right == 0 && ScoreText(hud, 1, 1) == "1")
            right = frame;
    }
    EXPECT_EQ(96, left);
    // The right side waits for the left: its step comes 32 frames, or 0.5 s, after the left one,
    // at frame 128.
    EXPECT_EQ(left + 32, right);
    EXPECT_FALSE(rightPopped);
}

TEST_F(HUDOverlayTest, ClockTextsAndWarningColour)
{
    HUDOverlay* hud = Push();
    ASSERT_NE(nullptr, hud);
    // Copied before the first update, since later frames turn the clock red and the test needs the
    // layout's colour to compare with.
    const zkColour original = hud->mOriginalClockColour;
    const zkColour red = {{0xCC, 0x33, 0x33, 0xFF}};
    // Looks at the clock of slide 1, while the text is compared on slide 0, so that both clock
    // elements are covered.
    auto colourIs = [hud](zkColour want) {
        const zkColour* c = hud->m_pTextInstanceClock[1]->GetColour();
        return c->c[0] == want.c[0] && c->c[1] == want.c[1] && c->c[2] == want.c[2] && c->c[3] == want.c[3];
    };
    // The frames run on one display and their order matters, because the red stays from frame to
    // frame. Values are cut and not rounded: 75.4 s reads 1:15 and 9.46 s reads 9.4.
    const struct {
        float mfElapsed;
        const char* mpText;
        bool mbRed;
    } frames[] = {
        {44.6f, "1:15", false},  // 75.4 s left: "clock" with 1 and "15"
        {89.9f, "0:30", false},  // 30.1 s: not yet red
        {90.0f, "0:30", true},   // 30.0 s: red, still minutes and seconds (not below 30)
        {110.54f, "9.4", true},  // 9.46 s: clock2 with 9 and 4
        {10.0f, "1:50", true},   // the colour stays until the full length
        {0.0f, "2:00", false},   // a new match's clock: the layout colour again
        {120.0f, "0.0", true},   // 0.0 s: 0 and 0
    };
    for (const auto& f : frames) {
        SetClock(f.mfElapsed, 120.0f);
        hud->Update(kDt);
        EXPECT_EQ(f.mpText, Clock(hud)) << f.mfElapsed;
        EXPECT_EQ(f.mbRed, colourIs(red)) << f.mfElapsed;
        // Checks against the layout's colour as well: a clock that is not red must have exactly
        // that colour back, not just some other one.
        EXPECT_EQ(f.mbRed, !colourIs(original)) << f.mfElapsed;
        EXPECT_EQ(hud->mClockBuffer, Shown(hud->m_pTextInstanceClock[0])) << f.mfElapsed;
    }
    EXPECT_EQ(Loc("clock2"), u"{0}.{1}") << "the tenths format is the table's clock2";
}

TEST_F(HUDOverlayTest, CountDownTicksAndTheFinalWhistle)
{
    HUDOverlay* hud = Push();
    ASSERT_NE(nullptr, hud);
    // The recorded sounds are floats, so the IDs are converted once here for the comparisons.
    const float tick = static_cast<float>(WORLDSFX_HUD_CLOCK_COUNT);
    const float start = static_cast<float>(WORLDSFX_HUD_WHISTLE_PLAY_START);
    const float stop = static_cast<float>(WORLDSFX_HUD_WHISTLE_PLAY_STOP);
    // The same last six seconds are played with 2-1 and with 1-1. The ticks must be equal, and the
    // whistle must be missing when the score is level.
    for (const bool tied : {false, true}) {
        Score(tied ? 1 : 2, 1);
        std::vector<std::string> ticks;
        std::vector<float> whistle;
        zkCallTrace::Clear();
        // Frame 384 is exactly 6 s after 114 s, as multiples of 1/64 have no rounding error in a
        // float. The last frame therefore reaches the full 120 s.
        for (int frame = 0; frame <= 6 * 64; ++frame) {
            SetClock(114.0f + static_cast<float>(frame) * kDt, 120.0f);
            // The trace keeps growing during the pass, so only the sounds added by this update are
            // looked at.
            const size_t before = WorldSounds().size();
            hud->Update(kDt);
            const std::vector<float> played = WorldSounds();
            for (size_t i = before; i < played.size(); ++i) {
                if (played[i] == tick) {
                    ticks.push_back(Clock(hud));
                } else {
                    whistle.push_back(played[i]);
                    EXPECT_EQ("0.0", Clock(hud));
                }
            }
        }
        // A tick sounds on the first frame below a whole second: at exactly 5 s there is none, one
        // frame later 4.984 s are left and the clock reads "4.9". Falling below 6 s makes no
        // sound.
        EXPECT_EQ((std::vector<std::string>{"4.9", "3.9", "2.9", "1.9", "0.9"}), ticks) << tied;
        EXPECT_EQ(tied ? std::vector<float>{} : (std::vector<float>{start, start, stop}), whistle) << tied;
        // Sets the clock back to a full match and lets the display see it, so that the second pass
        // starts like a new match and ticks again.
        SetClock(0.0f, 120.0f);
        hud->Update(kDt);
    }
}

TEST_F(HUDOverlayTest, OvertimeCountsUpWithSuddenDeathAndNoSounds)
{
    HUDOverlay* hud = Push();
    ASSERT_NE(nullptr, hud);
    StatsTracker::Instance()->mIsOvertime = true;
    Score(1, 1);
    // In overtime the clock shows the time beyond the match length. The last frame is 319/64 =
    // 4.98 s past it, which is cut to "0:04".
    for (int frame = 0; frame < 5 * 64; ++frame) {
        SetClock(120.0f + static_cast<float>(frame) * kDt, 120.0f);
        hud->Update(kDt);
    }
    EXPECT_TRUE(WorldSounds().empty());
    EXPECT_EQ("0:04", Clock(hud));
    EXPECT_TRUE(hud->mSuddenDeath[0]->m_bVisible && hud->mSuddenDeath[1]->m_bVisible);
    EXPECT_TRUE(hud->mClockColourChanged);
    SetClock(120.0f + 65.5f, 120.0f);
    hud->Update(kDt);
    EXPECT_EQ("1:05", Clock(hud));
    // 70000 s would be 1166:40, so the text is held at its upper limit of 999:59.
    SetClock(120.0f + 70000.0f, 120.0f);
    hud->Update(kDt);
    EXPECT_EQ("999:59", Clock(hud));
    // With overtime over and the clock back inside the match, one update has to hide the sudden
    // death elements again.
    StatsTracker::Instance()->mIsOvertime = false;
    SetClock(100.0f, 120.0f);
    hud->Update(kDt);
    EXPECT_FALSE(hud->mSuddenDeath[0]->m_bVisible);
}

TEST_F(HUDOverlayTest, ANewPowerUpFlaresThenShowsItsIcon)
{
    HUDOverlay* hud = Push();
    ASSERT_NE(nullptr, hud);
    cTeam* home = g_pTeams[0];
    // The flare must run the same way whether the display is slid in or out. Only the event at its
    // end depends on the slide.
    for (const bool slidIn : {true, false}) {
        if (slidIn)
            hud->SetSlideIn();
        else
            hud->SetSlideOut();
        // Empties the slots and lets the display see it, so that the second pass does not start
        // with the icon left by the first.
        home->ClearAllPowerUps();
        hud->Update(kDt);
        home->m_ePowerupList[1] = {POWERUP_AEGIS, 1, true};
        // Clears the recorded events before the flare starts, so the count at the end belongs to
        // this pass alone.
        s_events.clear();
        hud->Update(kDt);
        // The first update starts the countdown at 30 without using up a step. Thirty more bring
        // it to 0 with the flare still running, and the one after that ends it: the counter
        // becomes -1, the icon replaces the flare and the power-up is no longer new.
        EXPECT_EQ(30, hud->mNumFlareCycles[0][1]);
        EXPECT_TRUE(hud->m_pImageFlares[0][0][1]->m_bVisible && hud->m_pImageFlares[1][0][1]->m_bVisible);
        for (int i = 0; i < 30; ++i)
            hud->Update(kDt);
        EXPECT_EQ(0, hud->mNumFlareCycles[0][1]);
        EXPECT_TRUE(home->m_ePowerupList[1].bIsNew);
        EXPECT_FALSE(hud->m_pImagePowerUps[0][0][1]->m_bVisible);
        hud->Update(kDt);
        // Posted events are delivered on dispatch, so this has to come before s_events is counted.
        g_pEventManager->DispatchEvents();
        EXPECT_EQ(-1, hud->mNumFlareCycles[0][1]);
        EXPECT_FALSE(home->m_ePowerupList[1].bIsNew);
        EXPECT_TRUE(hud->m_pImagePowerUps[0][0][1]->m_bVisible && hud->m_pImagePowerUps[1][0][1]->m_bVisible);
        EXPECT_FALSE(hud->m_pImageFlares[0][0][1]->m_bVisible);
        const auto* lib = static_cast<const FEImage*>(hud->m_pImagePowerUps[1][0][1]->GetLibRefObject());
        EXPECT_EQ(hud->m_pAegis, lib->m_pFeTextureResource);
        const int posted = static_cast<int>(std::count(s_events.begin(), s_events.end(), GE_POWERUP_DISPLAY_SHOWN));
        EXPECT_EQ(slidIn ? 1 : 0, posted) << "event 89 only while slid in";
    }
}

TEST_F(HUDOverlayTest, CountBadges)
{
    HUDOverlay* hud = Push();
    ASSERT_NE(nullptr, hud);
    cTeam* away = g_pTeams[1];
    // The cases share one display, so the order matters. Counts 1, 3 and 5 switch the badge, while
    // 2 and 4 leave the last one standing: 4 shows X5 after 5 but "1" after 1.
    const struct {
        int mCount;
        const char* mpBadge;
    } cases[] = {{3, "X3"}, {2, "X3"}, {5, "X5"}, {4, "X5"}, {1, "1"}, {4, "1"}};
    for (const auto& c : cases) {
        // Not marked as new, so no flare comes in between.
        away->m_ePowerupList[0] = {POWERUP_GREEN_PUCK, c.mCount, false};
        hud->Update(kDt);
        EXPECT_STREQ(c.mpBadge, Active(hud->m_pPowerupTextComponents[0][1][0])) << c.mCount;
        EXPECT_STREQ(c.mpBadge, Active(hud->m_pPowerupTextComponents[1][1][0])) << c.mCount;
    }
}

TEST_F(HUDOverlayTest, LessonModeHidesTheClockAndNeverWritesIt)
{
    // The mode is set before the push, so that the display is already in lesson mode when it is
    // set up.
    GameInfoManager::Instance()->mIsInVantors101Mode = true;
    HUDOverlay* hud = Push();
    ASSERT_NE(nullptr, hud);
    SetClock(110.0f, 120.0f);
    for (int i = 0; i < 10; ++i)
        hud->Update(kDt);
    EXPECT_FALSE(hud->m_pTextInstanceClock[0]->m_bVisible || hud->m_pTextInstanceClock[1]->m_bVisible);
    // 10 s are left, which would normally give a text and a red clock. The empty buffer and the
    // mSeconds value with all bits set show that the clock is not worked out at all, rather than
    // just hidden.
    EXPECT_EQ(u"", std::u16string(hud->mClockBuffer));
    EXPECT_EQ(0xFFFFFFFFu, hud->mSeconds);
    EXPECT_TRUE(WorldSounds().empty());
}

TEST_F(HUDOverlayTest, TheTeamsSlotSwapMovesTheFlare)
{
    cTeam* home = g_pTeams[0];
    home->m_ePowerupList[0] = {POWERUP_TONIC, 1, false};
    home->m_ePowerupList[1] = {POWERUP_AEGIS, 1, false};
    home->TogglePowerup(true); // no score display yet: only the record
    EXPECT_EQ(1u, zkCallTrace::CountOf("HUDOverlay::SwapPowerUps"));

    HUDOverlay* hud = Push();
    ASSERT_NE(nullptr, hud);
    // This update takes in both power-ups while neither is new. Marking slot 1 as new afterwards
    // makes it the only slot with a flare before the swap.
    hud->Update(kDt);
    home->m_ePowerupList[1].bIsNew = true;
    hud->Update(kDt);
    ASSERT_EQ(-1, hud->mNumFlareCycles[0][0]);
    ASSERT_EQ(30, hud->mNumFlareCycles[0][1]);
    home->TogglePowerup(true);
    // The count includes the call made before the display existed, hence 2.
    EXPECT_EQ(2u, zkCallTrace::CountOf("HUDOverlay::SwapPowerUps"));
    // The remaining countdown moves with the power-up instead of starting over in the other slot.
    // Elements must follow at once, without another update: flare for icon in slot 0 and icon for
    // flare in slot 1, on both slides.
    EXPECT_EQ(30, hud->mNumFlareCycles[0][0]);
    EXPECT_EQ(-1, hud->mNumFlareCycles[0][1]);
    for (int slide = 0; slide < 2; ++slide) {
        EXPECT_TRUE(hud->m_pImageFlares[slide][0][0]->m_bVisible);
        EXPECT_FALSE(hud->m_pImagePowerUps[slide][0][0]->m_bVisible);
        EXPECT_FALSE(hud->m_pImageFlares[slide][0][1]->m_bVisible);
        EXPECT_TRUE(hud->m_pImagePowerUps[slide][0][1]->m_bVisible);
    }
}

// A package without the display's elements (the test package): each missing element is reported once, when the
// display binds it, and the display runs on without them.
TEST_F(HUDOverlayTest, MissingElementsAreReportedOnceAndSkipped)
{
    Package("art/fe/hud.fen");
    std::string bound;
    HUDOverlay* hud = nullptr;
    {
        // The capture lives in its own block so that it has ended before the second one below
        // begins. That keeps the messages from binding apart from those made while running.
        zkCapturePrints prints;
        hud = PushOverlay<HUDOverlay>(OVERLAY_HUD);
        bound = prints.Take();
    }
    ASSERT_NE(nullptr, hud);
    EXPECT_NE(std::string::npos, bound.find("Error: art/fe/hud.fen: IN\n"));
    EXPECT_NE(std::string::npos, bound.find("Error: art/fe/hud.fen: OUT\n"));
    EXPECT_EQ(nullptr, hud->m_pTextInstanceClock[0]);
    Score(1, 0);
    // A new power-up with a count of 3 leads the display through the flare, the icon and the
    // badge, all without elements here.
    g_pTeams[0]->m_ePowerupList[0] = {POWERUP_AEGIS, 3, true};
    hud->UpdateScore();
    hud->DisplayNewScore();
    hud->SetSlideIn();
    zkCapturePrints prints;
    hud->OnSwapPowerUps(0);
    // 192 frames are 3 s, enough to go past the slide's 1 s, the score step at frame 96 and the
    // end of the flare, so the code for each of them runs with its elements missing.
    for (int i = 0; i < 3 * 64; ++i)
        hud->Update(kDt);
    EXPECT_EQ(std::string::npos, prints.Take().find("Error: ")) << "nothing is reported again";
    EXPECT_EQ("2:00", Clock(hud)) << "the clock text is kept without its elements";
}

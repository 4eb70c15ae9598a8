// The pad-script player: presses and holds last until the pads have read them, plugs, waits and their give-up
// report, the end of a walk, and the pads' source put back.
#include "global/src/main/PadScriptPlayer.h"

#include "global/src/db/GameInfoManager.h"

#include "tests/engine/global/src/core/zkCapturePrints.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Parses the text with the real reader and hands the commands to a new player. A refused text
// fails the expectation but does not stop the test, so the player is then built from whatever the
// reader left in the script.
std::unique_ptr<PadScriptPlayer> Play(const std::string& text)
{
    std::vector<PadScriptCommand> script;
    EXPECT_TRUE(ReadPadScript(text.data(), text.size(), &script)) << text;
    return std::make_unique<PadScriptPlayer>(std::move(script), false);
}

// One frame's sampling of the ports.
void Sample()
{
    // The sampled values are thrown away; what counts is the read itself, which the player needs
    // to see before it lets a press go.
    PADStatus pads[PAD_MAX_CONTROLLERS];
    PADRead(pads);
}

s32 g_popup = -1;
s32 ShownPopup()
{
    return g_popup;
}

} // namespace

// Five steps cover the script: pressed, still pressed because nothing was read, released, idle,
// finished.
TEST(PadScriptPlayer, APressIsDownForOneReadFrameThenUpForOne)
{
    auto player = Play("plug 0\npress 0 A START\nidle 1\nend\n");
    const PADStatus& port = player->mPads.mStatus[0];
    // Plugging in takes no frame of its own: this one step both connects port 0 and puts the
    // buttons down.
    EXPECT_EQ(PadScriptPlayer::RUNNING, player->Step());
    EXPECT_EQ(PAD_ERR_NONE, port.err);
    EXPECT_EQ(PAD_BUTTON_A | PAD_BUTTON_START, port.button);
    // A frame that read nothing (a loading frame) keeps the buttons down.
    EXPECT_EQ(PadScriptPlayer::RUNNING, player->Step());
    EXPECT_EQ(PAD_BUTTON_A | PAD_BUTTON_START, port.button);
    Sample();
    player->Step();
    EXPECT_EQ(0, port.button);
    Sample();
    EXPECT_EQ(PadScriptPlayer::RUNNING, player->Step()); // the idle frame
    Sample();
    EXPECT_EQ(PadScriptPlayer::FINISHED, player->Step());
    // The end is lasting, so a caller may go on stepping a finished player.
    EXPECT_EQ(PadScriptPlayer::FINISHED, player->Step());
}

TEST(PadScriptPlayer, AHoldLastsItsFramesAndIsReleasedBeforeTheNext)
{
    // Steps 1 to 3 hold B, step 4 is released, steps 5 and 6 hold RIGHT, step 7 is released and
    // step 8 finishes, which ends the loop well before its bound of 12.
    auto player = Play("plug 1\nhold 1 B 3\nhold 1 RIGHT 2\n");
    const PADStatus& port = player->mPads.mStatus[1];
    int b = 0, right = 0, idle = 0;
    for (int frame = 0; frame < 12 && player->Step() == PadScriptPlayer::RUNNING; ++frame) {
        // Exact comparison, so a frame with B and RIGHT down together would count for neither and
        // spoil the totals.
        b += port.button == PAD_BUTTON_B;
        right += port.button == PAD_BUTTON_RIGHT;
        idle += port.button == 0;
        Sample();
    }
    EXPECT_EQ(3, b);
    EXPECT_EQ(2, right);
    EXPECT_EQ(2, idle); // one released frame after each
    // A script without "end" ends after its last command.
    EXPECT_EQ(PadScriptPlayer::FINISHED, player->Step());
}

TEST(PadScriptPlayer, UnplugDisconnectsThePortAndThePadsGoBackAfterThePlayer)
{
    // Setting a backend returns the one it replaces, so swapping null in and straight back out is
    // how the current one is learned.
    padBackend* before = PADSetBackend(nullptr);
    PADSetBackend(before);
    {
        // The inner scope destroys the player before the backend is checked again.
        auto player = Play("plug 3\nunplug 3\nidle 5\n");
        player->Step();
        EXPECT_EQ(PAD_ERR_NO_CONTROLLER, player->mPads.mStatus[3].err);
        EXPECT_EQ(0, player->mPads.mStatus[3].button);
        PADStatus pads[PAD_MAX_CONTROLLERS];
        EXPECT_EQ(0u, PADRead(pads) & PAD_CHAN3_BIT);
        // The count shows that PADRead went to the player's own pads.
        EXPECT_EQ(1, player->mPads.mReadCount);
    }
    EXPECT_EQ(before, PADSetBackend(before));
}

TEST(PadScriptPlayer, AWaitGoesOnWhenItHoldsAndGivesUpAtItsLimit)
{
    // The hook is static and outlives this test. Left in place, it would make a later pop-up wait
    // report pop-up 4 where "no pop-up" is expected.
    const auto saved = PadScriptPlayer::s_pShownPopup;
    PadScriptPlayer::s_pShownPopup = ShownPopup;
    g_popup = -1;
    // A limit of 2 allows two running steps and fails on the third. The second wait starts in the
    // very step that ends the first, so steps 2 and 3 use it up and step 4 gives up.
    auto player = Play("wait popup 4 2\nwait popup 5 2\n");
    zkCapturePrints prints;
    EXPECT_EQ(PadScriptPlayer::RUNNING, player->Step());
    g_popup = 4;
    EXPECT_EQ(PadScriptPlayer::RUNNING, player->Step()); // on to the second wait
    EXPECT_EQ(PadScriptPlayer::RUNNING, player->Step());
    EXPECT_EQ(PadScriptPlayer::FAILED, player->Step());
    EXPECT_EQ(PadScriptPlayer::FAILED, player->Step());
    // Comparing the whole output also proves that the repeated failing step printed nothing more.
    EXPECT_EQ("Error: pad script line 2: waited 2 frames for 5, top is pop-up 4\n", prints.Take());
    PadScriptPlayer::s_pShownPopup = saved;
}

TEST(PadScriptPlayer, AModeWaitsForTheGameInformationThenSetsTheLesson)
{
    // With the game information already there, the first ApplyModes could set the lesson at once
    // and the waiting would go untested.
    ASSERT_FALSE(GameInfoManager::Exists());
    auto player = Play("mode lesson\nidle 1\n");
    EXPECT_EQ(PadScriptPlayer::RUNNING, player->Step()); // start-up has not made the game information yet
    // Too early to take effect, but the mode must stay pending. The script stands at this command
    // until it is applied, or the idle frame would already be used up below.
    player->ApplyModes();
    GameInfoManager::CreateInstance();
    player->ApplyModes();
    EXPECT_TRUE(GameInfoManager::Instance()->mIsInVantors101Mode);
    EXPECT_EQ(PadScriptPlayer::RUNNING, player->Step()); // the idle frame
    EXPECT_EQ(PadScriptPlayer::FINISHED, player->Step());
    // Leaves no instance behind, as the assertion at the top needs when the test is repeated.
    GameInfoManager::DestroyInstance();
}

TEST(PadScriptPlayer, TheGiveUpNamesWhatIsThere)
{
    struct Case {
        const char* mpScript;
        const char* mpReport;
    } const cases[] = {
        {"wait state GS_KICKOFF 1\n", "Error: pad script line 1: waited 1 frames for GS_KICKOFF, top is no match\n"},
        {"wait scene IGSCENE_PAUSE 1\n",
         "Error: pad script line 1: waited 1 frames for IGSCENE_PAUSE, top is no scene\n"},
        {"\nwait popup 3 1\n", "Error: pad script line 2: waited 1 frames for 3, top is no pop-up\n"},
        {"wait shown OVERLAY_WINNER 1\n",
         "Error: pad script line 1: waited 1 frames for OVERLAY_WINNER, top is no scene\n"},
    };
    for (const Case& c : cases) {
        auto player = Play(c.mpScript);
        zkCapturePrints prints;
        player->Step();
        EXPECT_EQ(PadScriptPlayer::FAILED, player->Step()) << c.mpScript;
        EXPECT_EQ(c.mpReport, prints.Take());
    }
}

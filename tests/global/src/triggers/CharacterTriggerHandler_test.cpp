// The trigger handler's table: gates, class checks, branches, the ball-on-ground event and its drop when the
// pool is empty, unknown ids; and the trigger-time query.
#include "global/src/triggers/CharacterTriggerHandler.h"

#include "engine/global/src/sanim/SAnimController.h"
#include "engine/global/src/triggers/BinaryTriggerFile.h"
#include "global/src/ai/cAnimInventory.h"
#include "global/src/triggers/OrvaneAnimTagScriptInterpreter.h"
#include "tests/engine/global/src/sanim/SAnimTestData.h"
#include "tests/engine/global/src/triggers/TriggerTestData.h"
#include "tests/global/src/triggers/TriggerGameFixture.h"

using namespace trigger_game_test;

namespace {

// Sends hand-made trigger records to the character trigger callback and compares what comes out:
// calls in the trace and posted events. Fire builds the record on its own stack and passes the
// address as the callback's integer argument, so the record exists just for that call. The handler
// finds its subject through globals, so g_pCurrentlyUpdatingCharacter and g_pBall have to be set
// before firing. The last two tests fire nothing; they install triggers on a clip and ask for the
// times, once through a playing controller and once through an animation inventory.
void Fire(u32 id, f32 intensity = 100.0f)
{
    const AnimTriggerCallbackInfo info{id, intensity};
    AnimTriggerCallback_ZIBBO(reinterpret_cast<uintptr_t>(&info));
}

using CharacterTriggerHandlerTest = TriggerGameTest;

} // namespace

TEST_F(CharacterTriggerHandlerTest, TableEntriesActOnlyWhereAllowed)
{
    // These name set-ups that the loop below turns into globals: GOALKEEPER picks character 8 and
    // the others character 1, HUMAN_FIELDER gets a pad, BALL_CARRIER owns the ball, and
    // NO_BALL_FIELDER fires while g_pBall is null.
    enum Who { COMPUTER_FIELDER, BALL_CARRIER, HUMAN_FIELDER, GOALKEEPER, NO_BALL_FIELDER };
    struct Case {
        const char* what;
        Who who;
        u32 id;
        // The whole expected trace, in order; an empty list means that the trigger must record
        // nothing.
        std::vector<std::string> calls;
    };
    const int fielder = 1;
    const int keeper = 8;
    const Case cases[] = {
        {"footstep, computer fielder away from the ball", COMPUTER_FIELDER, 0xc9f4f4b0u, {}},
        {"footstep, ball carrier", BALL_CARRIER, 0x50df765du, {Call("cCharacterSFX::PlayRandomWalkFootstep", 100)}},
        {"footstep, human", HUMAN_FIELDER, 0xe36392c8u, {Call("cCharacterSFX::PlayRandomWalkFootstep", 100)}},
        {"footstep, no ball", NO_BALL_FIELDER, 0xc9f4f4b0u, {Call("cCharacterSFX::PlayRandomWalkFootstep", 100)}},
        {"turn, computer", COMPUTER_FIELDER, 0x6580e428u, {}},
        {"turn, carrier", BALL_CARRIER, 0x6580e428u, {Call("cCharacterSFX::Play", CHARSFX_TURN)}},
        {"throw, fielder (nothing held)", COMPUTER_FIELDER, 0x4ddc1c64u, {Call("cCharacterSFX::Play", CHARSFX_THROW)}},
        {"throw, goalkeeper", GOALKEEPER, 0x4ddc1c64u, {}},
        {"speed boost, fielder (no sound)", COMPUTER_FIELDER, 0x9de91576u, {}},
        {"speed boost, goalkeeper", GOALKEEPER, 0x9de91576u, {}},
        {"pass release, goalkeeper", GOALKEEPER, 0xb631c31au, {Call("Goalie::DoPassRelease", keeper)}},
        {"pass release, fielder", COMPUTER_FIELDER, 0xb631c31au, {}},
        {"power-up layer end, goalkeeper", GOALKEEPER, 0xc5408ac8u, {}},
        {"goalkeeper throw sound, fielder", COMPUTER_FIELDER, 0x49564f87u, {}},
        {"hit voice, goalkeeper", GOALKEEPER, 0xf2da216bu,
         {Call("cCharacterSFX::PlayRandomCharDialogue", CHAR_DIALOGUE_HIT)}},
        {"hit voice, fielder", COMPUTER_FIELDER, 0xf2da216bu,
         {Call("cCharacterSFX::PlayRandomCharDialogue", CHAR_DIALOGUE_GET_HIT)}},
        {"recognised, no effect", COMPUTER_FIELDER, 0x3741435bu, {}},
        {"unknown id", COMPUTER_FIELDER, 0x12345678u, {}},
    };
    for (const Case& c : cases) {
        const int index = c.who == GOALKEEPER ? keeper : fielder;
        // Controller and owner are written on every pass, null included, so a pad or a ball given
        // to one case does not reach the next.
        Player(index)->m_pController = c.who == HUMAN_FIELDER ? &mAIPad : nullptr;
        g_pBall->m_pOwner = c.who == BALL_CARRIER ? Player(index) : nullptr;
        // Kept because one case hides the ball; the pointer goes back right after the fire, as
        // later cases write through g_pBall.
        cBall* ball = g_pBall;
        if (c.who == NO_BALL_FIELDER)
            g_pBall = nullptr;
        g_pCurrentlyUpdatingCharacter = g_pCharacters[index];
        // Cleared after the set-up, so the comparison sees only what Fire caused.
        zkCallTrace::Clear();
        Fire(c.id);
        g_pBall = ball;
        EXPECT_EQ(c.calls, Trace()) << c.what;
    }
    // The same id made a fielder play the throw sound in the table, so silence here comes from the
    // null character alone.
    g_pCurrentlyUpdatingCharacter = nullptr;
    zkCallTrace::Clear();
    Fire(0x4ddc1c64u);
    EXPECT_EQ(0u, zkCallTrace::Count()) << "no character being updated";
}

// The perfect-pass effort needs three things together: the ball's flag, a fielder, and a class
// other than MYSTERY. The first row has all three and the other rows each take one away, which
// gives the ordinary exert voice.
TEST_F(CharacterTriggerHandlerTest, PassEffortDependsOnPerfectPassAndClass)
{
    struct Case {
        const char* what;
        int index;
        bool perfect;
        eCharacterClass charClass;
        std::string call;
    };
    const Case cases[] = {
        {"fielder, perfect pass", 1, true, ZIBBO,
         Call("cCharacterSFX::Play", CHARSFX_EFFORTS_PERFECT_PASS)},
        {"fielder, ordinary pass", 1, false, ZIBBO,
         Call("cCharacterSFX::PlayRandomCharDialogue", CHAR_DIALOGUE_EXERT)},
        {"goalkeeper, perfect pass", 8, true, ZIBBO,
         Call("cCharacterSFX::PlayRandomCharDialogue", CHAR_DIALOGUE_EXERT)},
        {"mystery fielder, perfect pass", 1, true, MYSTERY,
         Call("cCharacterSFX::PlayRandomCharDialogue", CHAR_DIALOGUE_EXERT)},
    };
    for (const Case& c : cases) {
        g_pBall->mbIsPerfectPass = c.perfect;
        // The class stays on the character after its case. Character 8 keeps ZIBBO from the third
        // row, and the throw check below uses it that way.
        g_pCharacters[c.index]->m_eCharacterClass = c.charClass;
        g_pCurrentlyUpdatingCharacter = g_pCharacters[c.index];
        zkCallTrace::Clear();
        Fire(0x05120c87u);
        EXPECT_EQ(std::vector<std::string>{c.call}, Trace()) << c.what;
    }
    // The throw entry plays the throw first, and for a goalkeeper the ball's throw sound, then the same choice.
    g_pBall->mbIsPerfectPass = false;
    g_pCurrentlyUpdatingCharacter = g_pCharacters[8];
    zkCallTrace::Clear();
    Fire(0x0618ecf3u);
    // Comparing whole vectors fixes the order of the three calls as well as their presence.
    EXPECT_EQ((std::vector<std::string>{Call("cCharacterSFX::Play", CHARSFX_THROW),
                                        Call("gStadGenSFX.Play", BALLSFX_THROW),
                                        Call("cCharacterSFX::PlayRandomCharDialogue", CHAR_DIALOGUE_EXERT)}),
              Trace());
}

// The downward speed follows intensity at -3 per 100 and stops at -6: 100 gives -3, 150 gives
// -4.5, and 300 gives -6 where the plain ratio would give -9.
TEST_F(CharacterTriggerHandlerTest, BallOnGroundEventScalesWithIntensity)
{
    g_pCurrentlyUpdatingCharacter = g_pCharacters[1];
    g_pBall->m_v3Position = {1.0f, 2.0f, 0.1f};
    g_pBall->m_tShotTimer.SetSeconds(1.5f);
    g_pBall->mbIsPerfectShot = true;
    for (f32 intensity : {100.0f, 150.0f, 300.0f})
        Fire(0xb26140f5u, intensity);
    const std::vector<CollisionBallGroundData*> posted = Posted<CollisionBallGroundData>(GE_COLLISION_BALL_GROUND);
    // An ASSERT, because the loop below indexes three records and must not run on fewer.
    ASSERT_EQ(3u, posted.size());
    const f32 want[] = {-3.0f, -4.5f, -6.0f};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(want[i], posted[i]->fVecZComponent);
        EXPECT_EQ(g_pBall, posted[i]->pBall);
        EXPECT_TRUE(posted[i]->bIsShot);
        EXPECT_EQ(1.0f, posted[i]->position.x);
        EXPECT_EQ(1.0f, posted[i]->normal.z);
    }

    // No ball posts nothing; neither does an empty pool.
    cBall* ball = g_pBall;
    // Null for this one fire only. The ball is back before the pool check, so that check can fail
    // to post for no reason but the empty pool.
    g_pBall = nullptr;
    Fire(0xb26140f5u, 100.0f);
    g_pBall = ball;
    EXPECT_EQ(3u, Posted<CollisionBallGroundData>(GE_COLLISION_BALL_GROUND).size());
    // Takes events until the manager answers null; the work is in the condition and the body stays
    // empty. The next fire then has a character and a ball but no event to fill.
    while (g_pEventManager->CreateValidEvent(1, sizeof(Event)) != nullptr) {
    }
    Fire(0xb26140f5u, 100.0f);
    EXPECT_EQ(3u, Posted<CollisionBallGroundData>(GE_COLLISION_BALL_GROUND).size());
}

// Times come back as a fraction of the clip, and the last argument counts occurrences from the
// latest installed backwards. With 30 keys, "x" at 24 is occurrence 0 at 0.8 and "x" at 6 is
// occurrence 1 at 0.2; asking further gives -1.
TEST_F(CharacterTriggerHandlerTest, TriggerTimeCountsOccurrencesNewestFirst)
{
    using namespace sanim_test;
    using namespace trigger_test;
    cInventory<cSAnim> clips;
    cSAnim* clip = Bind(clips, File(EmptyClip("kick", 30, 1)));
    ASSERT_NE(nullptr, clip);
    TriggerFileDesc d;
    d.m_Clips = {{"kick", {Trigger(6, "x"), Trigger(15, "y"), Trigger(24, "x")}}};
    d.m_Bytecode = Assemble("function F\n    return 0\n");
    const std::vector<u8> bytes = TrgFile(d);
    OrvaneAnimTagScriptInterpreter script(true);
    ASSERT_TRUE(script.SetupAnimationTriggers(BinaryTriggerFile(bytes.data(), static_cast<u32>(bytes.size()), "k"),
                                              &clips));
    // A callback of another owner on the same clip is not a trigger.
    clip->CreateCallback(0.9f, 0, [](uintptr_t) {});

    cPN_SAnimController controller(clip, nullptr, PM_HOLD, nullptr, 0, false);
    cCharacter* c = g_pCharacters[1];
    // The character borrows a controller from this stack frame. It is set back to null before the
    // frame ends, and that also checks the answer for a character with no controller.
    c->m_pCurrentAnimController = &controller;
    const u32 x = zkStringHash("x");
    EXPECT_FLOAT_EQ(0.8f, GetCurrentAnimTriggerTime(c, x, 0));
    EXPECT_FLOAT_EQ(0.2f, GetCurrentAnimTriggerTime(c, x, 1));
    EXPECT_EQ(-1.0f, GetCurrentAnimTriggerTime(c, x, 2));
    EXPECT_FLOAT_EQ(0.5f, GetCurrentAnimTriggerTime(c, zkStringHash("y"), 0));
    EXPECT_EQ(-1.0f, GetCurrentAnimTriggerTime(c, zkStringHash("y"), 1));
    // A name that no trigger on the clip has gives the same -1 as an occurrence past the last.
    EXPECT_EQ(-1.0f, GetCurrentAnimTriggerTime(c, zkStringHash("z"), 0));
    c->m_pCurrentAnimController = nullptr;
    EXPECT_EQ(-1.0f, GetCurrentAnimTriggerTime(c, x, 0));
}

// This query needs no controller: it goes from the character's inventory and an animation index to
// the clip. It returns true when the visitor stopped the walk, and false when the walk ran out or
// there was no inventory.
TEST_F(CharacterTriggerHandlerTest, TriggerInfoWalksTheAnimationsTriggersUntilTold)
{
    using namespace sanim_test;
    using namespace trigger_test;
    // The single row is index 0, the animation asked for below, and its second name has to match
    // the clip in the bundle.
    const AnimProperties table[] = {{"KICK", "kick", PM_HOLD, 0.1f, false, BRM_ANIMATED, REGULAR_FOOT, false}};
    cAnimInventory inventory(table, 1);
    const std::vector<u8> clipFile = File(EmptyClip("kick", 45, 1));
    // The clip file is copied out of the vector into a block of its own, which is handed to the
    // inventory; the test does not free it.
    void* block = zkMalloc(clipFile.size(), 32, false);
    std::memcpy(block, clipFile.data(), clipFile.size());
    inventory.AddAnimBundleBlock(block, static_cast<u32>(clipFile.size()), "kicks");
    TriggerFileDesc d;
    d.m_Clips = {{"kick", {Trigger(9, "x"), Trigger(36, "y")}}};
    d.m_Bytecode = Assemble("function F\n    return 0\n");
    const std::vector<u8> bytes = TrgFile(d);
    OrvaneAnimTagScriptInterpreter script(true);
    ASSERT_TRUE(script.SetupAnimationTriggers(BinaryTriggerFile(bytes.data(), static_cast<u32>(bytes.size()), "k"),
                                              inventory.GetSAnimInventory()));
    cCharacter* c = g_pCharacters[1];
    c->m_pAnimInventory = &inventory;
    struct Seen {
        std::vector<f32> times;
        std::vector<u32> ids;
        f32 duration = 0.0f;
        // Larger than the clip's two triggers, so by default the visitor asks to go on until the
        // walk ends by itself.
        size_t stopAfter = 99;
    };
    const AnimTriggerVisitor visit = [](f32 time, f32 duration, u32 trigger, f32 unused, void* user) {
        Seen& seen = *static_cast<Seen*>(user);
        seen.times.push_back(time);
        seen.ids.push_back(trigger);
        // Adding the unused argument lets the duration check catch it too: anything but zero would
        // move the sum away from 1.5.
        seen.duration = duration + unused;
        return seen.times.size() < seen.stopAfter;
    };
    Seen all;
    EXPECT_FALSE(GetAnimTriggerInfo(c, 0, visit, &all));
    EXPECT_EQ((std::vector<u32>{zkStringHash("y"), zkStringHash("x")}), all.ids); // the clip's list: newest first
    // Key 36 of 45 is 0.8 of the clip, and 45 keys at 30 a second last 1.5 seconds.
    EXPECT_FLOAT_EQ(0.8f, all.times[0]);
    EXPECT_FLOAT_EQ(1.5f, all.duration);
    Seen first;
    // With a limit of 1 the visitor answers false at the first trigger (1 < 1), so one id is seen
    // and the query reports the stop.
    first.stopAfter = 1;
    EXPECT_TRUE(GetAnimTriggerInfo(c, 0, visit, &first));
    EXPECT_EQ(1u, first.ids.size());
    c->m_pAnimInventory = nullptr;
    EXPECT_FALSE(GetAnimTriggerInfo(c, 0, visit, &all));
}

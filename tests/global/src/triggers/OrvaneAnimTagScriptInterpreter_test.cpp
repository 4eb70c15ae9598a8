// The match's script machine on clips played by a controller: the sound natives, a bad native, the fire switch,
// and a whole clip's ordered record of sounds, effects, rumble and events.
#include "global/src/triggers/OrvaneAnimTagScriptInterpreter.h"

#include "engine/global/src/sanim/SAnimController.h"
#include "engine/global/src/triggers/BinaryTriggerFile.h"
#include "global/src/triggers/CharacterTriggerHandler.h"
#include "tests/engine/global/src/sanim/SAnimTestData.h"
#include "tests/engine/global/src/triggers/TriggerTestData.h"
#include "tests/global/src/triggers/TriggerGameFixture.h"

using namespace trigger_game_test;
using namespace trigger_test;

namespace {

// Runs small assembled scripts on a 30-key clip through the match's interpreter and checks the
// sounds, effect groups, rumble and events that follow. Install binds the clip, creates the global
// interpreter and installs the triggers with these functions as bytecode. A test then steps a
// controller on the clip; passing a trigger runs its script and, with firing on, calls the
// character handler. Where the handler is expected to act, g_pCurrentlyUpdatingCharacter is set
// before the step.
const char* kSounds = R"(
data half 50.0
string crowd "crowd_oh"
string step "step_grass"
function Loud
    pushs crowd
    pushd half
    pushbyte 0
    native 3
    pushs crowd
    pushbyte 0
    native 2
    return 0
function Step
    pushs step
    pushbyte 3
    pushbyte 0
    native 0
    return 0
function Bad
    pushs crowd
    pushbyte 0
    native 6
    pushs crowd
    pushbyte 0
    native 2
    return 0
)";

class OrvaneAnimTagScriptInterpreterTest : public TriggerGameTest {
protected:
    void TearDown() override
    {
        // The interpreter goes before the base class takes down the characters, ball and events.
        // The clips are a member, so they outlive both steps.
        DestroyAnimScriptInterp();
        TriggerGameTest::TearDown();
    }
    // Installs `triggers` on the clip "kick" (30 keys) of a new interpreter.
    cSAnim* Install(const std::vector<TriggerDesc>& triggers, bool fire)
    {
        cSAnim* clip = sanim_test::Bind(mClips, sanim_test::File(sanim_test::EmptyClip("kick", 30, 1)));
        TriggerFileDesc d;
        d.m_Clips = {{"kick", triggers}};
        d.m_Bytecode = Assemble(kSounds);
        // This buffer ends with Install, before any script has run, so nothing that plays later
        // may depend on it.
        const std::vector<u8> bytes = TrgFile(d);
        // Has to come before set-up, which goes through the global it creates; `fire` decides
        // whether passed triggers also reach the character handler.
        CreateAnimScriptInterp(fire);
        EXPECT_TRUE(g_pAnimScriptInterp->SetupAnimationTriggers(
            BinaryTriggerFile(bytes.data(), static_cast<u32>(bytes.size()), "kick.trg"), &mClips));
        return clip;
    }

    cInventory<cSAnim> mClips;
};

} // namespace

TEST_F(OrvaneAnimTagScriptInterpreterTest, NativesPlayByNameAtTheirVolumes)
{
    cSAnim* clip = Install({Trigger(3, "a", "Loud"), Trigger(20, "b", "Step")}, true);
    cPN_SAnimController c(clip, nullptr, PM_HOLD, nullptr, 0, false);
    // At 30 keys a second, 0.2 s reaches key 6 and passes the trigger at 3 but not the one at 20.
    // The later 0.5 s brings the clip to key 21 and passes that one.
    c.Update(0.2f);
    // Native 3 takes its volume from the script, here the 50 in `half`; native 2 is given none and
    // plays at 100.
    EXPECT_EQ((std::vector<std::string>{Call("Audio::PlayWorldSFXbyStr", 50), Call("Audio::PlayWorldSFXbyStr", 100)}),
              Trace());
    zkCallTrace::Clear();
    c.Update(0.5f);
    EXPECT_EQ(std::vector<std::string>{Call("Audio::PlayCharSFXbyStr", 100)}, Trace());
}

TEST_F(OrvaneAnimTagScriptInterpreterTest, UnknownNativeFinishesTheScriptAndTheTriggerStillFires)
{
    // The trigger's name is also the name of this effect group, so the group appearing in Groups()
    // shows that the handler ran after the script had failed.
    fxDefineGroup("landing");
    g_pCurrentlyUpdatingCharacter = g_pCharacters[1];
    cSAnim* clip = Install({Trigger(3, "landing", "Bad")}, true);
    cPN_SAnimController c(clip, nullptr, PM_HOLD, nullptr, 0, false);
    zkCapturePrints prints;
    c.Update(0.2f);
    EXPECT_NE(std::string::npos, prints.Take().find("Error: "));
    // Bad calls native 2 after the unknown native 6; a count of zero shows that the script ended
    // at the bad call.
    EXPECT_EQ(0u, zkCallTrace::CountOf("Audio::PlayWorldSFXbyStr"));
    EXPECT_EQ(std::vector<std::string>{"landing"}, Groups());
}

TEST_F(OrvaneAnimTagScriptInterpreterTest, WithFiringOffScriptsRunButTheHandlerIsNotCalled)
{
    g_pCurrentlyUpdatingCharacter = g_pCharacters[1];
    // Both triggers lie before key 6, so one step of 0.2 s passes them both; only the first has a
    // script.
    cSAnim* clip = Install({Trigger(3, "landing", "Step"), Trigger(4, "landing")}, false);
    cPN_SAnimController c(clip, nullptr, PM_HOLD, nullptr, 0, false);
    c.Update(0.2f);
    EXPECT_EQ(std::vector<std::string>{Call("Audio::PlayCharSFXbyStr", 100)}, Trace());
    EXPECT_EQ(0u, FxControllers().size());
}

TEST_F(OrvaneAnimTagScriptInterpreterTest, FiredTriggersTakeTheirRecordFromThePoolTheCharactersEmpty)
{
    SlotPool<AnimTriggerCallbackInfo>& pool = AnimTriggerCallbackInfo::m_SlotPool;
    fxDefineGroup("landing");
    g_pCurrentlyUpdatingCharacter = g_pCharacters[1];
    cSAnim* clip = Install({Trigger(3, "landing")}, true);
    // Creating the interpreter emptied the pool; the fired trigger's record makes its first block again and is
    // given back.
    EXPECT_EQ(nullptr, pool.m_BlockList);
    cPN_SAnimController c(clip, nullptr, PM_HOLD, nullptr, 0, false);
    c.Update(0.2f);
    EXPECT_EQ(std::vector<std::string>{"landing"}, Groups());
    // An ASSERT, since the next line reads through the pointer.
    ASSERT_NE(nullptr, pool.m_BlockList);
    EXPECT_EQ(nullptr, pool.m_BlockList->next);
    // Sixteen records fill the first block; the seventeenth makes a second.
    std::vector<AnimTriggerCallbackInfo*> records;
    // The fired trigger's record is already back, so all sixteen slots of the first block are free
    // and the last of these seventeen has to make the second block.
    for (int i = 0; i < 17; ++i)
        records.push_back(new AnimTriggerCallbackInfo{static_cast<u32>(i), 1.0f});
    ASSERT_NE(nullptr, pool.m_BlockList->next);
    EXPECT_EQ(nullptr, pool.m_BlockList->next->next);
    // The records go back before the interpreter is destroyed, because destroying it empties the
    // pool that holds them.
    for (AnimTriggerCallbackInfo* r : records)
        delete r;
    // TearDown calls this again, so it must accept being called with no interpreter left.
    DestroyAnimScriptInterp();
    EXPECT_EQ(nullptr, pool.m_BlockList);
    EXPECT_EQ(nullptr, pool.m_FreeList);
}

TEST_F(OrvaneAnimTagScriptInterpreterTest, PlayingAClipGivesTheOrderedRecord)
{
    // A human's kick: a scripted footstep at frame 3, the landing at 9, the ball meeting the ground at 15 and
    // the receiving touch at 24, stepped at 30 steps a second with the pad's rumble serviced after each step
    // (a footstep starts none).
    fxDefineGroup("landing");
    fxDefineGroup("ball_impact");
    MakeHuman(1);
    g_pBall->m_pOwner = static_cast<cPlayer*>(g_pCharacters[1]);
    g_pCurrentlyUpdatingCharacter = g_pCharacters[1];
    // Two triggers share key 3. The one installed later runs first, which is why the record has
    // the handler's footstep ahead of the script's sound. TriggerDesc entries give the id itself,
    // where Trigger takes a name.
    cSAnim* clip = Install({Trigger(3, "step", "Step"), TriggerDesc{3, 0xc9f4f4b0u, "", 0xFFFFFFFFu},
                          Trigger(9, "landing"), TriggerDesc{15, 0xb26140f5u, "", 0xFFFFFFFFu},
                          Trigger(24, "ball_impact")},
                         true);
    cPN_SAnimController c(clip, nullptr, PM_HOLD, nullptr, 0, false);
    std::vector<std::string> record;
    size_t posted = 0;
    size_t effects = 0;
    for (int frame = 1; frame <= 30; ++frame) {
        // The trace is emptied for each step, while events and effects pile up over the whole run;
        // those are compared with the previous count, so a line appears only in the frame where
        // the count changes.
        zkCallTrace::Clear();
        c.Update(1.0f / 30.0f);
        // Runs after the clip's step, so a rumble begun by a trigger reaches the pad in the same
        // frame, as at 9 and 24.
        UpdateRumbleActions(1.0f / 30.0f);
        for (const std::string& call : Trace())
            record.push_back(std::to_string(frame) + " " + call);
        const size_t events = Posted<CollisionBallGroundData>(GE_COLLISION_BALL_GROUND).size();
        if (events != posted)
            record.push_back(std::to_string(frame) + " event " + std::to_string(events));
        posted = events;
        if (FxControllers().size() != effects)
            record.push_back(std::to_string(frame) + " effects " + std::to_string(FxControllers().size()));
        effects = FxControllers().size();
    }
    // Within a frame the loop writes the calls first, then the event count, then the effect count.
    // That order comes from the loop and does not show which happened first.
    const std::vector<std::string> want = {
        "3 cCharacterSFX::PlayRandomWalkFootstep 100",
        "3 Audio::PlayCharSFXbyStr 100",
        "9 MatchScene::GetDrawnCharacter 0", // the effect asks where its character is drawn: nothing is drawn here
        "9 StartRumble 0",
        "9 effects 1",
        "15 event 1",
        "24 MatchScene::GetDrawnCharacter 0",
        "24 gStadGenSFX.Play " + std::to_string(BALLSFX_PASS_RECEIVE),
        "24 StartRumble 0",
        "24 effects 2",
    };
    EXPECT_EQ(want, record);
    EXPECT_EQ((std::vector<std::string>{"landing", "ball_impact"}), Groups());
}

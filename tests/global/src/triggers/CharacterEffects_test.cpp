// The effect functions: composed group names, shot sounds and their suppression, wind-up kills and the receiving
// touch on a goalkeeper.
#include "global/src/triggers/CharacterEffects.h"

#include "engine/global/src/core/zkMath.h"
#include "global/src/ai/cGame.h"
#include "tests/global/src/triggers/TriggerGameFixture.h"

using namespace trigger_game_test;

namespace {
using CharacterEffectsTest = TriggerGameTest;
}

// A name is composed as prefix, "_burst" and "_grass". If no such group is defined, the same name
// with an empty prefix is tried, and after that nothing: a defined "burst" is not used. Only a
// null prefix asks for the bare name.
TEST_F(CharacterEffectsTest, ComposedNamesFallBackToTheEmptyPrefix)
{
    struct Case {
        const char* what;
        std::vector<const char*> defined;
        const char* prefix;  // the player's effects prefix; null: EmitGeneric with no prefix
        const char* want;    // "-": a controller with no group
    };
    const Case cases[] = {
        {"prefixed group", {"zibbo_burst_grass", "_burst_grass"}, "zibbo", "zibbo_burst_grass"},
        {"prefixed group missing", {"_burst_grass", "burst"}, "zibbo", "_burst_grass"},
        {"empty prefix", {"_burst_grass"}, "", "_burst_grass"},
        {"empty prefix tries only one name", {"burst"}, "", "-"},
        {"nothing defined", {}, "zibbo", "-"},
        {"null prefix: the bare name", {"_burst_grass", "burst"}, nullptr, "burst"},
    };
    for (const Case& c : cases) {
        // Both the defined groups and the controllers made from them are cleared, so Groups()
        // lists this case's effects alone.
        fxClearGroups();
        EmissionManager::Shutdown();
        for (const char* name : c.defined)
            fxDefineGroup(name);
        cPlayer* p = Player(1);
        if (c.prefix != nullptr) {
            // EmitTurbo is given no prefix and EmitGeneric gets it as an argument, so it is set in
            // both places. Each makes one effect, which is why the wanted name appears twice.
            p->m_szEffectsName = c.prefix;
            EmitTurbo(p, "burst");
            EmitGeneric(p, "burst", c.prefix);
            // An effect whose group is not defined is not made.
            const std::vector<std::string> want =
                std::string(c.want) == "-" ? std::vector<std::string>{} : std::vector<std::string>{c.want, c.want};
            EXPECT_EQ(want, Groups()) << c.what;
        } else {
            // EmitTurbo has no prefix argument to pass null through, so only EmitGeneric is called
            // and one name is expected.
            EmitGeneric(p, "burst", nullptr);
            EXPECT_EQ(std::vector<std::string>{c.want}, Groups()) << c.what;
        }
    }
}

// Shot sounds are dropped by the silent argument and also after a perfect pass, while the effect
// groups and the rumble must come out the same.
TEST_F(CharacterEffectsTest, ShotSoundsAreSilencedButEffectsAndRumbleStay)
{
    for (const char* g : {"ball_shot", "divot", "ball_shot_perfect", "ball_shot_perfect_glow"})
        fxDefineGroup(g);
    cPlayer* p = Player(1);
    MakeHuman(1);
    // Ball position and player velocity have different x values, 3 and 2, so the trail check below
    // can tell which one went where.
    g_pBall->m_v3Position = {3.0f, 0.0f, 0.5f};
    p->m_v3Velocity = {2.0f, 0.0f, 0.0f};

    struct Case {
        const char* what;
        eBallShotEffectType type;
        bool silent;
        bool perfectPass;
        std::vector<std::string> groups;
        std::vector<std::string> sounds;  // world sounds and voices, in order
    };
    // Expected calls are written in the trace's own form, so they compare as strings, arguments
    // and order included.
    const std::string kick = Call("gStadGenSFX.Play", BALLSFX_KICK);
    const std::string stopExert = Call("cCharacterSFX::StopPlayingRandomCharDialogue", CHAR_DIALOGUE_EXERT);
    const std::string kickVoice = Call("cCharacterSFX::PlayRandomCharDialogue", CHAR_DIALOGUE_KICK);
    const Case cases[] = {
        {"regular", BALL_EFFECT_REGULAR_SHOT, false, false, {"ball_shot"}, {stopExert, kickVoice, kick}},
        {"regular, silent", BALL_EFFECT_REGULAR_SHOT, true, false, {"ball_shot"}, {}},
        {"regular after a perfect pass", BALL_EFFECT_REGULAR_SHOT, false, true, {"ball_shot"}, {}},
        {"chip", BALL_EFFECT_CHIP_SHOT, false, false, {"divot", "ball_shot"}, {stopExert, kickVoice, kick}},
        {"perfect shot: no kick voice", BALL_EFFECT_PERFECT_SHOT, false, false,
         {"ball_shot_perfect", "ball_shot_perfect_glow"}, {Call("gStadGenSFX.Play", BALLSFX_KICK_HARD)}},
    };
    for (const Case& c : cases) {
        EmissionManager::Shutdown();
        // Without this the rumble of the case before would satisfy the check that something is
        // rumbling.
        rumbleActionState[0] = {};
        g_pBall->mbIsPerfectPass = c.perfectPass;
        zkCallTrace::Clear();
        EmitBallShot(p, c.type, nullptr, c.silent);
        EXPECT_EQ(c.groups, Groups()) << c.what;
        std::vector<std::string> sounds;
        for (const std::string& call : Trace()) {
            // The trace holds other calls too, so only stadium sounds, matched at the start of the
            // name, and dialogue calls are compared.
            if (call.rfind("gStadGenSFX", 0) == 0 || call.find("Dialogue") != std::string::npos)
                sounds.push_back(call);
        }
        EXPECT_EQ(c.sounds, sounds) << c.what;
        EXPECT_NE(nullptr, Rumbling()) << c.what;
        // The trail starts at the ball with the kicker's velocity.
        const EmissionController* trail = FxControllers().back();
        if (c.type != BALL_EFFECT_PERFECT_SHOT) {
            EXPECT_EQ(3.0f, trail->m_vPosition.x) << c.what;
            EXPECT_EQ(2.0f, trail->m_vVelocity.x) << c.what;
        }
    }
    // The loop's last case is the perfect shot, so this names the rumble program it left running.
    EXPECT_EQ(Program(eRP_SHOT_CONTACT), Rumbling());
}

// The flag decides about the sounds only. The effect is killed either way, and the sounds are
// stopped only if the effect was playing.
TEST_F(CharacterEffectsTest, KillWindupStopsSoundsOnlyWhenAsked)
{
    fxDefineGroup("ball_shot_windup");
    cCharacter* c = g_pCharacters[2];
    for (bool stopSounds : {false, true}) {
        EmissionManager::Shutdown();
        EmitWindupAtCharacter(c, "ball_shot_windup");
        ASSERT_TRUE(c->IsPlayingEffect("ball_shot_windup"));
        // Cleared after the wind-up has started, so that only calls made by KillWindup are
        // counted.
        zkCallTrace::Clear();
        KillWindup(c, "ball_shot_windup", stopSounds);
        EXPECT_EQ(stopSounds ? 2u : 0u, zkCallTrace::CountOf("cCharacterSFX::Stop"));
        EXPECT_EQ(1u, zkCallTrace::CountOf("cCharacter::KillEffect"));
        EXPECT_FALSE(c->IsPlayingEffect("ball_shot_windup"));
    }
    // Not playing: the sounds are left, the kill still runs.
    zkCallTrace::Clear();
    // Asked to stop the sounds, but the loop has already killed the effect, so the two stops seen
    // before fall to none.
    KillWindup(c, "ball_shot_windup", true);
    EXPECT_EQ(0u, zkCallTrace::CountOf("cCharacterSFX::Stop"));
    EXPECT_EQ(1u, zkCallTrace::CountOf("cCharacter::KillEffect"));
}

// The sound follows the player's current animation: 30 gives the dribble, 62 the chest and 0 the
// plain receive. A goalkeeper or a silent call gives none, yet the small rumble is expected in
// each case.
TEST_F(CharacterEffectsTest, BallImpactSoundIsForFieldersButEveryoneRumbles)
{
    struct Case {
        const char* what;
        int index;
        s32 anim;
        bool silent;
        std::vector<std::string> sounds;
    };
    const Case cases[] = {
        {"goalkeeper", 8, 0, false, {}},
        {"fielder receiving", 1, 0, false, {Call("gStadGenSFX.Play", BALLSFX_PASS_RECEIVE)}},
        {"fielder dribbling", 1, 30, false, {Call("gStadGenSFX.Play", BALLSFX_DRIBBLE)}},
        {"fielder chest", 1, 62, false, {Call("gStadGenSFX.Play", BALLSFX_CHEST)}},
        {"fielder, silent", 1, 30, true, {}},
    };
    for (const Case& c : cases) {
        rumbleActionState[0] = {};
        cPlayer* p = Player(c.index);
        // Attached only around the call, so that the impact has a controller to rumble, and taken
        // off again before the checks.
        p->m_pController = &mAIPad;
        p->m_eAnimID = c.anim;
        zkCallTrace::Clear();
        EmitBallImpact(p, c.silent);
        p->m_pController = nullptr;
        std::vector<std::string> sounds;
        for (const std::string& call : Trace()) {
            if (call.rfind("gStadGenSFX", 0) == 0)
                sounds.push_back(call);
        }
        EXPECT_EQ(c.sounds, sounds) << c.what;
        EXPECT_EQ(Program(eRP_SMALL_CONTACT), Rumbling()) << c.what;
    }
}

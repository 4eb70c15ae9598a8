// The cut-scene player and its scenes over a temporary disc: choosing a scene by name, target and extra filter and
// the seeded draw; the slot, filter and mirroring tables; the scene block used from both ends; Play's answers and
// TimeLeft; a Reset that outruns a read; slots, the ball, posing and mirroring of an instance; triggers firing as the
// camera move passes them, once per turn of a looping move; the trigger script's functions and event 71; what
// destruction undoes.
#include "global/src/render/Nis.h"

#include "engine/global/src/core/zkFile.h"
#include "engine/global/src/core/zkMath.h"
#include "engine/global/src/core/zkTaskManager.h"
#include "engine/global/src/effects/ParticleSystem.h"
#include "engine/global/src/eventman/zkEventManager.h"
#include "engine/global/src/sanim/SAnimController.h"
#include "global/src/ai/GameStates.h"
#include "global/src/camera/cCameraManager.h"
#include "global/src/db/GameInfoManager.h"
#include "global/src/gevent/GameEventData.h"
#include "global/src/gevent/GameEventDestinations.h"
#include "global/src/gevent/GameEvents.h"
#include "global/src/render/RenderSnapshot.h"
#include "global/src/render/ReplayManager.h"
#include "platform/dvd/DVD.h"
#include "tests/engine/global/src/core/zkCapturePrints.h"
#include "tests/engine/global/src/effects/FxTestGroups.h"
#include "tests/engine/global/src/gl/GlTestDisc.h"
#include "tools/bytecode/ByteCodeAssembler.h"
#include "tools/bytecode/ByteCodeWriter.h"
#include "tools/nis/NisWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// A clip of `keys` keys standing at (x, y, 0) facing `heading`, moving 1 m along +y over the clip.
ClipDesc Clip(const std::string& name, int keys, float x, float y, u16 heading = 0)
{
    ClipDesc c;
    c.mName = name;
    c.mNumKeys = keys;
    for (int k = 0; k < keys; ++k) {
        c.mRootRot.push_back(heading);
        // The last key stands at exactly y + 1, as key 30 of 31 gives 30 / 30. The division needs
        // at least two keys.
        c.mRootTrans.insert(c.mRootTrans.end(), {x, y + static_cast<float>(k) / static_cast<float>(keys - 1), 0.0f});
    }
    return c;
}

// A camera move of `keys` keys.
std::vector<CamKey> Move(int keys)
{
    std::vector<CamKey> out(static_cast<size_t>(keys));
    for (int k = 0; k < keys; ++k) {
        // The camera slides 0.1 along x with each key, so its position tells how far the move has
        // come.
        out[static_cast<size_t>(k)].mPosition[0] = -10.0f + static_cast<float>(k) * 0.1f;
        out[static_cast<size_t>(k)].mPosition[1] = -20.0f;
        out[static_cast<size_t>(k)].mPosition[2] = 5.0f;
        // The rotation is worked out from the position and the target, so the position must be
        // complete before this call.
        CamLookRotation(out[static_cast<size_t>(k)].mPosition, out[static_cast<size_t>(k)].mTarget,
                        out[static_cast<size_t>(k)].mRotation);
    }
    return out;
}

// The tests work in a fixed order: Scene or Named puts files on the disc and gathers dictionary
// text, Make writes that text and builds the player, then Load queues, Read fetches and Play
// starts a scene. A scene added after Make is not in the dictionary the player has read.
class NisPlayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Cameras and camera animations are shared by the whole process, so they are cleared
        // before the test as well as after it.
        cCameraManager::Shutdown();
        cAnimCamera::FreeCameraAnimations();
        // The player advances its scenes in the cut-scene state only, so the task manager starts
        // in it.
        zkTaskManager::Startup(GAMESTATE_CUTSCENE);
        EventManager::SetSetupDestArray(SetupGameEventDestinations);
        EventManager::Create(64, 128);
        // The mask has all bits set so that Collect is offered the events of every group; it picks
        // its two kinds by id.
        g_pEventManager->AddEventHandler(Collect, this, 0xFFFFFFFFu);
        ReplayManager::Instance()->mRender = mSnapshot.GetMutable();
        // A fixed seed makes the scenes drawn the same on each run.
        zkDefaultSeed = 12345;
    }
    void TearDown() override
    {
        // The player goes first, because ending its scenes touches the camera manager and the task
        // manager, which are shut down further below.
        mPlayer.reset();
        // Only the tests that need teams or a stadium create the game info.
        if (GameInfoManager::Exists())
            GameInfoManager::DestroyInstance();
        // The snapshot is a member of this fixture, so the replay manager must not keep a pointer
        // to it.
        ReplayManager::Instance()->mRender = nullptr;
        cCameraManager::Shutdown();
        cAnimCamera::FreeCameraAnimations();
        EventManager::Destroy();
        EventManager::SetSetupDestArray(nullptr);
        zkTaskManager::Shutdown();
    }
    static void Collect(Event* event, void* param)
    {
        // The handler is a plain function, so the fixture comes in through the parameter given at
        // registration.
        NisPlayerTest* t = static_cast<NisPlayerTest*>(param);
        if (event->m_uEventID == GE_NIS) {
            // The event's Type and Param become text only through the player, so events have to be
            // dispatched while it exists. The texts are copied into strings and outlast the scene
            // they came from.
            if (const NISData* d = GetGameEventData<NISData>(event))
                t->mNisEvents.emplace_back(t->mPlayer->TriggerText(d->Type), t->mPlayer->TriggerText(d->Param));
        }
        if (event->m_uEventID == GE_CHARACTER_DIRECTION)
            ++t->mDirections;
    }

    // A scene on the disc with its dictionary entry; `padTo` grows the file with a skipped chunk.
    void Scene(const std::string& name, std::vector<ClipDesc> clips, std::vector<std::vector<CamKey>> moves,
               int hasBall = 1, size_t padTo = 0)
    {
        NisSceneDesc s;
        s.mName = name;
        s.mHasBall = hasBall;
        s.mClips = std::move(clips);
        s.mCameras = std::move(moves);
        std::vector<u8> bytes = WriteNisScene(s);
        // The added chunk needs 8 bytes for its header, so a file that has no room for more than
        // that is left as it is.
        if (padTo > bytes.size() + 8) {
            const u32 body = static_cast<u32>(padTo - bytes.size() - 8);
            // Four bytes of chunk type, then the body's length with the high byte first. For padTo
            // 200000 the body is 200000 less the scene's own bytes less 8, so the file ends at
            // exactly 200000.
            const u8 header[8] = {0, 0, 0x10, 0x01, static_cast<u8>(body >> 24), static_cast<u8>(body >> 16),
                                  static_cast<u8>(body >> 8), static_cast<u8>(body)};
            bytes.insert(bytes.end(), header, header + 8);
            // The filler byte is the length of the name: 7 for one.nis, 9 for three.nis.
            bytes.resize(padTo, static_cast<u8>(name.size()));
        }
        mDisc.Write("art/nis/" + name, bytes);
        mFiles[name] = bytes;
        // The dictionary gets the size after padding, so it agrees with the file until a test
        // overwrites the file.
        mDictionary += WriteNisDictEntry(s, bytes.size());
    }
    // A scene of one clip and one move, for tests about choosing.
    void Named(const std::string& name) { Scene(name, {Clip("c", 31, 0.0f, 0.0f)}, {Move(31)}); }

    void Make(const std::string& script = "")
    {
        // Dictionary and script go to the disc before the player is made, since its constructor
        // reads the dictionary.
        mDisc.Write("art/nis/nis_dict.txt", std::vector<u8>(mDictionary.begin(), mDictionary.end()));
        if (!script.empty()) {
            ByteCodeImage image;
            std::string error;
            ASSERT_TRUE(AssembleByteCode(script, image, error)) << error;
            mDisc.Write("art/presentation/nis_triggers.byte_code", WriteByteCode(image));
        }
        mPlayer = std::make_unique<NisPlayer>();
    }
    // Starts the reads and services the file system until they are done.
    void Read()
    {
        // A step of zero starts the queued reads without moving a scene's time on.
        mPlayer->Update(0.0f);
        for (int i = 0; i < 64; ++i)
            zkServiceFileSystem();
    }
    // Loads, reads and plays one scene.
    void Start(const char* name, NisTarget target)
    {
        // Load only queues the scene, Read brings it into memory and Play may then start it. The
        // last call delivers whatever has been posted so far, so a test's later dispatch shows
        // only what followed.
        mPlayer->Load(name, target, NIS_NO_STADIUM_OFFSET);
        Read();
        ASSERT_TRUE(mPlayer->Play());
        g_pEventManager->DispatchEvents();
    }
    // The names chosen by 40 draws.
    std::set<std::string> Draws(const char* name, NisTarget target)
    {
        std::set<std::string> out;
        // With ten equal candidates a given one is missed by 40 draws with a chance of about 1.5%
        // (0.9 to the 40th). The fixed seed keeps the result steady, but a new seed or another
        // number of draws before this can leave a name out.
        for (int i = 0; i < 40; ++i) {
            mPlayer->Load(name, target, NIS_NO_STADIUM_OFFSET);
            if (const NisHeader* h = mPlayer->Queued(0))
                out.insert(h->name);
            // Empties the queue, so that the next scene is again found at index 0.
            mPlayer->Reset();
        }
        return out;
    }
    // Distance in bytes from the start of the scene block, which tells the front of the block from
    // its back.
    s32 Offset(const Nis* nis) const { return static_cast<s32>(nis->Data() - mPlayer->Memory()); }

    GlTestDisc mDisc;
    std::string mDictionary;
    std::map<std::string, std::vector<u8>> mFiles;
    std::unique_ptr<NisPlayer> mPlayer;
    RenderSnapshot mSnapshot;
    std::vector<std::pair<std::string, std::string>> mNisEvents;
    int mDirections = 0;
};

TEST_F(NisPlayerTest, AChosenSceneContainsTheNameStartsWithTheTargetFilterAndHoldsTheExtraFilter)
{
    for (const char* n : {"vessa_goal_01.nis", "vessa_goal_02.nis", "brumm_goal_01.nis", "vessa_high_goal_03.nis",
                          "brumm_kickoff.nis"})
        Named(n);
    Make();
    // The kick-off is left out because its name lacks "goal"; without a target the team in front
    // does not matter.
    EXPECT_EQ((std::set<std::string>{"vessa_goal_01.nis", "vessa_goal_02.nis", "brumm_goal_01.nis",
                                     "vessa_high_goal_03.nis"}),
              Draws("goal", NIS_TARGET_NONE));
    // Made only now, so the draws above also show that choosing without a target works with no
    // game info.
    GameInfoManager* info = GameInfoManager::CreateInstance();
    info->SetMode(GameInfoManager::GM_FRIENDLY);
    info->GetCurrentGameInfo()->mTeamIndex[0] = TEAM_VESSA;
    info->GetCurrentGameInfo()->mTeamIndex[1] = TEAM_BRUMM;
    // Side 0 is the home side, so the name must start with vessa. The high goal counts too, since
    // "goal" may stand anywhere in the name.
    EXPECT_EQ((std::set<std::string>{"vessa_goal_01.nis", "vessa_goal_02.nis", "vessa_high_goal_03.nis"}),
              Draws("goal", NIS_TARGET_HOME_CAPTAIN));
    EXPECT_EQ((std::set<std::string>{"brumm_goal_01.nis"}), Draws("goal", NIS_TARGET_AWAY_CAPTAIN));
    // The extra filter outlasts the Reset after each draw, otherwise later draws would bring in
    // the other goal scenes.
    mPlayer->SetExtraNameFilter("high");
    EXPECT_EQ((std::set<std::string>{"vessa_high_goal_03.nis"}), Draws("goal", NIS_TARGET_NONE));
    mPlayer->SetExtraNameFilter("");
    EXPECT_TRUE(Draws("penalty", NIS_TARGET_NONE).empty()) << "no match, nothing queued";
}

TEST_F(NisPlayerTest, AtMostTheFirstTenCandidatesAreDrawnWithTheDefaultSeed)
{
    // Names goal_10 to goal_21 in dictionary order, so the last two are the eleventh and twelfth
    // candidates and must never come up.
    for (int i = 0; i < 12; ++i)
        Named("goal_" + std::to_string(10 + i) + ".nis");
    Make();
    std::set<std::string> all = Draws("goal", NIS_TARGET_NONE);
    EXPECT_EQ(10u, all.size());
    EXPECT_EQ(0u, all.count("goal_20.nis") + all.count("goal_21.nis"));

    zkDefaultSeed = 777;
    u32 copy = 777;
    // Repeats the player's draw on a copy of the seed: a result of 3 would mean goal_13.nis. The
    // equal seeds at the end show that Load draws exactly once.
    const u32 expected = zkRandom(10, &copy);
    mPlayer->Load("goal", NIS_TARGET_NONE, NIS_NO_STADIUM_OFFSET);
    ASSERT_NE(nullptr, mPlayer->Queued(0));
    EXPECT_EQ("goal_" + std::to_string(10 + expected) + ".nis", mPlayer->Queued(0)->name);
    EXPECT_EQ(copy, zkDefaultSeed) << "the draw advances the default seed";
}

TEST_F(NisPlayerTest, SlotsAndFiltersFollowTheWinnerSide)
{
    Make();
    struct Case {
        NisTarget target;
        s32 winner0, winner1; // slot of animation 1 with each winner side
    };
    // Slots 0 to 3 are the home captain and sidekicks, 4 to 7 the away ones, 8 and 9 the goalies.
    // For animation 1 the home captain's target gives 1 and the away captain's 5, as further
    // animations go to the sidekicks. The winner and loser captains give 0 or 4 even for animation
    // 1.
    const Case cases[] = {
        {NIS_TARGET_NONE, 1, 1},           {NIS_TARGET_HOME_CAPTAIN, 1, 1},   {NIS_TARGET_AWAY_CAPTAIN, 5, 5},
        {NIS_TARGET_HOME_SIDEKICK, 2, 2},  {NIS_TARGET_AWAY_SIDEKICK, 6, 6},  {NIS_TARGET_HOME_GOALIE, 8, 8},
        {NIS_TARGET_AWAY_GOALIE, 9, 9},    {NIS_TARGET_LOSER_CAPTAIN, 4, 0},  {NIS_TARGET_WINNER_CAPTAIN, 0, 4},
        {NIS_TARGET_LOSER_SIDEKICK, 6, 2}, {NIS_TARGET_WINNER_SIDEKICK, 2, 6}, {NIS_TARGET_LOSER_GOALIE, 9, 8},
        {NIS_TARGET_WINNER_GOALIE, 8, 9},  {NIS_TARGET_STADIUM, 0, 0},
    };
    for (const Case& c : cases) {
        // Winner side 0 means that the home side won, so the loser's captain is slot 4; with side
        // 1 the two change places.
        mPlayer->mWinnerSide = 0;
        EXPECT_EQ(c.winner0, mPlayer->TargetToIndex(c.target, 1)) << c.target;
        mPlayer->mWinnerSide = 1;
        EXPECT_EQ(c.winner1, mPlayer->TargetToIndex(c.target, 1)) << c.target;
    }
    mPlayer->mWinnerSide = 1;
    // Animation 0 gives the same slots as animation 1 did in the table: these targets do not count
    // on from their base slot.
    EXPECT_EQ(4, mPlayer->TargetToIndex(NIS_TARGET_WINNER_CAPTAIN, 0));
    EXPECT_EQ(9, mPlayer->TargetToIndex(NIS_TARGET_WINNER_GOALIE, 0));

    GameInfoManager* info = GameInfoManager::CreateInstance();
    info->SetMode(GameInfoManager::GM_FRIENDLY);
    info->GetCurrentGameInfo()->mTeamIndex[0] = TEAM_ZIBBO;
    info->GetCurrentGameInfo()->mTeamIndex[1] = TEAM_BRUMM;
    info->SetStadium(STAD_ZIBBO_STADIUM);
    // The winner side is still 1 here, so the winner's filter is the name of the away team.
    EXPECT_STREQ("brumm", mPlayer->GetTargetFilter(NIS_TARGET_WINNER_CAPTAIN));
    EXPECT_STREQ("zibbo", mPlayer->GetTargetFilter(NIS_TARGET_LOSER_CAPTAIN));
    mPlayer->mWinnerSide = 0;
    EXPECT_STREQ("zibbo", mPlayer->GetTargetFilter(NIS_TARGET_WINNER_CAPTAIN));
    // Goalie scenes are not made for a team, so their filter is the word goalie whichever side is
    // meant.
    EXPECT_STREQ("goalie", mPlayer->GetTargetFilter(NIS_TARGET_LOSER_GOALIE));
    EXPECT_STREQ("zibbo_stadium", mPlayer->GetTargetFilter(NIS_TARGET_STADIUM));
    EXPECT_STREQ("", mPlayer->GetTargetFilter(NIS_TARGET_NONE));
}

TEST_F(NisPlayerTest, HomeScenesAreMirroredForTheAwaySideAndGoalScenesByTheWinner)
{
    // Two start positions on opposite sides of x = 0, so that a sign forced to one side would be
    // noticed.
    Scene("xyz_home_run_to_center.nis", {Clip("a", 31, 2.0f, 1.0f), Clip("b", 31, -3.0f, 0.5f)}, {Move(31)});
    Make();
    mPlayer->Load("run_to_center", NIS_TARGET_AWAY_CAPTAIN, NIS_NO_STADIUM_OFFSET);
    // Mirroring negates x and keeps y: (2, 1) becomes (-2, 1), and x = -3 becomes 3.
    EXPECT_FLOAT_EQ(-2.0f, mPlayer->BeginPositions()[0].x);
    EXPECT_FLOAT_EQ(1.0f, mPlayer->BeginPositions()[0].y);
    EXPECT_FLOAT_EQ(3.0f, mPlayer->BeginPositions()[1].x);
    mPlayer->Reset();
    mPlayer->Load("run_to_center", NIS_TARGET_HOME_CAPTAIN, NIS_NO_STADIUM_OFFSET);
    EXPECT_FLOAT_EQ(2.0f, mPlayer->BeginPositions()[0].x);
    mPlayer->PlayCharacterDirection();
    // This is the first dispatch in the test, so a count of 1 also shows that neither Load posted
    // such an event.
    g_pEventManager->DispatchEvents();
    EXPECT_EQ(1, mDirections);

    for (NisTarget t : {NIS_TARGET_WINNER_CAPTAIN, NIS_TARGET_LOSER_GOALIE}) {
        mPlayer->mWinnerSide = 0;
        // For winner and loser targets the name decides the direction: with "goal" in it the scene
        // is mirrored when side 0 won, without it when side 1 won.
        EXPECT_TRUE(mPlayer->IsMirrored(t, "zibbo_goal_winner.nis"));
        EXPECT_FALSE(mPlayer->IsMirrored(t, "zibbo_winner.nis"));
        mPlayer->mWinnerSide = 1;
        EXPECT_FALSE(mPlayer->IsMirrored(t, "zibbo_goal_winner.nis"));
        EXPECT_TRUE(mPlayer->IsMirrored(t, "zibbo_winner.nis"));
    }
    EXPECT_FALSE(mPlayer->IsMirrored(NIS_TARGET_HOME_CAPTAIN, "xyz_home_run_to_center.nis"));
    // A home scene without a target is mirrored; only the home target above leaves it as it was
    // made.
    EXPECT_TRUE(mPlayer->IsMirrored(NIS_TARGET_NONE, "xyz_home_entrance.nis"));
}

TEST_F(NisPlayerTest, ScenesAlternateEndsOfTheBlockAndPlayWaitsForTheReadAndTheCameraMove)
{
    // Padded to 200000 bytes, so two scenes fit into the block at once, one from each end.
    for (const char* n : {"one.nis", "two.nis", "three.nis"})
        Scene(n, {Clip("c", 31, 0.0f, 0.0f)}, {Move(31)}, 1, 200000);
    Make();
    mPlayer->Load("one", NIS_TARGET_NONE, NIS_NO_STADIUM_OFFSET);
    EXPECT_FALSE(mPlayer->Play()) << "not read yet";
    mPlayer->Update(0.0f);
    // Update has only started the read; it completes when the file system is serviced.
    EXPECT_FALSE(mPlayer->Play()) << "read started, not finished";
    Read();
    ASSERT_NE(nullptr, mPlayer->Loaded(0));
    // The read takes 32 bytes more than the file so that its start can be aligned. A start that is
    // already a multiple of 32 moves on by a full 32, hence offset 32 and not 0.
    EXPECT_EQ(32, Offset(mPlayer->Loaded(0))) << "front, moved past an aligned start";
    EXPECT_EQ(0, std::memcmp(mFiles["one.nis"].data(), mPlayer->Loaded(0)->Data(), 200000));
    ASSERT_TRUE(mPlayer->Play());

    mPlayer->Load("two", NIS_TARGET_NONE, NIS_NO_STADIUM_OFFSET);
    Read();
    ASSERT_NE(nullptr, mPlayer->Loaded(0));
    // The space is taken from the end of the block: 200000 + 32 bytes. The next line moves that
    // start up to the next multiple of 32, by a full 32 if it is one already.
    const s32 back = NisPlayer::kBlockSize - 200032;
    EXPECT_EQ(((back + 32) & ~31), Offset(mPlayer->Loaded(0))) << "back";
    EXPECT_FALSE(mPlayer->Play()) << "the first scene's camera move still runs";
    // The move of 31 keys lasts 30 / 30 = 1 second. Loading the second scene has not changed the
    // time left of the first.
    EXPECT_FLOAT_EQ(1.0f, mPlayer->TimeLeft());
    mPlayer->Update(0.5f);
    EXPECT_NEAR(0.5f, mPlayer->TimeLeft(), 1e-4f);
    // 0.5 + 0.6 = 1.1 seconds, past the end of the move, so the waiting scene may now take over.
    mPlayer->Update(0.6f);
    ASSERT_TRUE(mPlayer->Play());

    mPlayer->Load("three", NIS_TARGET_NONE, NIS_NO_STADIUM_OFFSET);
    Read();
    ASSERT_NE(nullptr, mPlayer->Loaded(0));
    EXPECT_EQ(32, Offset(mPlayer->Loaded(0))) << "front again, while the second plays at the back";
    // Comparing the whole file shows that the third scene's read left the memory of the playing
    // one alone.
    EXPECT_EQ(0, std::memcmp(mFiles["two.nis"].data(), mPlayer->Playing(0)->Data(), 200000));
}

TEST_F(NisPlayerTest, AReadThatOutrunsAResetNeverBuildsAScene)
{
    Scene("old.nis", {Clip("c", 31, 0.0f, 0.0f)}, {Move(31)}, 1, 100000);
    Scene("new.nis", {Clip("c", 31, 0.0f, 0.0f)}, {Move(31)}, 1, 150000);
    Make();
    // The started read and a reset before it completes.
    mPlayer->Load("old", NIS_TARGET_NONE, NIS_NO_STADIUM_OFFSET);
    // Starts the read of the old scene; the Reset then drops the scene while its read is still
    // under way. Both reads finish in the Read below.
    mPlayer->Update(0.0f);
    mPlayer->Reset();
    mPlayer->Load("new", NIS_TARGET_NONE, NIS_NO_STADIUM_OFFSET);
    Read();
    ASSERT_NE(nullptr, mPlayer->Loaded(0));
    EXPECT_EQ(nullptr, mPlayer->Loaded(1)) << "the stale read made no scene";
    EXPECT_STREQ("new.nis", mPlayer->Loaded(0)->Name());
    // All 150000 bytes are compared, since the old read of 100000 bytes could have been written
    // over the front part of the new scene.
    EXPECT_EQ(0, std::memcmp(mFiles["new.nis"].data(), mPlayer->Loaded(0)->Data(), 150000));
    // And one that only completes after the reset.
    mPlayer->Reset();
    mPlayer->Load("old", NIS_TARGET_NONE, NIS_NO_STADIUM_OFFSET);
    mPlayer->Update(0.0f);
    mPlayer->Reset();
    // Services the file system directly rather than through Read: this time nothing new is queued
    // when the old read completes.
    for (int i = 0; i < 64; ++i)
        zkServiceFileSystem();
    EXPECT_EQ(nullptr, mPlayer->Loaded(0));
}

TEST_F(NisPlayerTest, AReadThatCannotBeServedIsRefusedWithAnErrorAndLeavesNothingQueued)
{
    Scene("big.nis", {Clip("c", 31, 0.0f, 0.0f)}, {Move(31)}, 1, 300000);
    Scene("next.nis", {Clip("c", 31, 0.0f, 0.0f)}, {Move(31)}, 1, 200000);
    Scene("short.nis", {Clip("c", 31, 0.0f, 0.0f)}, {Move(31)});
    Named("small.nis");
    Make();
    // Written after Make, so the dictionary still holds the full size while the file has only 4
    // bytes.
    mDisc.Write("art/nis/short.nis", {0, 0, 0, 1});
    Start("big", NIS_TARGET_NONE);
    // Twelve steps of 0.1 make 1.2 seconds, beyond the 1 second move. Only the lack of space can
    // now stand in the way of the next scene, not a move that still runs.
    for (int i = 0; i < 12; ++i) // the big scene's move ends; it still shows from the front of the block
        mPlayer->Update(0.1f);
    const struct {
        const char* name;
        const char* why;
    } cases[] = {
        {"next", "it does not fit beside the scene that shows"}, // 300032 from the front, 200032 from the back
        {"short", "the file is shorter than its dictionary size"},
    };
    for (const auto& c : cases) {
        // Started before Load, so the message is caught whether it comes from Load or from the
        // read.
        zkCapturePrints prints;
        mPlayer->Load(c.name, NIS_TARGET_NONE, NIS_NO_STADIUM_OFFSET);
        Read();
        EXPECT_NE(std::string::npos, prints.Take().find(std::string("Error: cut-scene ") + c.name + ".nis is not read: " + c.why))
            << c.name;
        // A refused scene leaves the queue as well, so it does not block the scenes loaded after
        // it.
        EXPECT_EQ(nullptr, mPlayer->Queued(0)) << c.name;
        EXPECT_EQ(nullptr, mPlayer->Loaded(0)) << c.name;
    }
    EXPECT_STREQ("big.nis", mPlayer->Playing(0)->Name()) << "the scene that shows is untouched";
    mPlayer->Load("small", NIS_TARGET_NONE, NIS_NO_STADIUM_OFFSET);
    Read();
    ASSERT_NE(nullptr, mPlayer->Loaded(0)) << "a scene that fits is still read";
    EXPECT_TRUE(mPlayer->Play());
}

TEST_F(NisPlayerTest, AnimationsFillTheirTargetSlotsAndTheBallGoesWithAnimationZero)
{
    Scene("zibbo_celebrate.nis", {Clip("a", 31, 1.0f, 0.0f), Clip("b", 31, 2.0f, 0.0f)}, {Move(31)});
    Scene("goalie_save.nis", {Clip("a", 31, 1.0f, 0.0f), Clip("b", 31, 2.0f, 0.0f)}, {Move(31)});
    Make();
    // No game info exists in this test, so the away captain target picks the slots without
    // limiting the choice to a team.
    Start("celebrate", NIS_TARGET_AWAY_CAPTAIN);
    const Nis* nis = mPlayer->Playing(0);
    ASSERT_NE(nullptr, nis);
    // BallId gives the number of the animation that fills a slot: the away captain's slot 4 has
    // animation 0, the sidekick's slot 5 has animation 1.
    EXPECT_EQ(0, nis->BallId(4));
    EXPECT_EQ(1, nis->BallId(5));
    EXPECT_EQ(4, nis->MainCharacterIndex());
    mPlayer->Render();
    // Each of the ten characters is checked, so one left visible by mistake fails as well as one
    // that is missing.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(i == 4 || i == 5, mSnapshot.mCharacters[i].mVisible) << i;
    EXPECT_FLOAT_EQ(1.0f, mSnapshot.mCharacters[4].mPosition.x);
    EXPECT_FLOAT_EQ(2.0f, mSnapshot.mCharacters[5].mPosition.x);
    EXPECT_TRUE(mSnapshot.mBall.mVisible);

    mPlayer->Reset();
    Start("save", NIS_TARGET_HOME_GOALIE);
    nis = mPlayer->Playing(0);
    ASSERT_NE(nullptr, nis);
    EXPECT_EQ(0, nis->BallId(8));
    // Both animations ask for slot 8, as the goalie target does not count on. The second one finds
    // it taken and goes where the home captain's target would put animation 1, to slot 1.
    EXPECT_EQ(1, nis->BallId(1)) << "slot 8 taken: the home captain's mapping";
}

TEST_F(NisPlayerTest, AMirroredSceneTurnsFacingsNegatesXAndMirrorsTheCamera)
{
    Scene("xyz_home_entrance.nis", {Clip("a", 31, 2.0f, 1.0f, 0x1000)}, {Move(31)});
    Make();
    Start("entrance", NIS_TARGET_AWAY_CAPTAIN);
    mPlayer->Render();
    // A facing mirrored in x is half a turn less the heading: 0x8000 - 0x1000 = 0x7000.
    EXPECT_EQ(0x7000, mSnapshot.mCharacters[4].mFacingDirection);
    EXPECT_FLOAT_EQ(-2.0f, mSnapshot.mCharacters[4].mPosition.x);
    // The camera is mirrored in x only, as the characters' positions are, so the picture stays in
    // step with them.
    EXPECT_FLOAT_EQ(-1.0f, mPlayer->Camera().m_Mirror.x);
    EXPECT_FLOAT_EQ(1.0f, mPlayer->Camera().m_Mirror.y);
    EXPECT_TRUE(mPlayer->Playing(0)->Controller(4)->IsMirrored());
    // The same file is played again for the home captain, so the unmirrored values also show that
    // the first run did not change it for good.
    mPlayer->Reset();
    Start("entrance", NIS_TARGET_HOME_CAPTAIN);
    mPlayer->Render();
    EXPECT_EQ(0x1000, mSnapshot.mCharacters[0].mFacingDirection);
    EXPECT_FLOAT_EQ(1.0f, mPlayer->Camera().m_Mirror.x);
}

// Native 7 takes a frame, a type and a param, pushed in that order. Frame 45 is the middle of a
// 91-key move and frame 90 its last key. The functions are found by scene name; all_goal_02 has no
// scene of its own and stands in for a team's goal_02 scene that lacks a function.
constexpr const char* kEventScript = R"(
data f45 45.0
data f90 90.0
string type "Flash"
string param "Left"
string last "Last"
function zibbo_goal_01
    enter 0
    pushd f45
    pushs type
    pushs param
    native 7
    pushd f90
    pushs last
    pushs param
    native 7
    leave 0
    return 0
function all_goal_02
    enter 0
    pushd f45
    pushs type
    pushs last
    native 7
    leave 0
    return 0
function zibbo_cup_01
    enter 0
    pushd f45
    pushs type
    pushs param
    native 7
    leave 0
    return 0
)";

TEST_F(NisPlayerTest, ATriggerFiresInTheUpdateThatPassesItsFrameAndNeverOnTheLastKey)
{
    Scene("zibbo_goal_01.nis", {Clip("a", 91, 0.0f, 0.0f)}, {Move(91)});
    Make(kEventScript);
    Start("goal_01", NIS_TARGET_NONE);
    ASSERT_EQ(2, mPlayer->Playing(0)->NumTriggers());
    // Frame 45 of 90 is half of the 3 second move, so it is due at 1.5 seconds, and 1.4 seconds
    // must not reach it.
    for (int i = 0; i < 14; ++i) // 1.4 s of 3: time below 0.5
        mPlayer->Update(0.1f);
    g_pEventManager->DispatchEvents();
    EXPECT_TRUE(mNisEvents.empty());
    // Goes from 1.4 to 1.6 seconds. The trigger lies inside the step and on neither of its ends,
    // so rounding cannot decide the result.
    mPlayer->Update(0.2f); // spans 0.5
    g_pEventManager->DispatchEvents();
    ASSERT_EQ(1u, mNisEvents.size());
    EXPECT_EQ("Flash", mNisEvents[0].first);
    EXPECT_EQ("Left", mNisEvents[0].second);
    EXPECT_NEAR(1.4f, mPlayer->TimeLeft(), 1e-3f);
    // Four more seconds where 1.4 are left: the move has certainly come to its last key, frame 90,
    // and stayed there.
    for (int i = 0; i < 40; ++i)
        mPlayer->Update(0.1f);
    g_pEventManager->DispatchEvents();
    EXPECT_EQ(1u, mNisEvents.size()) << "the trigger on the last key never fires";
    EXPECT_EQ(0.0f, mPlayer->TimeLeft());
}

TEST_F(NisPlayerTest, OutsideTheCutSceneStateNothingAdvances)
{
    Scene("zibbo_goal_01.nis", {Clip("a", 91, 0.0f, 0.0f)}, {Move(91)});
    Make(kEventScript);
    Start("goal_01", NIS_TARGET_NONE);
    // The state is set directly, so the scene started in the cut-scene state meets another one
    // without any other change.
    zkTaskManager::m_pInstance->m_CurrState = GAMESTATE_PLAY;
    // Two seconds would pass the trigger at 1.5 if the scene advanced.
    mPlayer->Update(2.0f);
    g_pEventManager->DispatchEvents();
    EXPECT_TRUE(mNisEvents.empty());
    EXPECT_FLOAT_EQ(3.0f, mPlayer->TimeLeft());
}

TEST_F(NisPlayerTest, ACupSceneLoopsItsMoveAndFiresOncePerTurn)
{
    Scene("zibbo_cup_01.nis", {Clip("a", 91, 0.0f, 0.0f)}, {Move(91)});
    Make(kEventScript);
    Start("cup", NIS_TARGET_NONE);
    EXPECT_TRUE(mPlayer->Camera().m_bCyclic);
    // The trigger is due at 1.5, 4.5 and 7.5 seconds, well away from the start and end of the
    // steps taken, so the sum of ninety rounded 0.1 steps cannot add or lose one.
    for (int i = 0; i < 90; ++i) // 9 s: three turns
        mPlayer->Update(0.1f);
    g_pEventManager->DispatchEvents();
    EXPECT_EQ(3u, mNisEvents.size());
    EXPECT_FALSE(mPlayer->Play()) << "a looping move never ends";
}

TEST_F(NisPlayerTest, ASceneWithoutItsOwnFunctionTakesTheAllFunctionOfItsKindElseNone)
{
    Scene("zibbo_goal_02.nis", {Clip("a", 31, 0.0f, 0.0f)}, {Move(31)});
    Scene("zibbo_kickoff.nis", {Clip("a", 31, 0.0f, 0.0f)}, {Move(31)});
    Make(kEventScript);
    Start("goal_02", NIS_TARGET_NONE);
    ASSERT_EQ(1, mPlayer->Playing(0)->NumTriggers());
    // The text Last is pushed by all_goal_02 alone as its third argument, which shows both the
    // function used and the field that argument goes to.
    EXPECT_STREQ("Last", mPlayer->Playing(0)->GetTrigger(0).target);
    mPlayer->Reset();
    Start("kickoff", NIS_TARGET_NONE);
    // The kick-off has neither a function of its own nor an all_kickoff; it still plays, with no
    // triggers.
    EXPECT_EQ(0, mPlayer->Playing(0)->NumTriggers());
}

TEST_F(NisPlayerTest, TheNativesStoreTheirArgumentsAndABadNativeEndsTheScript)
{
    Scene("zibbo_goal_01.nis", {Clip("a", 31, 0.0f, 0.0f)}, {Move(31)});
    Scene("zibbo_goal_02.nis", {Clip("a", 31, 0.0f, 0.0f)}, {Move(31)});
    // The first function calls five natives once each with values that differ within a call, so
    // that two exchanged arguments show. The second one has an unknown native, 15, between two
    // good calls.
    Make(R"(
data f3 3.0
data vol 0.5
data dil 0.25
string fx "spark"
string bip "bip02"
string snd "CHARSFX_CHEER"
function zibbo_goal_01
    enter 0
    pushd f3
    pushs fx
    pushs bip
    pushbyte 1
    native 0
    pushd f3
    pushs snd
    pushbyte 7
    pushd vol
    pushs bip
    native 2
    pushd f3
    pushbyte 4
    pushbyte 2
    pushs bip
    native 3
    pushd f3
    pushbyte 5
    pushbyte 1
    native 9
    pushd f3
    pushd dil
    native 14
    leave 0
    return 0
function zibbo_goal_02
    enter 0
    pushd f3
    pushd dil
    native 14
    pushd f3
    native 15
    pushd f3
    pushd dil
    native 14
    leave 0
    return 0
)");
    Start("goal_01", NIS_TARGET_NONE);
    const Nis* nis = mPlayer->Playing(0);
    // One trigger for each native call, kept in the order of the calls.
    ASSERT_EQ(5, nis->NumTriggers());
    const Trigger& fx = nis->GetTrigger(0);
    EXPECT_EQ(NIS_TRIGGER_TYPE_EFFECT, fx.type);
    EXPECT_FLOAT_EQ(3.0f, fx.frameNumber);
    EXPECT_STREQ("spark", fx.name);
    EXPECT_STREQ("bip02", fx.target);
    EXPECT_EQ(1, fx.params.param1);
    const Trigger& snd = nis->GetTrigger(1);
    EXPECT_EQ(NIS_TRIGGER_TYPE_PLAY_SOUND, snd.type);
    EXPECT_EQ(7, snd.params.param1);
    EXPECT_FLOAT_EQ(0.5f, snd.params.float1);
    // The sound's call has no value for this field; a field that is not given holds -1.
    EXPECT_EQ(-1, snd.params.param2);
    const Trigger& dialogue = nis->GetTrigger(2);
    EXPECT_EQ(NIS_TRIGGER_TYPE_PLAY_RANDOM_DIALOGUE, dialogue.type);
    // The first of the two numbers goes to param2 and the second to param1, here and for native 9
    // below, unlike the single number of natives 0 and 2, which goes to param1.
    EXPECT_EQ(4, dialogue.params.param2);
    EXPECT_EQ(2, dialogue.params.param1);
    EXPECT_STREQ("", dialogue.name);
    const Trigger& loop = nis->GetTrigger(3);
    EXPECT_EQ(5, loop.params.param2);
    EXPECT_EQ(1, loop.params.param1);
    EXPECT_FLOAT_EQ(0.25f, nis->GetTrigger(4).params.float1);
    EXPECT_FLOAT_EQ(-1.0f, fx.params.float1);

    mPlayer->Reset();
    // Capturing begins after the first scene, so the error found is the second script's.
    zkCapturePrints prints;
    Start("goal_02", NIS_TARGET_NONE);
    EXPECT_NE(std::string::npos, prints.Take().find("Error: "));
    // The trigger made before the unknown native stays; the call after it is not reached.
    EXPECT_EQ(1, mPlayer->Playing(0)->NumTriggers()) << "the script ends at the unknown native";
}

TEST_F(NisPlayerTest, DestructionPutsTheTimeDilationBackAndForty9thTriggerIsRefused)
{
    Scene("zibbo_goal_01.nis", {Clip("a", 31, 0.0f, 0.0f)}, {Move(31)});
    std::string script = "data f3 3.0\ndata dil 0.25\nfunction zibbo_goal_01\n    enter 0\n";
    // One call more than the 48 triggers a scene can hold.
    for (int i = 0; i < 49; ++i)
        script += "    pushd f3\n    pushd dil\n    native 14\n";
    script += "    leave 0\n    return 0\n";
    zkCapturePrints prints;
    Make(script);
    Start("goal_01", NIS_TARGET_NONE);
    EXPECT_EQ(48, mPlayer->Playing(0)->NumTriggers());
    EXPECT_NE(std::string::npos, prints.Take().find("Error: "));
    // Frame 3 of 30 is due at 0.1 seconds in the 1 second move, so this step passes all 48
    // triggers.
    mPlayer->Update(0.2f);
    EXPECT_FLOAT_EQ(0.25f, zkTaskManager::m_pInstance->m_TimeDilation);
    // Reset ends the scene well before its move is over; the time dilation must return to 1 even
    // then, or the rest of the game would go on at a quarter of its speed.
    mPlayer->Reset();
    EXPECT_FLOAT_EQ(1.0f, zkTaskManager::m_pInstance->m_TimeDilation);
    EXPECT_FALSE(cCameraManager::HasCamera(&mPlayer->Camera()));
}

TEST_F(NisPlayerTest, AStopAtEndEffectEndsWhenTheNextSceneStartsATimedOneRunsOn)
{
    // The fixture does not start the particle system, so this test does so itself and takes it
    // down again at its end.
    fxParticleStartup(1536);
    EmissionManager::Startup(GLV_Particles);
    fxDefineGroup("stop_fx", 30.0f);
    fxDefineGroup("run_fx", 30.0f);
    Scene("zibbo_goal_01.nis", {Clip("a", 31, 0.0f, 0.0f)}, {Move(31)});
    Scene("zibbo_goal_02.nis", {Clip("a", 31, 0.0f, 0.0f)}, {Move(31)});
    // The last number of native 0 chooses how the effect ends: 0 with the scene, 1 on its own. The
    // third call names a character as its target with a text that is too short, so it must start
    // nothing.
    Make(R"(
data f3 3.0
string stop "stop_fx"
string run "run_fx"
string ball "ball"
string nobody "bip9"
function zibbo_goal_01
    enter 0
    pushd f3
    pushs stop
    pushs ball
    pushbyte 0
    native 0
    pushd f3
    pushs run
    pushs ball
    pushbyte 1
    native 0
    pushd f3
    pushs run
    pushs nobody
    pushbyte 1
    native 0
    leave 0
    return 0
)");
    Start("goal_01", NIS_TARGET_NONE);
    mPlayer->Update(0.2f);
    const EffectsGroup* stop = fxGetGroup("stop_fx");
    const EffectsGroup* run = fxGetGroup("run_fx");
    // An effect that stops with the scene is started under the player's owner tag, by which it can
    // be found and ended. One that runs on has owner 0, so ending the player's effects passes it
    // by.
    EXPECT_TRUE(EmissionManager::IsPlaying(NisPlayer::kEffectOwnerTag, stop));
    EXPECT_TRUE(EmissionManager::IsPlaying(0, run));
    EXPECT_FALSE(EmissionManager::IsPlaying(NisPlayer::kEffectOwnerTag, run));
    u32 runs = 0;
    // Two of the three triggers started an effect; a third one in the list would come from the
    // bip9 call.
    for (const efBaseNode* n = EmissionManager::GetContainer().GetHead(); n != nullptr; n = n->NextNode)
        ++runs;
    EXPECT_EQ(2u, runs) << "a bip target too short for a character number starts nothing";
    // One more second after the first 0.2 ends the move of the first scene, without which Play
    // would refuse the next one.
    for (int i = 0; i < 10; ++i)
        mPlayer->Update(0.1f);
    mPlayer->Load("goal_02", NIS_TARGET_NONE, NIS_NO_STADIUM_OFFSET);
    Read();
    ASSERT_TRUE(mPlayer->Play());
    EXPECT_FALSE(EmissionManager::IsPlaying(NisPlayer::kEffectOwnerTag, stop)) << "ended by the next scene";
    EXPECT_TRUE(EmissionManager::IsPlaying(0, run)) << "runs its own course";
    // The player goes before the groups and the particle system, since its scenes and effects use
    // both.
    mPlayer.reset();
    fxClearGroups();
    fxParticleShutdown();
}

TEST_F(NisPlayerTest, GoalsAndSavesSetTheWinnerSide)
{
    Make();
    // The fixture registers only its own handler, so the player has to be connected to the events
    // here.
    g_pEventManager->AddEventHandler(NisPlayer::EventHandler, mPlayer.get(), 0xFFFFFFFFu);
    // The post may give no data back, so the pointer is tested before the team is written.
    if (GoalScoredData* d = PostGameEvent<GoalScoredData>(GE_GOAL_SCORED))
        d->uTeamIndex = 1;
    g_pEventManager->DispatchEvents();
    EXPECT_EQ(1, mPlayer->mWinnerSide);
    // The data is left as it was made, which names no home goalie, so the save counts for side 1
    // and the value from the goal stands.
    PostGameEvent<GoalieSaveData>(GE_GOALIE_SAVE); // a keeper that is not the home one
    g_pEventManager->DispatchEvents();
    EXPECT_EQ(1, mPlayer->mWinnerSide);
    zkCapturePrints prints;
    // Posted without data: the handler must report it and leave the winner side as it was.
    PostGameEvent(GE_GOAL_SCORED);
    g_pEventManager->DispatchEvents();
    EXPECT_NE(std::string::npos, prints.Take().find("Error: Trying to get event data on event with none!"));
    EXPECT_EQ(1, mPlayer->mWinnerSide);
}

TEST_F(NisPlayerTest, TheDefaultDiscScenesPlayThroughWithTheirTriggers)
{
    // Replaces the temporary disc by the data in the source tree. Make is not called, as it would
    // write a dictionary of its own, and the file system starts anew to see the new root.
    DVDSetRoot(ZK_SOURCE_DIR "/data");
    zkInitFileSystem();
    zkCapturePrints prints;
    mPlayer = std::make_unique<NisPlayer>();
    // 6 scenes x 9 teams = 54, and the remaining 7 are one fly-over for each stadium.
    EXPECT_EQ(61, mPlayer->DictSize()) << "six scenes for each of the nine teams, the fly-over for each stadium";
    GameInfoManager* info = GameInfoManager::CreateInstance();
    info->SetMode(GameInfoManager::GM_FRIENDLY);
    info->GetCurrentGameInfo()->mTeamIndex[0] = TEAM_ZIBBO;
    info->GetCurrentGameInfo()->mTeamIndex[1] = TEAM_MYSTERY;
    info->SetStadium(STAD_SKARNHOLD);
    struct Case {
        const char* name;
        NisTarget target;
        const char* scene;      // the scene chosen
        std::vector<s32> slots; // the characters shown
        const char* type;       // the Type of the scene's event 71, or null
        const char* param;      // and its Param
    };
    // Team 0 is zibbo and team 1 mystery. The winner's rows give zibbo because the winner side is
    // 0 in a player that has seen no goal. The fly-over shows no characters, and a run to the
    // centre fills all four slots of its side.
    const Case cases[] = {
        {"flyby", NIS_TARGET_STADIUM, "skarnhold_flyby.nis", {}, "Flyby", ""},
        {"home_run_to_center", NIS_TARGET_HOME_CAPTAIN, "zibbo_home_run_to_center.nis", {0, 1, 2, 3},
         "EnterStadiumHome", ""},
        {"away_run_to_center", NIS_TARGET_AWAY_CAPTAIN, "mystery_away_run_to_center.nis", {4, 5, 6, 7},
         "EnterStadiumAway", ""},
        {"goal_high", NIS_TARGET_HOME_CAPTAIN, "zibbo_goal_high_01.nis", {0}, "Goal", "High"},
        {"goal_low", NIS_TARGET_AWAY_CAPTAIN, "mystery_goal_low_01.nis", {4}, "Goal", "Low"},
        {"winner", NIS_TARGET_WINNER_CAPTAIN, "zibbo_match_winner_01.nis", {0}, "Goal", "Winner"},
        {"trophy", NIS_TARGET_WINNER_CAPTAIN, "zibbo_cup_trophy_01.nis", {0}, "Goal", "Cup"},
    };
    for (const Case& c : cases) {
        // Each row starts without scenes and without events from the row before, so the counts
        // below belong to one scene.
        mPlayer->Reset();
        mNisEvents.clear();
        mPlayer->Load(c.name, c.target, NIS_NO_STADIUM_OFFSET);
        Read();
        ASSERT_TRUE(mPlayer->Play()) << c.name;
        ASSERT_NE(nullptr, mPlayer->Playing(0)) << c.name;
        EXPECT_STREQ(c.scene, mPlayer->Playing(0)->Name());
        ASSERT_NE(nullptr, mPlayer->Camera().GetActiveCameraData()) << c.name;
        // Taken right after Play, before the first update, so it is the place where the move
        // begins.
        const zkVector3 start = mPlayer->Camera().GetCameraPosition();
        // At most 150 steps of 1/60, which is 2.5 seconds. The limit is needed for the trophy
        // scene, whose looping move would never run out of time.
        for (int i = 0; i < 150 && mPlayer->TimeLeft() > 0.0f; ++i)
            mPlayer->Update(1.0f / 60.0f);
        g_pEventManager->DispatchEvents();
        const zkVector3 end = mPlayer->Camera().GetCameraPosition();
        // Only x and y are compared, so a camera that does nothing but rise or sink does not count
        // as moving.
        EXPECT_TRUE(start.x != end.x || start.y != end.y) << c.name << ": the camera moves";
        mPlayer->Render();
        for (s32 i = 0; i < 10; ++i)
            EXPECT_EQ(std::count(c.slots.begin(), c.slots.end(), i) == 1, mSnapshot.mCharacters[i].mVisible)
                << c.name << " " << i;
        if (c.type != nullptr) {
            // Exactly one event: a trigger that fires again within the 2.5 seconds fails as much
            // as one that is missing.
            ASSERT_EQ(1u, mNisEvents.size()) << c.name;
            EXPECT_EQ(c.type, mNisEvents[0].first);
            EXPECT_EQ(c.param, mNisEvents[0].second);
        }
    }
    // Covers the whole test from the making of the player on, so an error in the dictionary, the
    // script or any scene played fails here.
    EXPECT_EQ(std::string::npos, prints.Take().find("Error: "));
}

} // namespace

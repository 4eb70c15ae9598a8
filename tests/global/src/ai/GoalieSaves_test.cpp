// The goalkeeper's save road in the real physics world: shots from a table of points at a keeper whose library
// holds the synthetic saves are planned from the ball's predicted path, waited for, and saved or watched.
#include "global/src/ai/Goalie.h"

#include "global/src/ai/CharacterTweaks.h"
#include "global/src/ai/cField.h"
#include "global/src/ai/cTeam.h"
#include "tests/engine/global/src/core/zkCapturePrints.h"
#include "tests/global/src/ai/GoalieTestClips.h"
#include "tests/global/src/physics/BallTestWorld.h"

#include <vector>

namespace {

class GoalieSaveRoadTest : public BallTestWorld {
protected:
    void SetUp() override
    {
        BallTestWorld::SetUp();
        zkCapturePrints quiet; // no tuning file: the built-in values
        auto* tweaks = new GoalieTweaks("test.ini");
        for (const TweakKey<GoalieTweaks>& k : GoalieTweaks::Keys())
            StoreTweak(k.field(*tweaks), k.info.type, k.info.def);
        tweaks->fShotFatigueMax = 20.0f;
        mKeeper.m_pTweaks = tweaks;
        mKeeper.m_pTeam = g_pTeams[0];
        mKeeper.mIndex = 8;
        GoalieSave::InitData(mClips, *tweaks);
    }
    void TearDown() override
    {
        GoalieSave::ClearData();
        BallTestWorld::TearDown();
    }

    // What became of one shot.
    struct Outcome {
        eGoalieActionState planned;
        bool playMiss;
        const SaveData* save;
        float timeTilSave;
        eGoalieActionState ended;
        float energy;
        bool operator==(const Outcome&) const = default;
    };
    // A shot from `from` at the point `target` on the home goal line at 20 m/s, planned by the keeper standing
    // 0.5 m out; then the match's steps until the save starts or the keeper gives up (at most 2 s).
    Outcome Shoot(const zkVector3& from, float targetY, float targetZ, bool shouldMiss)
    {
        const float gx = std::fabs(cField::GetGoalLineX(-1.0f));
        const zkVector3 target = V3(-gx, targetY, targetZ);
        zkVector3 v = V3(target.x - from.x, target.y - from.y, target.z - from.z);
        const float scale = 20.0f / std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
        v = V3(v.x * scale, v.y * scale, v.z * scale + 2.0f); // a little lift against gravity
        Place(from, v);
        g_pBall->m_v3ShotTarget = target;
        g_pBall->m_tShotTimer.SetSeconds(1.5f);
        mKeeper.m_v3Position = V3(-gx + 0.5f, 0.0f, 0.0f);
        mKeeper.m_aActualFacingDirection = 0;
        mKeeper.mFatigue.Reset();
        mKeeper.InitActionMove();
        mKeeper.mbShouldMiss = shouldMiss;
        mKeeper.InitActionSaveSetup(true);
        Outcome o{mKeeper.mGoalieActionState, mKeeper.mbPlayMiss, mKeeper.mpSaveData, mKeeper.mfTimeTilSave,
                  GOALIEACTION_MOVE, 0.0f};
        for (int step = 0; step < 100; ++step) {
            const eGoalieActionState s = mKeeper.mGoalieActionState;
            if (s != GOALIEACTION_SAVE_SETUP && s != GOALIEACTION_SAVE_REPOSITION)
                break;
            Step();
            mKeeper.UpdateActionState(0.02f);
            if (mKeeper.mGoalieActionState == GOALIEACTION_SAVE)
                break;
        }
        o.ended = mKeeper.mGoalieActionState;
        o.energy = mKeeper.mFatigue.mfEnergyLevel;
        return o;
    }

    GoalieTest::FakeClips mClips;
    Goalie mKeeper;
};

} // namespace

TEST_F(GoalieSaveRoadTest, ShotsFromATableAreSavedOrWatchedAndTwiceAlike)
{
    const float gx = std::fabs(cField::GetGoalLineX(-1.0f));
    const struct {
        const char* what;
        zkVector3 from;
        float y, z;
        bool shouldMiss;
        eGoalieActionState ended;
        bool playMiss;
    } shots[] = {
        {"straight at the keeper", V3(-gx + 12.0f, 0.0f, 0.5f), 0.0f, 0.9f, false, GOALIEACTION_SAVE, false},
        {"low to the far post", V3(-gx + 10.0f, -3.0f, 0.2f), 0.8f, 0.4f, false, GOALIEACTION_SAVE, false},
        {"high from the side", V3(-gx + 14.0f, 4.0f, 0.5f), -0.6f, 1.3f, false, GOALIEACTION_SAVE, false},
        {"meant to score", V3(-gx + 12.0f, 0.0f, 0.5f), 0.6f, 0.9f, true, GOALIEACTION_SAVE, true},
        {"wide of the goal", V3(-gx + 12.0f, 0.0f, 0.5f), 3.5f, 0.9f, false, GOALIEACTION_MOVE, false},
    };
    std::vector<Outcome> first;
    for (int round = 0; round < 2; ++round) {
        for (size_t i = 0; i < std::size(shots); ++i) {
            const auto& c = shots[i];
            SCOPED_TRACE(c.what);
            const Outcome o = Shoot(c.from, c.y, c.z, c.shouldMiss);
            EXPECT_EQ(c.ended, o.ended);
            EXPECT_EQ(c.playMiss, o.playMiss);
            if (c.ended == GOALIEACTION_SAVE) {
                ASSERT_NE(nullptr, o.save);
                EXPECT_GT(o.timeTilSave, 0.3f);
                EXPECT_LT(o.energy, 100.0f) << "the save is paid for";
                if (c.playMiss)
                    EXPECT_FALSE(o.save->IsCatch());
                else
                    EXPECT_LT(std::fabs(mKeeper.mBlendInfo.mv3BlendedSavePos.y - mKeeper.mv3LocalContactPosition.y),
                              0.5f);
            }
            if (round == 0)
                first.push_back(o);
            else
                EXPECT_TRUE(first[i] == o) << "the same shot plans the same save";
        }
    }
}

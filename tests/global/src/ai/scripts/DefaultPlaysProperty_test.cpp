// The three default play trees over seeded random match states: every queued confidence and chance is a degree,
// the loose-ball tree always queues something, and a state evaluated twice from reset generators queues the same.
#include "global/src/ai/scripts/Plays/DefaultDefensive.h"
#include "global/src/ai/scripts/Plays/DefaultLoose.h"
#include "global/src/ai/scripts/Plays/DefaultOffensive.h"

#include "tests/global/src/ai/scripts/PlayFixture.h"

#include <random>

namespace {

// Builds 60 random states from one fixed seed and runs each of the three trees twice for each of
// the eight fielders, resetting the generators before each run. It checks general rules instead of
// expected plays: confidences and chances lie between 0 and 1, the tree's answer is its highest
// queued confidence, and both runs agree exactly. Situations are random as well, so trees also run
// outside the situation they are meant for. TearDown clears the fields that RandomState scatters
// over the fielders before the base class runs.
class DefaultPlays : public PlayFixture {
protected:
    void TearDown() override
    {
        for (auto& side : mMatch.mFielders)
            for (cFielder& f : side) {
                f.m_eFielderDesireState = FIELDERDESIRE_NEED_DESIRE;
                f.m_ePrevFielderDesireState = FIELDERDESIRE_NEED_DESIRE;
                f.m_eActionState = ACTION_NEED_ACTION;
                f.m_ePowerup = POWERUP_NONE;
                f.m_pBall = nullptr;
            }
        PlayFixture::TearDown();
    }
    // A random state: everybody somewhere on the field and moving, facing anywhere, some chasing the ball, one
    // player (or nobody) holding it or a pass in flight, random marks, situations, styles and power-ups.
    void RandomState(std::mt19937& rng)
    {
        // Every draw advances the same generator, so adding, removing or moving one changes all
        // the states that follow.
        auto uniform = [&rng](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
        auto pick = [&rng](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
        // Keeps players and ball at least half a metre inside the edges of the field.
        const float fx = cField::mv3FieldPosition.x - 0.5f;
        const float fy = cField::mv3FieldPosition.y - 0.5f;
        mB.Clear();
        for (int side = 0; side < 2; ++side) {
            for (int i = 0; i < 4; ++i) {
                cFielder& f = F(side, i);
                mB.At(side, i, uniform(-fx, fx), uniform(-fy, fy)).Moving(side, i, uniform(-7, 7), uniform(-7, 7));
                // Covers the whole range of u16, which is one full turn.
                f.m_aActualFacingDirection = static_cast<u16>(pick(65536));
                f.m_pBall = nullptr;
                f.m_eFielderDesireState = pick(3) == 0 ? FIELDERDESIRE_INTERCEPT_BALL : FIELDERDESIRE_NEED_DESIRE;
                f.m_ePrevFielderDesireState = static_cast<eFielderDesireState>(pick(NUM_FIELDERDESIRES));
                f.m_eActionState = pick(10) == 0 ? ACTION_SHOOT_TO_SCORE : ACTION_NEED_ACTION;
                f.m_ePowerup = pick(8) == 0 ? POWERUP_AEGIS : POWERUP_NONE;
                // Always a player of the other side, but several fielders may share the same mark.
                f.m_pMark = &F(1 - side, pick(4));
            }
            // Fielders' and keepers' ball pointers are all cleared before a holder is picked
            // below, so no earlier holder remains.
            mGoalies[side].m_pBall = nullptr;
            // Scaling the net's x keeps its sign, so the keeper stays on his own side. A net at x
            // = -20 would put him between -20 and -12.
            mB.KeeperAt(side, g_pTeams[side]->m_pNet->m_v3NetLocation.x * uniform(0.6f, 1.0f), uniform(-3, 3));
            mGoalies[side].mGoalieActionState = pick(6) == 0 ? GOALIEACTION_STS_RECOVER : GOALIEACTION_MOVE;
            Powerup(side, static_cast<ePowerUpType>(pick(POWERUP_NUM_TYPES)));
        }
        mB.BallAt(uniform(-fx, fx), uniform(-fy, fy));
        g_pBall->m_v3Velocity.Set(uniform(-15, 15), uniform(-15, 15), 0.0f);
        // Of 13 equally likely values, 11 and 12 leave the ball loose. A holder of 6 is fielder 2
        // of side 1, as 6 / 4 = 1 and 6 % 4 = 2.
        const int holder = pick(13); // 0-7 a fielder, 8-9 a keeper, 10 a pass in flight, else loose
        if (holder < 8)
            Hold(F(holder / 4, holder % 4));
        else if (holder < 10)
            Hold(mGoalies[holder - 8]);
        else if (holder == 10) {
            // The passer is from side 0 but the target may be anyone, including an opponent or the
            // passer himself.
            g_pBall->m_pPrevOwner = &F(0, pick(4));
            mB.PassTo(&F(pick(2), pick(4)));
        }
        const eSituation situations[3] = {SITUATION_OFFENSE, SITUATION_DEFENSE, SITUATION_LOOSE};
        // Drawn separately, so both sides may be on offence at once.
        Situation(situations[pick(3)], situations[pick(3)]);
    }
};

TEST_F(DefaultPlays, QueueDegreesAndRepeatFromResetGenerators)
{
    std::mt19937 rng(20231);
    const DecisionTreeFn trees[3] = {Fuzzy::DefaultOffensivePlay, Fuzzy::DefaultDefencePlay, Fuzzy::DefaultLoosePlay};
    int queuedAny = 0;
    for (int state = 0; state < 60; ++state) {
        RandomState(rng);
        for (int slot = 0; slot < 8; ++slot) {
            cFielder& f = F(slot / 4, slot % 4);
            for (int t = 0; t < 3; ++t) {
                SCOPED_TRACE(::testing::Message() << "state " << state << ", fielder " << slot << ", tree " << t);
                // Both runs must start from the same generator state, or random choices inside the
                // tree could make them differ.
                Reseed();
                const auto first = Run(trees[t], f);
                // Saved now because the second run overwrites mBest.
                const float best = mBest;
                Reseed();
                const auto second = Run(trees[t], f);
                EXPECT_EQ(best, mBest);
                // Has to stop the test on a mismatch, because the loop indexes second with first's
                // positions.
                ASSERT_EQ(first.size(), second.size());
                // Starting from 0 also covers an empty queue, where the tree must answer 0.
                float top = 0.0f;
                for (size_t i = 0; i < first.size(); ++i) {
                    const QueuedDesire& q = first[i];
                    EXPECT_GE(q.confidence, 0.0f);
                    EXPECT_LE(q.confidence, 1.0f);
                    EXPECT_GE(q.chance, 0.0f);
                    EXPECT_LE(q.chance, 1.0f);
                    top = std::max(top, q.confidence);
                    EXPECT_EQ(q.desire, second[i].desire);
                    // Exact comparison is intended: the same inputs and generators must repeat the
                    // same arithmetic.
                    EXPECT_EQ(q.confidence, second[i].confidence);
                    EXPECT_EQ(q.chance, second[i].chance);
                    EXPECT_TRUE(q.opt1 == second[i].opt1 && q.opt2 == second[i].opt2);
                }
                EXPECT_EQ(top, best) << "the tree answers its best confidence";
                if (trees[t] == Fuzzy::DefaultLoosePlay) {
                    EXPECT_FALSE(first.empty()) << "the loose-ball tree always queues something";
                }
                queuedAny += first.empty() ? 0 : 1;
            }
        }
    }
    // Most checks sit inside the loop over queued desires and would pass unnoticed if nothing were
    // ever queued.
    EXPECT_GT(queuedAny, 0);
}

} // namespace

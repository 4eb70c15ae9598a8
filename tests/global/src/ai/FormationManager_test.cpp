// The formation manager on built match states: the blend of its evaluators' places and scores, the in-position
// threshold, the per-update cache, the formation choice, and loading, reloading and unloading the sets.
#include "global/src/ai/FormationManager.h"

#include "global/src/ai/FormationEval.h"
#include "global/src/ai/MatchAlloc.h"
#include "tests/engine/global/src/core/zkCapturePrints.h"
#include "tests/global/src/ai/MatchBuilder.h"

#include <string>

namespace {

FormationSpec Square(float half, int key = -1)
{
    FormationSpec s;
    s.m_iKeyIndex = key;
    const float slots[4][2] = {{half, half}, {half, -half}, {-half, half}, {-half, -half}};
    for (int k = 0; k < 4; ++k)
        s.m_Positions[k].m_Location = {{{slots[k][0], slots[k][1]}}};
    s.m_v2Min = {{{-half, -half}}};
    s.m_v2Max = {{{half, half}}};
    s.m_OutRadius = 10.0f;
    return s;
}

class FormationManagerTest : public PlayerFixture {
protected:
    void SetUp() override
    {
        PlayerFixture::SetUp();
        for (int k = 0; k < 4; ++k) {
            mBuild.At(0, k, k < 2 ? 5.0f : -5.0f, k % 2 == 0 ? 5.0f : -5.0f);
            mBuild.At(1, k, k < 2 ? -5.0f : 5.0f, k % 2 == 0 ? -5.0f : 5.0f);
        }
        mBuild.BallAt(0.0f, 0.0f);
    }
    void TearDown() override
    {
        for (cTeam* team : g_pTeams)
            team->m_pFormationManager->DeleteEvaluators();
        mBuild.Clear();
        PlayerFixture::TearDown();
    }
    FormationManager& Manager() { return *g_pTeams[0]->m_pFormationManager; }
    // An evaluator of the kind on a formation in memory, anchored at fielder 0.
    template <typename Eval, typename... Args>
    Eval* Install(eFormationType type, Args... args)
    {
        auto* eval = NewMatchObject<Eval>(&Manager(), args...);
        eval->m_pKeyPlayer = &F(0, 0);
        FormationEval::Destroy(Manager().m_pFormations[type]);
        Manager().m_pFormations[type] = eval;
        return eval;
    }
    // A fresh answer for fielder 3.
    zkVector3 Target(float ballWeight, bool* inPosition = nullptr)
    {
        Manager().m_CachedPositions[3].bCacheIsValid = false;
        zkVector3 out;
        const bool in = Manager().CalculateFielderPosition(out, &F(0, 3), false, ballWeight);
        if (inPosition != nullptr)
            *inPosition = in;
        return out;
    }

    MatchBuilder mBuild{mMatch};
    FormationSpec mSmall = Square(5.0f);
    FormationSpec mLarge = Square(6.0f);
};

// A file with the six formations of set 0 and one ball formation in each of sets 1 to 3.
std::string FixtureFile()
{
    std::string text = "Number Of Formation Sets = 4\n";
    int id = 0;
    for (int set = 0; set < 4; ++set) {
        text += "[FORMATION_SET" + std::to_string(set) + "]\n";
        for (int f = 0; f < (set == 0 ? 6 : 1); ++f, ++id) {
            const std::string p = "F" + std::to_string(f) + "_";
            text += p + "NAME = Form" + std::to_string(id) + "\n" + p + "KEY_POS = " + (set == 0 ? "-1" : "0") + "\n";
            for (int k = 0; k < 4; ++k)
                text += p + "P" + std::to_string(k) + "_X = " + std::to_string(1.0f + 0.5f * k) + "\n" + p + "P" +
                        std::to_string(k) + "_Y = " + std::to_string(0.1f * id) + "\n";
        }
    }
    return text;
}

} // namespace

TEST_F(FormationManagerTest, TheBallFormationTakesItsShareAndTheRestIsSharedByTheOthers)
{
    Install<FormationDefensive>(FTYPE_DEFENSIVE, &mSmall);
    Install<FormationOffensive>(FTYPE_OFFENSIVE, &mSmall);
    Install<FormationBallPosition>(FTYPE_BALLPOSITION, &mLarge, static_cast<FormationSet*>(nullptr));
    // At the team centre x 0 the defensive and offensive formations weigh 0.5 each; both place fielder 3 on
    // (-5, -5), the ball formation on (-7, -7).
    mBuild.BallAt(6.0f, 0.0f); // ball weight 1 - 6 / 10 = 0.4: the others keep 0.6
    zkVector3 t = Target(1.0f);
    EXPECT_NEAR(0.4f * -7.0f + 0.6f * -5.0f, t.x, 1e-4f);
    EXPECT_NEAR(0.4f * -7.0f + 0.6f * -5.0f, t.y, 1e-4f);
    EXPECT_EQ(0.0f, t.z);
    mBuild.BallAt(4.0f, 0.0f); // 0.6: at one half or more the ball formation counts whole
    t = Target(1.0f);
    EXPECT_NEAR(-7.0f, t.x, 1e-4f);
    t = Target(0.5f); // the caller's weight scales it
    EXPECT_NEAR(0.5f * -7.0f + 0.5f * -5.0f, t.x, 1e-4f);
}

TEST_F(FormationManagerTest, AScoreOfThreeTenthsIsInPositionAndAnswersAreKeptForTheUpdate)
{
    Install<FormationBallPosition>(FTYPE_BALLPOSITION, &mSmall, static_cast<FormationSet*>(nullptr));
    // Fielder 3 stands on its place (score 1) and the ball on the key location (weight 1).
    bool in = false;
    const zkVector3 t = Target(0.3f, &in);
    EXPECT_TRUE(in) << "0.3 x 1";
    EXPECT_NEAR(0.3f * -5.0f, t.x, 1e-5f);
    Target(0.29f, &in);
    EXPECT_FALSE(in);

    // Within one update the first answer stands, whatever is asked. (No formation choice in these updates.)
    Manager().m_tSelectFormationsTimer.SetSeconds(100.0f);
    zkVector3 again;
    EXPECT_FALSE(Manager().CalculateFielderPosition(again, &F(0, 3), true, 1.0f));
    EXPECT_NEAR(0.29f * -5.0f, again.x, 1e-5f);
    Manager().Update(0.02f);
    EXPECT_TRUE(Manager().CalculateFielderPosition(again, &F(0, 3), true, 1.0f));
    EXPECT_TRUE(g_pTeams[0]->CalculateFormationPosition(again, &F(0, 3), false, 0.0f)) << "through the team";

    // Without evaluators: the centre spot, not in position.
    Manager().DeleteEvaluators();
    Manager().Update(0.02f);
    EXPECT_FALSE(Manager().CalculateFielderPosition(again, &F(0, 3), true, 1.0f));
    EXPECT_EQ(0.0f, again.x);
}

TEST_F(FormationManagerTest, LoadingChoosesTheScriptsFormationsAndAFailedReloadKeepsThem)
{
    TempDisc disc;
    disc.LoadFormations(FixtureFile());
    ASSERT_EQ(4, FormationManager::m_NumFormationSets);
    for (cTeam* team : g_pTeams) {
        FormationEval* const* evals = team->m_pFormationManager->m_pFormations;
        ASSERT_NE(nullptr, evals[FTYPE_DEFENSIVE]);
        EXPECT_EQ(FORMATION_OFF_DEF_22_SQUARE, evals[FTYPE_DEFENSIVE]->m_pFormationSpec->m_ID);
        EXPECT_EQ(FORMATION_OFF_DEF_22_TRAPEZE, evals[FTYPE_OFFENSIVE]->m_pFormationSpec->m_ID);
        EXPECT_EQ(FSET_BALL_MODERATE, static_cast<FormationBallPosition*>(evals[FTYPE_BALLPOSITION])->m_pFormationSet->m_ID);
    }
    EXPECT_EQ(nullptr, FormationManager::GetFormationSpec(static_cast<eFormation>(9))) << "not in the file";
    EXPECT_EQ(nullptr, FormationManager::GetFormationSpec(FORMATION_NONE));
    EXPECT_EQ(nullptr, FormationManager::GetFormationSet(FSET_NONE));
    EXPECT_EQ(nullptr, FormationManager::GetFormationSet(NUM_FORMATION_SETS));

    // The same formation keeps its evaluator; another replaces it; -1 drops it; one not loaded has no formation.
    FormationEval* defensive = Manager().m_pFormations[FTYPE_DEFENSIVE];
    Manager().SetNewFormationEval(FTYPE_DEFENSIVE, FORMATION_OFF_DEF_22_SQUARE);
    EXPECT_EQ(defensive, Manager().m_pFormations[FTYPE_DEFENSIVE]);
    FormationEval* ball = Manager().m_pFormations[FTYPE_BALLPOSITION];
    Manager().SetNewFormationEval(FTYPE_BALLPOSITION, FSET_BALL_MODERATE);
    EXPECT_EQ(ball, Manager().m_pFormations[FTYPE_BALLPOSITION]);
    Manager().SetNewFormationEval(FTYPE_DEFENSIVE, FORMATION_OFF_DEF_31);
    EXPECT_EQ(FORMATION_OFF_DEF_31, Manager().m_pFormations[FTYPE_DEFENSIVE]->m_pFormationSpec->m_ID);
    Manager().SetNewFormationEval(FTYPE_OFFENSIVE, FORMATION_BAL_AGG_DEFENSIVEMIDCENTRE);
    EXPECT_EQ(nullptr, Manager().m_pFormations[FTYPE_OFFENSIVE]->m_pFormationSpec);
    Manager().SetNewFormationEval(FTYPE_OFFENSIVE, FORMATION_NONE);
    EXPECT_EQ(nullptr, Manager().m_pFormations[FTYPE_OFFENSIVE]);

    // A reload that reads nothing keeps what is loaded and the evaluators.
    const FormationSpec* square = FormationManager::GetFormationSpec(FORMATION_OFF_DEF_22_SQUARE);
    disc.Remove(FormationManager::kFileName);
    FormationManager::LoadFormationSets();
    EXPECT_EQ(square, FormationManager::GetFormationSpec(FORMATION_OFF_DEF_22_SQUARE));
    EXPECT_EQ(FORMATION_OFF_DEF_31, Manager().m_pFormations[FTYPE_DEFENSIVE]->m_pFormationSpec->m_ID);
    // One that reads something replaces them and chooses again.
    disc.LoadFormations(FixtureFile());
    EXPECT_EQ(FORMATION_OFF_DEF_22_SQUARE, Manager().m_pFormations[FTYPE_DEFENSIVE]->m_pFormationSpec->m_ID);
    EXPECT_NE(nullptr, Manager().m_pFormations[FTYPE_OFFENSIVE]);

    FormationManager::UnloadFormationSets();
    EXPECT_EQ(0, FormationManager::m_NumFormationSets);
    for (cTeam* team : g_pTeams)
        for (FormationEval* eval : team->m_pFormationManager->m_pFormations)
            EXPECT_EQ(nullptr, eval);
}

TEST_F(FormationManagerTest, TheFirstUpdateChoosesAndTheCentreIsInTheTeamFrame)
{
    TempDisc disc;
    disc.Write(FormationManager::kFileName, FixtureFile());
    {
        // Loading without teams chooses nothing yet.
        cTeam* teams[2] = {g_pTeams[0], g_pTeams[1]};
        g_pTeams[1] = nullptr;
        FormationManager::LoadFormationSets();
        g_pTeams[1] = teams[1];
    }
    EXPECT_EQ(nullptr, Manager().m_pFormations[FTYPE_DEFENSIVE]);
    mBuild.At(0, 0, 9.0f, 5.0f);
    mBuild.At(1, 0, -9.0f, -5.0f);
    for (cTeam* team : g_pTeams)
        team->m_pFormationManager->Update(0.02f);
    EXPECT_NE(nullptr, Manager().m_pFormations[FTYPE_DEFENSIVE]);
    EXPECT_NEAR(1.0f, Manager().m_v2AIFielderCenter.x, 1e-5f);
    EXPECT_NEAR(1.0f, g_pTeams[1]->m_pFormationManager->m_v2AIFielderCenter.x, 1e-5f) << "the away side's view";
    const float next = Manager().m_tSelectFormationsTimer.GetSeconds();
    EXPECT_GE(next, 10.0f);
    EXPECT_LE(next, 10.2f + 1.0f / 1024.0f);
}

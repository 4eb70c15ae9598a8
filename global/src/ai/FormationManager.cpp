// The teams' formation managers and the loaded formation sets.
#include "global/src/ai/FormationManager.h"

#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/core/zkMath.h"
#include "global/src/ai/FormationEval.h"
#include "global/src/ai/Fielder.h"
#include "global/src/ai/cTeam.h"
#include "global/src/ai/scripts/FormationScript.h"

// Each team's evaluators work on one array of sets shared by both teams. Loading and unloading are
// ordered around the evaluators' pointers into that array: evaluators go first, then the old sets,
// and new choices are made only once the new array is in place. Update rechooses formations when
// its timer runs out, refreshes the team's centre, runs the evaluators and drops the cached
// targets. CalculateFielderPosition then blends the evaluators on demand and keeps its answer for
// each fielder until the next Update.
FormationSet* FormationManager::m_FormationSetArray = nullptr;
int FormationManager::m_NumFormationSets = 0;

namespace {

constexpr float kSelectSeconds = 10.0f;
constexpr float kSelectJitterSeconds = 0.2f;

bool s_bKickoffFallbackReported = false; // since the last load

// The kick-off spots used when the file has none: slot 0 is the kicker's, on the centre spot with the advantage.
FormationSpec BuiltInKickoff(eFormation kickoff)
{
    // Indexed by kick-off kind (0 neutral, 1 advantage), slot, then x and y.
    static const float kSpots[2][4][2] = {
        {{-4.0f, 2.5f}, {-4.0f, -2.5f}, {-9.0f, 5.0f}, {-9.0f, -5.0f}},
        {{-0.5f, 0.0f}, {-2.5f, 6.0f}, {-9.0f, 5.0f}, {-9.0f, -5.0f}},
    };
    FormationSpec spec;
    spec.m_ID = kickoff;
    const int k = kickoff == FORMATION_OFF_DEF_KICKOFF_ADVANTAGE ? 1 : 0;
    for (int s = 0; s < FormationSpec::kNumPositions; ++s)
        spec.m_Positions[s].m_Location = {{{kSpots[k][s][0], kSpots[k][s][1]}}};
    return spec;
}

void ForEachManager(void (*fn)(FormationManager&))
{
    // Unless both teams exist neither is visited, so a load at such a time only swaps the array.
    if (g_pTeams[0] == nullptr || g_pTeams[1] == nullptr)
        return;
    for (cTeam* team : g_pTeams)
        if (team->m_pFormationManager != nullptr)
            fn(*team->m_pFormationManager);
}

} // namespace

FormationManager::FormationManager(cTeam* team) : m_pTeam(team) {}

FormationManager::~FormationManager()
{
    DeleteEvaluators();
}

void FormationManager::DeleteEvaluators()
{
    for (FormationEval*& eval : m_pFormations)
        FormationEval::Destroy(eval);
}

void FormationManager::LoadFormationSets()
{
    s_bKickoffFallbackReported = false;
    int count = 0;
    FormationSet* sets = FormationSet::LoadFormationSets(kFileName, count);
    // A null result also covers a file whose set count is missing, zero or negative; the message
    // appears only when older sets remain in use.
    if (sets == nullptr) {
        if (m_NumFormationSets > 0)
            zkPrintf("Reload of FormationSets.ini failed, but we've got some loaded already.\n");
        return;
    }
    // The evaluators hold unowned pointers to formations and sets in the old array, so they must
    // be gone before it is freed. The new choice comes last because it looks its ids up in the new
    // array.
    ForEachManager([](FormationManager& m) { m.DeleteEvaluators(); });
    FormationSet::FreeSets(m_FormationSetArray, m_NumFormationSets);
    m_FormationSetArray = sets;
    m_NumFormationSets = count;
    ForEachManager([](FormationManager& m) { m.ChooseNewFormations(); });
}

void FormationManager::UnloadFormationSets()
{
    ForEachManager([](FormationManager& m) { m.DeleteEvaluators(); });
    FormationSet::FreeSets(m_FormationSetArray, m_NumFormationSets);
    m_FormationSetArray = nullptr;
    // With the count at 0, both lookups below return null without touching the array.
    m_NumFormationSets = 0;
}

FormationSpec* FormationManager::GetFormationSpec(eFormation specType)
{
    // Ids run on from one set to the next, so at most one set holds a given id.
    for (int s = 0; s < m_NumFormationSets; ++s)
        if (FormationSpec* spec = m_FormationSetArray[s].GetFormationSpecFromID(specType))
            return spec;
    return nullptr;
}

FormationSet* FormationManager::GetFormationSet(eFormationSet setID)
{
    return setID >= 0 && setID < m_NumFormationSets ? &m_FormationSetArray[setID] : nullptr;
}

const FormationSpec* FormationManager::GetKickoffFormationSpec(eFormation kickoff)
{
    if (const FormationSpec* spec = GetFormationSpec(kickoff))
        return spec;
    // Built at the first need and kept, so these pointers outlive a reload, unlike those to loaded
    // formations. Any kick-off other than the advantage one gets the neutral spots.
    static FormationSpec builtIn[2] = {BuiltInKickoff(FORMATION_OFF_DEF_KICKOFF_NEUTRAL),
                                       BuiltInKickoff(FORMATION_OFF_DEF_KICKOFF_ADVANTAGE)};
    if (!s_bKickoffFallbackReported) {
        zkPrintf("Error: %s has no kick-off formation %d; the built-in kick-off spots are used\n", kFileName,
                 static_cast<int>(kickoff));
        s_bKickoffFallbackReported = true;
    }
    return &builtIn[kickoff == FORMATION_OFF_DEF_KICKOFF_ADVANTAGE ? 1 : 0];
}

void FormationManager::Replace(eFormationType formType, FormationEval* eval)
{
    FormationEval::Destroy(m_pFormations[formType]);
    m_pFormations[formType] = eval;
}

void FormationManager::SetNewFormationEval(eFormationType formType, eFormation formID)
{
    if (formType < 0 || formType >= NUM_FORMATION_TYPES)
        return;
    FormationEval* current = m_pFormations[formType];
    if (formID == FORMATION_NONE) {
        Replace(formType, nullptr);
        return;
    }
    // Keeping the evaluator also keeps its slot assignment and sort timer. One whose id was not
    // loaded has no formation to compare and is built again.
    if (current != nullptr && current->m_pFormationSpec != nullptr && current->m_pFormationSpec->m_ID == formID)
        return;
    Replace(formType, FormationEval::Create(this, formType, FSET_NONE, formID));
}

void FormationManager::SetNewFormationEval(eFormationType formType, eFormationSet formSetID)
{
    if (formType < 0 || formType >= NUM_FORMATION_TYPES)
        return;
    if (formSetID == FSET_NONE) {
        Replace(formType, nullptr);
        return;
    }
    // The cast holds because this entry is only filled through Create with the ball-position type.
    // An evaluator built from a single formation has no set here and is replaced.
    if (formType == FTYPE_BALLPOSITION && m_pFormations[formType] != nullptr) {
        const FormationSet* set = static_cast<FormationBallPosition*>(m_pFormations[formType])->m_pFormationSet;
        if (set != nullptr && set->m_ID == formSetID)
            return;
    }
    Replace(formType, FormationEval::Create(this, formType, formSetID, FORMATION_NONE));
}

void FormationManager::ChooseNewFormations()
{
    // All three choices are made before any is applied, so replacing one evaluator cannot sway the
    // next choice. The casts below pick the formation or the set overload.
    const s32 defensive = Fuzzy::GetBestDefensiveFormation(m_pTeam).GetInt();
    const s32 offensive = Fuzzy::GetBestOffensiveFormation(m_pTeam).GetInt();
    const s32 ballSet = Fuzzy::GetBestBallFormationSet(m_pTeam).GetInt();
    SetNewFormationEval(FTYPE_DEFENSIVE, static_cast<eFormation>(defensive));
    SetNewFormationEval(FTYPE_OFFENSIVE, static_cast<eFormation>(offensive));
    SetNewFormationEval(FTYPE_BALLPOSITION, static_cast<eFormationSet>(ballSet));
}

void FormationManager::Update(float fDeltaT)
{
    if (m_tSelectFormationsTimer.Countdown(fDeltaT, 0.0f)) {
        ChooseNewFormations();
        m_tSelectFormationsTimer.SetSeconds(kSelectSeconds + zkRandomf(kSelectJitterSeconds, &zkDefaultSeed));
    }

    zkVector2 sum = {};
    int n = 0;
    for (int i = 0; i < 4; ++i) {
        if (const cFielder* f = m_pTeam != nullptr ? m_pTeam->GetFielder(i) : nullptr) {
            sum = {{{sum.x + f->m_v3Position.x, sum.y + f->m_v3Position.y}}};
            ++n;
        }
    }
    // The away side's frame is the field turned half round, so both coordinates change sign. Four
    // away fielders summing to (20, -8) give a scale of -0.25 and a centre of (-5, 2); without
    // fielders the centre is (0, 0).
    const float sign = m_pTeam != nullptr && m_pTeam->m_nSide == AWAY ? -1.0f : 1.0f;
    const float scale = n > 0 ? sign / static_cast<float>(n) : 0.0f;
    m_v2AIFielderCenter = {{{scale * sum.x, scale * sum.y}}};

    for (FormationEval* eval : m_pFormations)
        if (eval != nullptr)
            eval->Update(fDeltaT);
    // Cleared after the evaluators have moved on, so the next request for each fielder blends
    // their new state.
    for (CachedPosition& cached : m_CachedPositions)
        cached.bCacheIsValid = false;
}

bool FormationManager::CalculateFielderPosition(zkVector3& v3DestPosition, cFielder* pFielder, bool bInPosition,
                                                float fBallPosFormationWeight)
{
    const int index = pFielder != nullptr ? pFielder->m_ID : -1;
    const bool cacheable = index >= 0 && index < 4;
    // The cache is keyed by fielder alone: the first call after an Update settles the answer, and
    // later calls get it whatever flag or weight they pass.
    if (cacheable && m_CachedPositions[index].bCacheIsValid) {
        v3DestPosition = m_CachedPositions[index].vPosition;
        return m_CachedPositions[index].bInPosition;
    }
    float weight[NUM_FORMATION_TYPES] = {};
    zkVector3 extrapolated[NUM_FORMATION_TYPES] = {};
    zkVector3 plain[NUM_FORMATION_TYPES] = {};
    for (int t = 0; t < NUM_FORMATION_TYPES; ++t) {
        FormationEval* eval = m_pFormations[t];
        if (eval == nullptr || eval->m_pFormationSpec == nullptr || pFielder == nullptr)
            continue;
        weight[t] = eval->GetWeight();
        // The extrapolated place becomes the target to run to, while the plain one is what the
        // fielder's present position is scored against.
        eval->CalculateDesiredLocation(extrapolated[t], pFielder, true);
        eval->CalculateDesiredLocation(plain[t], pFielder, false);
    }
    float& ball = weight[FTYPE_BALLPOSITION];
    // The snap to 1 comes before the caller's scale. With weights of 0.6 ball, 0.8 defensive and
    // 0.2 offensive and a scale of 0.75, ball becomes 1 and then 0.75, and the others shrink by
    // 0.25 to 0.2 and 0.05, so the total is still 1.
    if (ball >= 0.5f)
        ball = 1.0f;
    ball *= fBallPosFormationWeight;
    weight[FTYPE_DEFENSIVE] *= 1.0f - ball;
    weight[FTYPE_OFFENSIVE] *= 1.0f - ball;

    zkVector3 target = {};
    float score = 0.0f;
    for (int t = 0; t < NUM_FORMATION_TYPES; ++t) {
        // A missing evaluator leaves its weight at 0, so this test also guards the pointer used
        // below. With a null fielder every weight is 0, giving the origin and false.
        if (weight[t] == 0.0f)
            continue;
        target = {{{target.x + weight[t] * extrapolated[t].x, target.y + weight[t] * extrapolated[t].y, 0.0f}}};
        score += weight[t] * m_pFormations[t]->IsFielderInPosition(pFielder, plain[t], bInPosition);
    }
    const bool inPosition = score >= kInPositionScore;
    v3DestPosition = target;
    if (cacheable)
        m_CachedPositions[index] = {true, inPosition, target};
    return inPosition;
}

// The save library: building it from the keeper's clips, the grid over the goal mouth, blending and the searches.
#include "global/src/ai/GoalieSave.h"

#include "engine/global/src/core/zkAVLTree.h"
#include "global/src/ai/AIRandomState.h"
#include "global/src/ai/AnimTables.h"
#include "global/src/ai/CharacterTweaks.h"
#include "global/src/ai/Goalie.h"
#include "global/src/ai/cAnimInventory.h"
#include "global/src/ai/cField.h"
#include "global/src/db/GameInfoManager.h"
#include "global/src/physics/PhysicsBall_local.h"
#include "global/src/triggers/CharacterTriggerHandler.h"

#include <algorithm>
#include <cmath>
#include <cstring>

bool GoalieSave::mbInitialized = false;
u32 GoalieSave::muNumSaveEntries = 0;
SaveData* GoalieSave::mpSaveTable = nullptr;
u32 GoalieSave::muNumPositionEntries = 0;
SavePositionData* GoalieSave::mpPositionTable = nullptr;
u32 GoalieSave::muSTSGoalIndexStart = 0;
u32 GoalieSave::muSTSGoalCount = 0;
u32 GoalieSave::muSTSMissIndexStart = 0;
u32 GoalieSave::muSTSMissCount = 0;
u32 GoalieSave::muSTSSaveIndexStart = 0;
u32 GoalieSave::muSTSSaveCount = 0;
u32 GoalieSave::muMissChipIndexStart = 0;
u32 GoalieSave::muMissChipCount = 0;
f32 GoalieSave::mfCrouchDuration = 0.0f;
f32 GoalieSave::mfCatchAllowDistSq = 0.25f;

using BallMath::Add;
using BallMath::Scale;
using BallMath::Sub;
using BallMath::Vec;

namespace {
constexpr int kGridColumns = 7;
constexpr int kGridRows = 5;
constexpr int kNumSaves = kNumSaveInfoRows - 1;
constexpr f32 fDefaultMilestoneValues[2] = {0.4f, 0.7f}; // crouch, takeoff: fractions of the contact time
// A blend walk longer than this means the clips break the table's ordering; the walk stops there.
constexpr int kMaxColumnSteps = 16;

zkAVLTree<s32, SaveData*> gSaveMap;
SaveList gSaveGrid[kGridColumns][kGridRows];

f32 Lerp(f32 a, f32 b, f32 t)
{
    return a + t * (b - a);
}

f32 DistSqYZ(const zkVector3& a, const zkVector3& b)
{
    const f32 dy = a.y - b.y;
    const f32 dz = a.z - b.z;
    return dy * dy + dz * dz;
}

SaveData* Link(const SaveData* s, int dir)
{
    return s->mpConnectedSaveData[dir];
}

// The last save reached from s along `dir`.
SaveData* EndOf(SaveData* s, int dir)
{
    while (Link(s, dir) != nullptr)
        s = Link(s, dir);
    return s;
}

// The saves of s's column around height z: lower.z <= z <= upper.z inside the column, both the end save beyond.
struct Bracket {
    SaveData* lower;
    SaveData* upper;
};
Bracket BracketZ(f32 z, SaveData* n)
{
    SaveData* lo = n;
    SaveData* hi = n;
    while (hi != nullptr && z > hi->mv3SavePos.z) {
        lo = hi;
        hi = Link(hi, SAVE_CONNECT_UP);
    }
    while (lo != nullptr && z < lo->mv3SavePos.z) {
        hi = lo;
        lo = Link(lo, SAVE_CONNECT_DOWN);
    }
    if (lo == nullptr)
        return {hi, hi};
    if (hi == nullptr)
        return {lo, lo};
    return {lo, hi};
}

void CopyTimes(SaveBlendInfo& info, const SaveData* s)
{
    for (int m = 0; m < SAVE_MILESTONE_COUNT; ++m)
        info.mfMilestoneTime[m] = s->MilestoneTime(m);
}

// Milestone times between two saves: a milestone the first lacks stays missing.
void LerpTimes(f32* out, const SaveData* lower, const SaveData* upper, f32 t)
{
    for (int m = 0; m < SAVE_MILESTONE_COUNT; ++m) {
        const f32 a = lower->MilestoneTime(m);
        out[m] = a <= 0.001f ? 0.0f : Lerp(a, upper->MilestoneTime(m), t);
    }
}

// One column of the blend: its slots (lower, upper), weight, milestone times and height.
struct ColumnBlend {
    SaveData* lowerSlot = nullptr;
    SaveData* upperSlot = nullptr;
    f32 weight = 0.0f;
    f32 times[SAVE_MILESTONE_COUNT] = {};
    f32 height = 0.0f;
};
ColumnBlend BlendColumn(const Bracket& b, f32 t, f32 targetZ)
{
    ColumnBlend c;
    const SaveData* only = nullptr;
    if (t > 0.999f)
        only = b.upper;
    else if (t < 0.001f)
        only = b.lower;
    if (only != nullptr) {
        c.lowerSlot = const_cast<SaveData*>(only);
        for (int m = 0; m < SAVE_MILESTONE_COUNT; ++m)
            c.times[m] = only->MilestoneTime(m);
        c.height = only->mv3SavePos.z;
        return c;
    }
    c.lowerSlot = b.lower;
    c.upperSlot = b.upper;
    c.weight = t;
    LerpTimes(c.times, b.lower, b.upper, t);
    c.height = targetZ;
    return c;
}

f32 ColumnT(const Bracket& b, f32 z)
{
    if (b.lower == b.upper)
        return 0.0f;
    return (z - b.lower->mv3SavePos.z) / (b.upper->mv3SavePos.z - b.lower->mv3SavePos.z);
}

// One column of saves around c answers the target alone.
SaveData* SingleColumn(SaveBlendInfo& info, const zkVector3& target, SaveData* c)
{
    const Bracket b = BracketZ(target.z, c);
    info.mpSaveData[SAVE_BLEND_PRIMARY] = b.lower;
    if (b.lower == b.upper) {
        const SaveData* s = b.lower;
        info.mv3BlendedSavePos = s->mv3SavePos;
        CopyTimes(info, s);
        if (Link(s, SAVE_CONNECT_UP) == nullptr && Link(s, SAVE_CONNECT_DOWN) == nullptr) {
            // A save without a column reaches toward the target by at most 0.1 each way.
            auto reach = [](f32 from, f32 to) {
                if (std::fabs(to - from) <= 0.1f)
                    return to;
                return from + (to > from ? 0.1f : -0.1f);
            };
            info.mv3BlendedSavePos.y = reach(s->mv3SavePos.y, target.y);
            info.mv3BlendedSavePos.z = reach(s->mv3SavePos.z, target.z);
        }
    } else {
        const f32 t = ColumnT(b, target.z);
        if (t >= 0.999f) {
            info.mpSaveData[SAVE_BLEND_PRIMARY] = b.upper;
            info.mv3BlendedSavePos = b.upper->mv3SavePos;
            CopyTimes(info, b.upper);
        } else if (t <= 0.001f) {
            info.mv3BlendedSavePos = b.lower->mv3SavePos;
            CopyTimes(info, b.lower);
        } else {
            info.mfSaveBlendPrimary = t;
            info.mpSaveData[SAVE_BLEND_PRIMARY_UP] = b.upper;
            info.mv3BlendedSavePos.y = Lerp(b.lower->mv3SavePos.y, b.upper->mv3SavePos.y, t);
            info.mv3BlendedSavePos.z = target.z;
            LerpTimes(info.mfMilestoneTime, b.lower, b.upper, t);
        }
    }
    SaveData* rep = info.mfSaveBlendPrimary < 0.5f ? info.mpSaveData[SAVE_BLEND_PRIMARY]
                                                    : info.mpSaveData[SAVE_BLEND_PRIMARY_UP];
    info.mv3BlendedSavePos.x = rep->mv3SavePos.x;
    return rep;
}

bool LeftOf(f32 y, const Bracket& b)
{
    return y <= b.lower->mv3SavePos.y || y <= b.upper->mv3SavePos.y;
}
bool RightOf(f32 y, const Bracket& b)
{
    return y >= b.lower->mv3SavePos.y || y >= b.upper->mv3SavePos.y;
}

// Keeps the cells' candidate list sorted by distance; equal distances keep their order of arrival.
void InsertSorted(MyMiniData* list, int& count, const MyMiniData& entry)
{
    int at = 0;
    while (at < count && list[at].dist <= entry.dist)
        ++at;
    for (int i = count; i > at; --i)
        list[i] = list[i - 1];
    list[at] = entry;
    ++count;
}

// The library's view of a keeper's clips.
class CharacterClips final : public SaveClipSource {
public:
    explicit CharacterClips(const Goalie* g) : mpGoalie(g) {}
    f32 GetClipSeconds(s32 animID) const override
    {
        const cSAnim* clip = mpGoalie->m_pAnimInventory != nullptr ? mpGoalie->m_pAnimInventory->GetAnim(animID)
                                                                    : nullptr;
        return clip != nullptr ? clip->GetDuration() : 0.0f;
    }
    void VisitTriggers(s32 animID, bool (*visitor)(f32, f32, u32, f32, void*), void* user) const override
    {
        GetAnimTriggerInfo(mpGoalie, animID, visitor, user);
    }
    zkVector3 GetBallJointAt(s32 animID, f32 t) const override
    {
        zkVector3 p = {};
        mpGoalie->GetJointPositionFuture(&p, animID, mpGoalie->m_nBallJointIndex, t, true, true, false);
        return p;
    }
    zkVector3 GetRootAt(s32 animID, f32 t) const override
    {
        zkVector3 p = {};
        mpGoalie->GetJointPositionFuture(&p, animID, -1, t, true, true, false);
        return p;
    }

private:
    const Goalie* mpGoalie;
};

f32 FatigueOf(u32 type, const GoalieTweaks& tw)
{
    if (type & SAVE_TYPE_CATCH)
        return tw.fShotFatigueStandCatch;
    if (type & SAVE_TYPE_DIVE_CATCH)
        return tw.fShotFatigueDiveCatch;
    if (type & SAVE_TYPE_DEFLECT)
        return tw.fShotFatigueStandDeflect;
    if (type & SAVE_TYPE_DIVE_DEFLECT)
        return tw.fShotFatigueDiveDeflect;
    if (type & SAVE_TYPE_PUNCH)
        return tw.fShotFatigueStandPunch;
    if (type & SAVE_TYPE_LEG)
        return tw.fShotFatigueLegSave;
    if (type & (SAVE_TYPE_STS_STUN | SAVE_TYPE_STS_BLAST | SAVE_TYPE_STS_SPIN))
        return tw.fShotFatigueSTSStun;
    return tw.fShotFatigueDefault;
}
} // namespace

void GoalieSave::InitData(Goalie* goalie)
{
    if (mbInitialized || goalie == nullptr || goalie->m_pTweaks == nullptr)
        return;
    InitData(CharacterClips(goalie), *static_cast<const GoalieTweaks*>(goalie->m_pTweaks));
}

void GoalieSave::InitData(const SaveClipSource& clips, const GoalieTweaks& tweaks)
{
    if (mbInitialized)
        return;
    muNumSaveEntries = kNumSaves;
    mpSaveTable = new SaveData[kNumSaves];
    muSTSGoalIndexStart = muSTSGoalCount = muSTSMissIndexStart = muSTSMissCount = 0;
    muSTSSaveIndexStart = muSTSSaveCount = muMissChipIndexStart = muMissChipCount = 0;
    mfCrouchDuration = clips.GetClipSeconds(GANIM_CROUCH);

    for (int i = 0; i < kNumSaves; ++i) {
        const SaveInfo& row = gSaveInfo[i];
        SaveData& s = mpSaveTable[i];
        s.mnAnimID = row.mnAnimID;
        s.mnRecoverAnimID = row.mnRecoverAnimID;
        s.muSaveType = row.muSaveType;
        s.mfFatigueValue = FatigueOf(row.muSaveType, tweaks);
        std::memcpy(s.mszName, row.mszName, sizeof(s.mszName));
        s.muIndex = i;
        auto count = [&](u32 type, u32& start, u32& n) {
            if (row.muSaveType != type)
                return;
            if (n++ == 0)
                start = static_cast<u32>(i);
        };
        count(SAVE_TYPE_STS_BLAST, muSTSGoalIndexStart, muSTSGoalCount);
        count(SAVE_TYPE_STS_SPIN, muSTSMissIndexStart, muSTSMissCount);
        count(SAVE_TYPE_STS_STUN, muSTSSaveIndexStart, muSTSSaveCount);
        count(SAVE_TYPE_MISS_CHIP, muMissChipIndexStart, muMissChipCount);
        gSaveMap.Add(s.mnAnimID, &s);
    }
    for (int i = 0; i < kNumSaves; ++i) {
        SaveData& s = mpSaveTable[i];
        s.mpFailAnimData = FindByAnim(gSaveInfo[i].mnFailAnimID);
        for (int d = 0; d < NUM_SAVE_CONNECTIONS; ++d)
            s.mpConnectedSaveData[d] = FindByAnim(gSaveInfo[i].mConnectedSaveID[d]);
    }

    muNumPositionEntries = 6;
    mpPositionTable = new SavePositionData[6];
    for (u32 i = 0; i < 6; ++i) {
        SavePositionData& p = mpPositionTable[i];
        p.mnAnimID = gPositionAnimID[i];
        p.mfAnimDistance = clips.GetRootAt(p.mnAnimID, 1.0f).y;
        p.mfAnimTime = clips.GetClipSeconds(p.mnAnimID);
        p.mfAnimVelocity = p.mfAnimTime > 0.0f ? p.mfAnimDistance / p.mfAnimTime : 0.0f;
    }

    for (auto& column : gSaveGrid)
        for (SaveList& cell : column)
            cell.Clear();
    for (int i = 0; i < kNumSaves; ++i) {
        SaveData& s = mpSaveTable[i];
        clips.VisitTriggers(s.mnAnimID, &GoalieSave::TriggerCallback, &s);
        s.mfMilestonePercent[SAVE_MILESTONE_END] = 1.0f;
        s.mv3SavePos = clips.GetBallJointAt(s.mnAnimID, s.mfMilestonePercent[SAVE_MILESTONE_CONTACT]);
        if (s.mfMilestonePercent[SAVE_MILESTONE_TAKEOFF] > 0.0f) {
            s.mv3TakeoffPos = clips.GetRootAt(s.mnAnimID, s.mfMilestonePercent[SAVE_MILESTONE_TAKEOFF]);
            s.mv3TakeoffPos.z = 0.0f;
        }
    }
    for (int i = kNumSaves - 1; i >= 0; --i)
        AddToGrid(&mpSaveTable[i]);
    mbInitialized = true;
}

void GoalieSave::ClearData()
{
    if (!mbInitialized)
        return;
    gSaveMap.Clear();
    for (auto& column : gSaveGrid)
        for (SaveList& cell : column)
            cell.Clear();
    delete[] mpSaveTable;
    mpSaveTable = nullptr;
    muNumSaveEntries = 0;
    delete[] mpPositionTable;
    mpPositionTable = nullptr;
    muNumPositionEntries = 0;
    mbInitialized = false;
}

bool GoalieSave::TriggerCallback(f32 fTime, f32 fDuration, u32 uEventID, f32, void* pUserData)
{
    SaveData* s = static_cast<SaveData*>(pUserData);
    switch (uEventID) {
    case kTriggerCrouch:
        s->mfMilestonePercent[SAVE_MILESTONE_CROUCH] = fTime;
        break;
    case kTriggerTakeoff:
        s->mfMilestonePercent[SAVE_MILESTONE_TAKEOFF] = fTime;
        break;
    case kTriggerContact:
        s->mfMilestonePercent[SAVE_MILESTONE_CONTACT] = fTime;
        s->mfDuration = fDuration;
        break;
    case kTriggerLand:
        s->mfMilestonePercent[SAVE_MILESTONE_LAND] = fTime;
        break;
    default:
        break;
    }
    return true;
}

SaveData* GoalieSave::FindByAnim(s32 animID)
{
    SaveData** found = nullptr;
    if (animID < 0 || !gSaveMap.Find(animID, &found))
        return nullptr;
    return *found;
}

void GoalieSave::GetCell(const zkVector3& p, s32& column, s32& row)
{
    const f32 w = cNet::GetNetWidth();
    const f32 h = cNet::GetNetHeight();
    const f32 c = w > 0.0f ? kGridColumns * (p.y + 0.5f * w) / w : 0.0f;
    const f32 r = h > 0.0f ? kGridRows * p.z / h : 0.0f;
    // Clamped as floats first: a point far off the net must not overflow the conversion.
    column = static_cast<s32>(std::clamp(c, 0.0f, static_cast<f32>(kGridColumns - 1)));
    row = static_cast<s32>(std::clamp(r, 0.0f, static_cast<f32>(kGridRows - 1)));
}

SaveList& GoalieSave::GetCellList(s32 column, s32 row)
{
    return gSaveGrid[std::clamp(column, 0, kGridColumns - 1)][std::clamp(row, 0, kGridRows - 1)];
}

void GoalieSave::AddToCell(SaveData* s, const zkVector3& p)
{
    s32 c = 0;
    s32 r = 0;
    GetCell(p, c, r);
    SaveList& list = gSaveGrid[c][r];
    for (const SaveList::Entry* e = list.m_Head; e != nullptr; e = e->next)
        if (e->entry == s)
            return;
    list.AddStart(s);
}

void GoalieSave::AddToGrid(SaveData* s)
{
    const bool vertical = Link(s, SAVE_CONNECT_UP) != nullptr || Link(s, SAVE_CONNECT_DOWN) != nullptr;
    const bool lateral = Link(s, SAVE_CONNECT_RIGHT) != nullptr || Link(s, SAVE_CONNECT_LEFT) != nullptr;
    if (vertical && lateral) {
        AddAreaToGrid(s);
    } else if (vertical || lateral) {
        AddChainToGrid(s, vertical);
    } else {
        AddToCell(s, s->mv3SavePos);
        s->mv3GroupMinCoords = s->mv3SavePos;
        s->mv3GroupMaxCoords = s->mv3SavePos;
    }
}

void GoalieSave::AddChainToGrid(SaveData* s, bool bVertical)
{
    const int forward = bVertical ? SAVE_CONNECT_UP : SAVE_CONNECT_RIGHT;
    const int backward = bVertical ? SAVE_CONNECT_DOWN : SAVE_CONNECT_LEFT;
    SaveData* start = EndOf(s, backward);
    zkVector3 lo = s->mv3SavePos;
    zkVector3 hi = s->mv3SavePos;
    SaveData* last = start;
    for (SaveData* m = start; m != nullptr; m = Link(m, forward)) {
        const zkVector3& p = m->mv3SavePos;
        lo = Vec(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
        hi = Vec(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
        if (Link(m, forward) != nullptr)
            AddSegmentToGrid(m, Link(m, forward));
        last = m;
    }
    for (SaveData* m = last; m != nullptr; m = Link(m, backward)) {
        m->mv3GroupMinCoords = lo;
        m->mv3GroupMaxCoords = hi;
    }
}

void GoalieSave::AddSegmentToGrid(SaveData* a, SaveData* b)
{
    s32 ca = 0, ra = 0, cb = 0, rb = 0;
    GetCell(a->mv3SavePos, ca, ra);
    GetCell(b->mv3SavePos, cb, rb);
    const int n = std::abs(ca - cb) + std::abs(ra - rb);
    const zkVector3 span = Sub(b->mv3SavePos, a->mv3SavePos);
    const zkVector3 step = n > 0 ? Scale(span, 1.0f / static_cast<f32>(n)) : span;
    for (int i = 0; i <= n; ++i) {
        const zkVector3 p = Add(a->mv3SavePos, Scale(step, static_cast<f32>(i)));
        SaveData* nearer = DistSqYZ(a->mv3SavePos, p) < DistSqYZ(b->mv3SavePos, p) ? a : b;
        AddToCell(nearer, p);
    }
}

void GoalieSave::AddAreaToGrid(SaveData* s)
{
    SaveData* tr = EndOf(EndOf(s, SAVE_CONNECT_RIGHT), SAVE_CONNECT_UP);
    SaveData* bl = EndOf(EndOf(s, SAVE_CONNECT_LEFT), SAVE_CONNECT_DOWN);
    f32 maxY = tr->mv3SavePos.y;
    for (SaveData* m = tr; m != nullptr; m = Link(m, SAVE_CONNECT_DOWN))
        maxY = std::max(maxY, m->mv3SavePos.y);
    f32 maxZ = tr->mv3SavePos.z;
    for (SaveData* m = tr; m != nullptr; m = Link(m, SAVE_CONNECT_LEFT))
        maxZ = std::max(maxZ, m->mv3SavePos.z);
    f32 minY = bl->mv3SavePos.y;
    for (SaveData* m = bl; m != nullptr; m = Link(m, SAVE_CONNECT_UP))
        minY = std::min(minY, m->mv3SavePos.y);
    f32 minZ = bl->mv3SavePos.z;
    for (SaveData* m = bl; m != nullptr; m = Link(m, SAVE_CONNECT_RIGHT))
        minZ = std::min(minZ, m->mv3SavePos.z);
    s->mv3GroupMinCoords = Vec(bl->mv3SavePos.x, minY, minZ);
    s->mv3GroupMaxCoords = Vec(tr->mv3SavePos.x, maxY, maxZ);

    const f32 cw = 0.95f * cNet::GetNetWidth() / kGridColumns;
    const f32 ch = 0.95f * cNet::GetNetHeight() / kGridRows;
    if (!(cw > 0.0f) || !(ch > 0.0f))
        return;
    SaveData* cur = bl;
    SaveData* prev = bl;
    for (f32 y = minY - 0.51f * cw; y < maxY + 0.51f * cw; y += cw) {
        if (y >= cur->mv3SavePos.y && Link(cur, SAVE_CONNECT_RIGHT) != nullptr) {
            prev = cur;
            cur = Link(cur, SAVE_CONNECT_RIGHT);
        }
        SaveData* prevFrom = prev;
        SaveData* curFrom = cur;
        for (f32 z = minZ - 0.51f * ch; z < maxZ + 0.51f * ch; z += ch) {
            const Bracket bp = BracketZ(z, prevFrom);
            const Bracket bc = BracketZ(z, curFrom);
            prevFrom = bp.lower;
            curFrom = bc.lower;
            SaveData* candidates[4] = {bp.lower, bp.upper, bc.lower, bc.upper};
            const int count = bc.lower == bp.lower ? 2 : 4;
            const zkVector3 p = Vec(0.0f, y, z);
            SaveData* best = nullptr;
            f32 bestDist = 0.0f;
            for (int i = 0; i < count; ++i) {
                const f32 d = DistSqYZ(candidates[i]->mv3SavePos, p);
                if (best == nullptr || d < bestDist) {
                    best = candidates[i];
                    bestDist = d;
                }
            }
            best->mv3GroupMinCoords = s->mv3GroupMinCoords;
            best->mv3GroupMaxCoords = s->mv3GroupMaxCoords;
            AddToCell(best, p);
        }
    }
}

SaveData* GoalieSave::GetClosestBlendedPos(SaveBlendInfo& info, const zkVector3& target, SaveData* s)
{
    info.mfSaveBlendPrimary = 0.0f;
    info.mfSaveBlendSecondary = 0.0f;
    info.mfSaveBlendComposite = 0.0f;
    for (SaveData*& slot : info.mpSaveData)
        slot = nullptr;
    if (s == nullptr)
        return nullptr;
    if (target.y >= s->mv3GroupMaxCoords.y)
        return SingleColumn(info, target, EndOf(s, SAVE_CONNECT_RIGHT));
    if (target.y <= s->mv3GroupMinCoords.y)
        return SingleColumn(info, target, EndOf(s, SAVE_CONNECT_LEFT));

    Bracket a = BracketZ(target.z, s);
    Bracket b = a;
    for (int steps = 0;; ++steps) {
        if (steps == kMaxColumnSteps)
            return SingleColumn(info, target, a.lower);
        if (LeftOf(target.y, a)) {
            SaveData* left = Link(a.lower, SAVE_CONNECT_LEFT);
            if (RightOf(target.y, a) || left == nullptr)
                return SingleColumn(info, target, a.lower);
            b = a;
            a = BracketZ(target.z, left);
        } else if (RightOf(target.y, b)) {
            SaveData* right = Link(b.lower, SAVE_CONNECT_RIGHT);
            if (LeftOf(target.y, b) || right == nullptr)
                return SingleColumn(info, target, b.lower);
            a = b;
            b = BracketZ(target.z, right);
        } else {
            break;
        }
    }

    // A lies wholly left of the target, B wholly right.
    const f32 tA = ColumnT(a, target.z);
    const f32 tB = ColumnT(b, target.z);
    const f32 yA = Lerp(a.lower->mv3SavePos.y, a.upper->mv3SavePos.y, tA);
    const f32 yB = Lerp(b.lower->mv3SavePos.y, b.upper->mv3SavePos.y, tB);
    const f32 u = (target.y - yA) / (yB - yA);
    if (u <= 0.001f)
        return SingleColumn(info, target, a.lower);
    if (u >= 0.999f)
        return SingleColumn(info, target, b.lower);
    const ColumnBlend ca = BlendColumn(a, tA, target.z);
    const ColumnBlend cb = BlendColumn(b, tB, target.z);
    info.mfSaveBlendComposite = u;
    info.mpSaveData[SAVE_BLEND_PRIMARY] = ca.lowerSlot;
    info.mpSaveData[SAVE_BLEND_PRIMARY_UP] = ca.upperSlot;
    info.mfSaveBlendPrimary = ca.weight;
    info.mpSaveData[SAVE_BLEND_SECONDARY] = cb.lowerSlot;
    info.mpSaveData[SAVE_BLEND_SECONDARY_UP] = cb.upperSlot;
    info.mfSaveBlendSecondary = cb.weight;
    info.mv3BlendedSavePos.y = target.y;
    info.mv3BlendedSavePos.z = Lerp(ca.height, cb.height, u);
    for (int m = 0; m < SAVE_MILESTONE_COUNT; ++m)
        info.mfMilestoneTime[m] = ca.times[m] <= 0.001f ? 0.0f : Lerp(ca.times[m], cb.times[m], u);
    SaveData* rep = u <= 0.5f ? (tA <= 0.5f ? a.lower : a.upper) : (tB <= 0.5f ? b.lower : b.upper);
    info.mv3BlendedSavePos.x = rep->mv3SavePos.x;
    return rep;
}

SaveData* GoalieSave::FindBestInList(SaveBlendInfo& info, SaveList& list, const zkVector3& v3LocalPos, f32 fTime,
                                     u32 uSaveType, bool bFromTakeoff)
{
    const int k = bFromTakeoff ? SAVE_MILESTONE_TAKEOFF : SAVE_MILESTONE_CROUCH;
    const f32 d = fDefaultMilestoneValues[bFromTakeoff ? 1 : 0];
    f32 best = 10000.0f;
    SaveData* result = nullptr;
    for (const SaveList::Entry* e = list.m_Head; e != nullptr; e = e->next) {
        SaveData* s = e->entry;
        if ((s->muSaveType & uSaveType) == 0)
            continue;
        zkVector3 target = v3LocalPos;
        f32 need = 0.0f;
        if (s->mfMilestonePercent[k] > 0.0f) {
            need = s->MilestoneTime(SAVE_MILESTONE_CONTACT) - s->MilestoneTime(k);
            if (bFromTakeoff)
                target = Add(v3LocalPos, s->mv3TakeoffPos);
        } else {
            need = s->MilestoneTime(SAVE_MILESTONE_CONTACT) * (1.0f - d);
        }
        if (!(need <= fTime))
            continue;
        SaveBlendInfo scratch;
        SaveData* rep = GetClosestBlendedPos(scratch, target, s);
        const f32 contact = scratch.mfMilestoneTime[SAVE_MILESTONE_CONTACT];
        if (scratch.mfMilestoneTime[k] > 0.0f) {
            need = contact - scratch.mfMilestoneTime[k];
            if (bFromTakeoff)
                target = Add(v3LocalPos, rep->mv3TakeoffPos);
        } else {
            need = contact * (1.0f - d);
        }
        if (!(need <= fTime))
            continue;
        const f32 dist = DistSqYZ(target, scratch.mv3BlendedSavePos);
        if (!(dist < best))
            continue;
        if (dist >= mfCatchAllowDistSq && rep->IsCatch())
            continue;
        best = dist;
        result = rep;
        info = scratch;
        info.mfStartTime = contact - fTime > 0.0f ? contact - fTime : 0.0f;
        if (bFromTakeoff)
            info.mv3BlendedSavePos = Sub(info.mv3BlendedSavePos, rep->mv3TakeoffPos);
        if (dist < 0.0025f)
            break;
    }
    if (result == nullptr)
        return nullptr;

    // Each clip's own segment lengths over the blended ones: every clip reaches each milestone together.
    bool gap = false;
    for (int slot = 0; slot < MAX_SAVE_BLENDS; ++slot) {
        const SaveData* q = info.mpSaveData[slot];
        if (q == nullptr)
            continue;
        f32 prev = 0.0f;
        for (int m = 0; m < SAVE_MILESTONE_COUNT; ++m) {
            const f32 t = q->MilestoneTime(m);
            if (t > 0.0f) {
                info.mfMilestoneScale[slot][m] = t - prev;
                prev = t;
            } else {
                info.mfMilestoneScale[slot][m] = -1.0f;
                gap = true;
            }
        }
    }
    f32 prev = 0.0f;
    for (int m = 0; m < SAVE_MILESTONE_COUNT; ++m) {
        const f32 t = info.mfMilestoneTime[m];
        if (t <= 0.0f)
            continue;
        for (int slot = 0; slot < MAX_SAVE_BLENDS; ++slot)
            if (info.mpSaveData[slot] != nullptr)
                info.mfMilestoneScale[slot][m] /= t - prev;
        prev = t;
    }
    if (gap) {
        for (int m = SAVE_MILESTONE_LAND; m >= SAVE_MILESTONE_CROUCH; --m)
            if (info.mfMilestoneTime[m] <= 0.0f)
                for (auto& scale : info.mfMilestoneScale)
                    scale[m] = scale[m + 1];
    }
    return result;
}

SaveData* GoalieSave::FindBestSave(SaveBlendInfo& info, const zkVector3& v3LocalPos, f32 fTime, bool bDoNearSearch,
                                   u32 uSaveType, bool bFromTakeoff)
{
    if (!mbInitialized)
        return nullptr;
    s32 c = 0;
    s32 r = 0;
    GetCell(v3LocalPos, c, r);
    if (GameInfoManager::Exists() && GameInfoManager::Instance()->GetCheatOptions()->mStunnedGoalies)
        uSaveType &= ~kSaveTypeCatches;
    SaveData* found = FindBestInList(info, gSaveGrid[c][r], v3LocalPos, fTime, uSaveType, bFromTakeoff);
    if (found != nullptr || !bDoNearSearch)
        return found;
    MyMiniData cells[kGridColumns * kGridRows];
    int count = 0;
    for (int i = 0; i < kGridColumns; ++i)
        for (int j = 0; j < kGridRows; ++j) {
            const s32 dist = (c - i) * (c - i) + (r - j) * (r - j);
            if (dist <= 8)
                InsertSorted(cells, count, {dist, &gSaveGrid[i][j]});
        }
    for (int n = 0; n < count && found == nullptr; ++n)
        if (!cells[n].list->IsEmpty())
            found = FindBestInList(info, *cells[n].list, v3LocalPos, fTime, uSaveType, bFromTakeoff);
    return found;
}

SaveData* GoalieSave::GetRandomSTSSaveData()
{
    if (!mbInitialized || muSTSSaveCount == 0)
        return nullptr;
    const int r = GetAIRandomState().mGoalie.mSTSSave.genrand(static_cast<int>(muSTSSaveCount));
    return &mpSaveTable[muSTSSaveIndexStart + static_cast<u32>(r)];
}

SaveData* GoalieSave::GetSTSSpinMissData(bool bLeft)
{
    if (!mbInitialized || muSTSMissCount == 0)
        return nullptr;
    return &mpSaveTable[muSTSMissIndexStart + (bLeft || muSTSMissCount < 2 ? 0u : 1u)];
}

SaveData* GoalieSave::GetRandomSTSMissData(bool bCatchAnimOnly)
{
    if (!mbInitialized || muSTSGoalCount == 0)
        return nullptr;
    if (bCatchAnimOnly)
        return &mpSaveTable[muSTSGoalIndexStart];
    const int r = GetAIRandomState().mGoalie.mSTSMiss.genrand(static_cast<int>(muSTSGoalCount));
    return &mpSaveTable[muSTSGoalIndexStart + static_cast<u32>(r)];
}

SaveData* GoalieSave::GetMissChipSaveData(bool bLeft, bool bFar)
{
    if (!mbInitialized || muMissChipCount < 4)
        return nullptr;
    return &mpSaveTable[muMissChipIndexStart + (bFar ? 0u : 2u) + (bLeft ? 1u : 0u)];
}

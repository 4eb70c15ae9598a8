// The save library: building it from the keeper's clips, the grid over the goal mouth and the special saves.
#include "global/src/ai/GoalieSave.h"

#include "global/src/ai/GoalieSave_local.h"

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

// Builds one table of save records from the gSaveInfo rows and the timing and joint positions of
// the keeper's clips, then makes it searchable by animation and by place on the goal mouth.
// InitData works in passes: it copies the rows, resolves their links through gSaveMap, reads
// triggers and positions, and finally fills gSaveGrid, each pass using what the earlier ones left.
// The map, the grid and the links between saves hold plain pointers into mpSaveTable, so they are
// valid only until ClearData. The special-save getters pick from index ranges counted during the
// first pass and return null until the library is built.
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
// A squared distance: 0.25 corresponds to 0.5 units.
f32 GoalieSave::mfCatchAllowDistSq = 0.25f;

using BallMath::Add;
using BallMath::Scale;
using BallMath::Sub;
using BallMath::Vec;
using namespace GoalieSaveLocal;

namespace {
// The last row of gSaveInfo gets no table entry, and the loops below stop before it.
constexpr int kNumSaves = kNumSaveInfoRows - 1;

zkAVLTree<s32, SaveData*> gSaveMap;
} // namespace

// A cell can list several saves and a save can appear in several cells; the lists do not own the
// records.
SaveList gSaveGrid[kGridColumns][kGridRows];

CharacterClips::CharacterClips(const cPlayer* c) : mpCharacter(c) {}

// Gives 0 when there is no inventory or no such clip, so callers must check before dividing by it.
f32 CharacterClips::GetClipSeconds(s32 animID) const
{
    const cSAnim* clip =
        mpCharacter->m_pAnimInventory != nullptr ? mpCharacter->m_pAnimInventory->GetAnim(animID) : nullptr;
    return clip != nullptr ? clip->GetDuration() : 0.0f;
}

void CharacterClips::VisitTriggers(s32 animID, bool (*visitor)(f32, f32, u32, f32, void*), void* user) const
{
    GetAnimTriggerInfo(mpCharacter, animID, visitor, user);
}

// The time is a fraction of the clip, not seconds: InitData passes milestone percents here, with
// 1.0 as the end.
zkVector3 CharacterClips::GetBallJointAt(s32 animID, f32 t) const
{
    zkVector3 p = {};
    mpCharacter->GetJointPositionFuture(&p, animID, mpCharacter->m_nBallJointIndex, t, true, true, false);
    return p;
}

zkVector3 CharacterClips::GetRootAt(s32 animID, f32 t) const
{
    zkVector3 p = {};
    mpCharacter->GetJointPositionFuture(&p, animID, -1, t, true, true, false);
    return p;
}

namespace {
// The type is tested as bit flags and the first match wins, so a type with both the catch and
// deflect bits takes the standing catch value. The order of the tests is therefore part of the
// result.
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

// Returns without marking the library built when the keeper or its tweaks are missing, so a later
// call can still build it. The cast requires m_pTweaks to point at a GoalieTweaks.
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
    // ClearData leaves these ranges as they were. They must restart at zero because the counting
    // below records a start index only while its count is still 0.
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
        // Compares the whole type, unlike the bit tests in FatigueOf, and keeps only the first
        // index and the number of matches. Rows of one type must therefore be adjacent in
        // gSaveInfo: matches at 40, 41 and 42 give start 40 and count 3, but a further match at 50
        // would make start + 3 point at row 43, a different save.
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
    // Needs its own pass because a row may link to one further down the table, which is in the map
    // only once the first loop has finished.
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
        // The y travel of the root over the whole clip keeps its sign, and so does the velocity:
        // -1.5 units in 0.5 seconds gives -3.0. A clip of zero length gets velocity 0 instead of a
        // division by zero.
        p.mfAnimDistance = clips.GetRootAt(p.mnAnimID, 1.0f).y;
        p.mfAnimTime = clips.GetClipSeconds(p.mnAnimID);
        p.mfAnimVelocity = p.mfAnimTime > 0.0f ? p.mfAnimDistance / p.mfAnimTime : 0.0f;
    }

    for (auto& column : gSaveGrid)
        for (SaveList& cell : column)
            cell.Clear();
    for (int i = 0; i < kNumSaves; ++i) {
        SaveData& s = mpSaveTable[i];
        // Must come before the position lookups, since the callback stores the contact and takeoff
        // times they use.
        clips.VisitTriggers(s.mnAnimID, &GoalieSave::TriggerCallback, &s);
        s.mfMilestonePercent[SAVE_MILESTONE_END] = 1.0f;
        s.mv3SavePos = clips.GetBallJointAt(s.mnAnimID, s.mfMilestonePercent[SAVE_MILESTONE_CONTACT]);
        if (s.mfMilestonePercent[SAVE_MILESTONE_TAKEOFF] > 0.0f) {
            s.mv3TakeoffPos = clips.GetRootAt(s.mnAnimID, s.mfMilestonePercent[SAVE_MILESTONE_TAKEOFF]);
            // Height is dropped so that the takeoff point lies on the ground plane.
            s.mv3TakeoffPos.z = 0.0f;
        }
    }
    // Waits until every save has its position, because placing one save also reads those it is
    // linked to. AddToCell puts new entries at the front, so going backwards favours earlier rows:
    // if 7 and then 3 are newly added to a cell, 3 is listed first.
    for (int i = kNumSaves - 1; i >= 0; --i)
        AddToGrid(&mpSaveTable[i]);
    mbInitialized = true;
}

void GoalieSave::ClearData()
{
    if (!mbInitialized)
        return;
    // The map and grid are emptied before the table they point into is deleted. Clearing
    // mbInitialized at the end lets InitData build everything again.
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

// Stores the trigger times of one save, passed as pUserData. If a clip has the same event twice,
// the later visit overwrites the earlier one; the duration is taken only from the contact event.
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

// Negative ids mean no save and give null without a search. InitData calls this while
// mbInitialized is still false, so it must not depend on that flag.
SaveData* GoalieSave::FindByAnim(s32 animID)
{
    SaveData** found = nullptr;
    if (animID < 0 || !gSaveMap.Find(animID, &found))
        return nullptr;
    return *found;
}

// Maps y, measured from the middle of the net, and z, measured from the ground, to a cell; x is
// ignored. With a net 6 wide, y = 1.5 becomes 4.5 / 6, or 0.75 of kGridColumns. Points outside the
// net land in the nearest edge cell, and a net size of zero gives index 0.
void GoalieSave::GetCell(const zkVector3& p, s32& column, s32& row)
{
    const f32 w = cNet::GetNetWidth();
    const f32 h = cNet::GetNetHeight();
    f32 c = w > 0.0f ? kGridColumns * (p.y + 0.5f * w) / w : 0.0f;
    f32 r = h > 0.0f ? kGridRows * p.z / h : 0.0f;
    // A point that is not a number (a lost prediction) falls in the corner cell rather than converting badly.
    if (std::isnan(c))
        c = 0.0f;
    if (std::isnan(r))
        r = 0.0f;
    // Clamped as floats first: a point far off the net must not overflow the conversion.
    column = static_cast<s32>(std::clamp(c, 0.0f, static_cast<f32>(kGridColumns - 1)));
    row = static_cast<s32>(std::clamp(r, 0.0f, static_cast<f32>(kGridRows - 1)));
}

// Out-of-range indices are clamped to the edge cells. The result is the live list, not a copy.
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
    // The same save often reaches a cell more than once, because every member of a linked group
    // walks the group again and neighbouring sample points can share a cell.
    for (const SaveList::Entry* e = list.m_Head; e != nullptr; e = e->next)
        if (e->entry == s)
            return;
    list.AddStart(s);
}

// Links decide the shape covered: both directions make an area, one direction a chain, and none a
// single point whose group bounds are its own position.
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

// Finds the box around the whole chain on the way forward, adding a segment for each neighbouring
// pair, then walks back to give every member that box. The walk back relies on each forward link
// having a matching backward link, and both walks end only at a null link, so a chain must not
// form a ring.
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
    // The number of steps is the column difference plus the row difference: from cell (2,1) to
    // (5,2) it is 3 + 1 = 4, giving five points including both ends. When both saves share a cell
    // it is 0, so the division is skipped and only the point at a is visited.
    const int n = std::abs(ca - cb) + std::abs(ra - rb);
    const zkVector3 span = Sub(b->mv3SavePos, a->mv3SavePos);
    const zkVector3 step = n > 0 ? Scale(span, 1.0f / static_cast<f32>(n)) : span;
    for (int i = 0; i <= n; ++i) {
        const zkVector3 p = Add(a->mv3SavePos, Scale(step, static_cast<f32>(i)));
        // The comparison is strict, so a point equally far from both goes to b.
        SaveData* nearer = DistSqYZ(a->mv3SavePos, p) < DistSqYZ(b->mv3SavePos, p) ? a : b;
        AddToCell(nearer, p);
    }
}

// Covers a block of saves linked in both directions. The y and z limits come from walking the
// block's four outer edges, not its interior, while x is taken from the two corner saves. The
// rectangle is then sampled and each point's cell receives the nearest of the surrounding saves.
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

    // Steps are slightly shorter than a cell so that the sweep cannot jump over one. With cells
    // 1.0 wide the step is 0.95, and the sweep starts about 0.48 before minY.
    const f32 cw = 0.95f * cNet::GetNetWidth() / kGridColumns;
    const f32 ch = 0.95f * cNet::GetNetHeight() / kGridRows;
    // A step of zero would keep the loops below from ending. The negated form also rejects values
    // that are not a number.
    if (!(cw > 0.0f) || !(ch > 0.0f))
        return;
    SaveData* cur = bl;
    SaveData* prev = bl;
    for (f32 y = minY - 0.51f * cw; y < maxY + 0.51f * cw; y += cw) {
        // prev and cur walk along the bottom row as the columns to the left and right of y. Before
        // the first column both are bl, and past the last one they stay on the final pair. At most
        // one column is passed per step.
        if (y >= cur->mv3SavePos.y && Link(cur, SAVE_CONNECT_RIGHT) != nullptr) {
            prev = cur;
            cur = Link(cur, SAVE_CONNECT_RIGHT);
        }
        SaveData* prevFrom = prev;
        SaveData* curFrom = cur;
        for (f32 z = minZ - 0.51f * ch; z < maxZ + 0.51f * ch; z += ch) {
            const Bracket bp = BracketZ(z, prevFrom);
            const Bracket bc = BracketZ(z, curFrom);
            // As z only rises, the next search continues from the lower save just found; each new
            // y starts again from the bottom row.
            prevFrom = bp.lower;
            curFrom = bc.lower;
            SaveData* candidates[4] = {bp.lower, bp.upper, bc.lower, bc.upper};
            // The same lower save means both brackets lie in one column, so the second pair would
            // only repeat the first.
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
            // The chosen save gets the bounds of the whole block, so saves reached from any member
            // describe the same group.
            best->mv3GroupMinCoords = s->mv3GroupMinCoords;
            best->mv3GroupMaxCoords = s->mv3GroupMaxCoords;
            AddToCell(best, p);
        }
    }
}

// Each successful call draws from the goalie's own mSTSSave random state; the early return draws
// nothing.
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
    // The first row of the range is the left version and the second the right. If there is only
    // one row, it serves both sides.
    return &mpSaveTable[muSTSMissIndexStart + (bLeft || muSTSMissCount < 2 ? 0u : 1u)];
}

// Picks from the SAVE_TYPE_STS_BLAST rows, which are counted in the muSTSGoal range; the muSTSMiss
// range belongs to GetSTSSpinMissData. With bCatchAnimOnly it takes the first row and makes no
// random draw, so that row's place in gSaveInfo matters.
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
    // Relies on the row order far right, far left, near right, near left. With a start of 60, a
    // near left miss is 60 + 2 + 1 = 63. Fewer than four rows could not cover this layout, hence
    // the null above.
    return &mpSaveTable[muMissChipIndexStart + (bFar ? 0u : 2u) + (bLeft ? 1u : 0u)];
}

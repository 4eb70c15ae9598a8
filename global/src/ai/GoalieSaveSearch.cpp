// The save library's searches: blending the saves around a target and choosing the save of a list or of the
// cells around a point.
#include "global/src/ai/GoalieSave.h"

#include "global/src/ai/GoalieSave_local.h"
#include "global/src/db/GameInfoManager.h"
#include "global/src/physics/PhysicsBall_local.h"

#include <cmath>

using BallMath::Add;
using BallMath::Sub;
using namespace GoalieSaveLocal;

namespace {
// FindBestInList falls back on these for a clip without the trigger: a contact at 1.0 s then needs
// 0.6 s from an assumed crouch at 0.4, or 0.3 s from an assumed takeoff at 0.7.
constexpr f32 fDefaultMilestoneValues[2] = {0.4f, 0.7f}; // crouch, takeoff: fractions of the contact time
// A blend walk longer than this means the clips break the table's ordering; the walk stops there.
constexpr int kMaxColumnSteps = 16;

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
        // A missing milestone is stored as 0. Mixing that with a real time would invent a moment,
        // so 0 is passed on and later tests still see the gap.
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
// A weight within 0.001 of either end collapses to one save with weight 0: t = 0.9995 puts the
// upper save in lowerSlot and reports that save's own height. In between, the height is targetZ
// itself, because t was derived from it.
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

// Where z lies between the two saves: 1.0 between 0.5 and 1.5 gives 0.5. A bracket of one save has
// no height span to divide by, so it answers 0.
f32 ColumnT(const Bracket& b, f32 z)
{
    if (b.lower == b.upper)
        return 0.0f;
    return (z - b.lower->mv3SavePos.z) / (b.upper->mv3SavePos.z - b.lower->mv3SavePos.z);
}

// One column of saves around c answers the target alone.
SaveData* SingleColumn(SaveBlendInfo& info, const zkVector3& target, SaveData* c)
{
    // Expects slots and weights already cleared, as GetClosestBlendedPos does: the choice at the
    // end reads mfSaveBlendPrimary, which is written here only for a true blend.
    const Bracket b = BracketZ(target.z, c);
    info.mpSaveData[SAVE_BLEND_PRIMARY] = b.lower;
    if (b.lower == b.upper) {
        const SaveData* s = b.lower;
        info.mv3BlendedSavePos = s->mv3SavePos;
        CopyTimes(info, s);
        // Only vertical links count; side neighbours do not prevent the reach. A save at y 1.0
        // asked for 1.3 answers 1.1, and asked for 1.05 it answers 1.05.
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

// Being left of either save is enough, and RightOf mirrors this, so a target between a leaning
// column's two saves passes both tests: y 1.2 against saves at 1.0 and 1.4. The walk then lets
// that column answer alone.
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

} // namespace

// Finds the two columns enclosing the target's y by following side links from s, then mixes the
// heights within each column and the columns with each other. A target outside the group's box, on
// a column or without a neighbour on its side gets a single column. A null save returns null with
// slots and weights cleared.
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

    // Both brackets start on one column, and the walk moves them apart until they enclose the
    // target. With columns at y 0, 1 and 2 and a target of 1.5, starting at 0, the pair becomes
    // (0, 1), then (1, 2), and stops.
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
    // Columns may lean, so each one's y is taken at the target's height. Both saves of A lie below
    // the target's y and both of B above it, which keeps the divisor of u positive.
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
    // The save with the largest share stands for the blend: u 0.3 with tA 0.8 picks a.upper, which
    // has 0.56 of the mix.
    SaveData* rep = u <= 0.5f ? (tA <= 0.5f ? a.lower : a.upper) : (tB <= 0.5f ? b.lower : b.upper);
    info.mv3BlendedSavePos.x = rep->mv3SavePos.x;
    return rep;
}

// Picks the save with the smallest squared y-z miss among those in time. Time is tested twice: on
// the listed save's own clip, which spares a useless blend, then on the blended times, since a
// neighbour can be slower. info is overwritten only when a candidate is accepted, and on equal
// distances the earlier one stays.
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
            // The point is measured from the keeper at takeoff, the saves from the clip's start,
            // so the root's travel up to takeoff is added: y 2.0 with 0.5 of travel is searched at
            // 2.5. The accepted position is shifted back below.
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
        // A contact at 0.8 s with 0.5 s left starts the clip 0.3 s in; with time to spare it
        // starts at 0.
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
        // The scale array first holds each clip's segment lengths, which the next loop divides by
        // the blended lengths: 0.6 s over 0.5 s gives 1.2. A missing milestone leaves prev alone,
        // so the following segment spans the gap.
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
        // Runs from LAND down so that several missing milestones in a row all take the scale of
        // the next present one; going up, the first would copy a value not yet filled in.
        for (int m = SAVE_MILESTONE_LAND; m >= SAVE_MILESTONE_CROUCH; --m)
            if (info.mfMilestoneTime[m] <= 0.0f)
                for (auto& scale : info.mfMilestoneScale)
                    scale[m] = scale[m + 1];
    }
    return result;
}

// Tries the point's own cell, then with bDoNearSearch the cells around it from the nearest
// outward. The first cell that yields a save ends the search, even if a later cell holds one that
// fits better.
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
            // 8 admits two cells each way, corners included (4 + 4), and leaves out three in a
            // line (9). The array has room for the whole grid, so the insertions cannot overflow
            // it.
            if (dist <= 8)
                InsertSorted(cells, count, {dist, &gSaveGrid[i][j]});
        }
    for (int n = 0; n < count && found == nullptr; ++n)
        if (!cells[n].list->IsEmpty())
            found = FindBestInList(info, *cells[n].list, v3LocalPos, fTime, uSaveType, bFromTakeoff);
    return found;
}


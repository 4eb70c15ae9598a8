// What the save library's files share: the grid, the links and the bracket of a height in a column.
#pragma once

#include "global/src/ai/GoalieSave.h"

constexpr int kGridColumns = 7;
constexpr int kGridRows = 5;
// The grid's cells, column-major; the lists do not own the saves.
extern SaveList gSaveGrid[kGridColumns][kGridRows];

namespace GoalieSaveLocal {

inline f32 Lerp(f32 a, f32 b, f32 t)
{
    return a + t * (b - a);
}

inline f32 DistSqYZ(const zkVector3& a, const zkVector3& b)
{
    const f32 dy = a.y - b.y;
    const f32 dz = a.z - b.z;
    return dy * dy + dz * dz;
}

inline SaveData* Link(const SaveData* s, int dir)
{
    return s->mpConnectedSaveData[dir];
}

// The last save reached from s along `dir`.
inline SaveData* EndOf(SaveData* s, int dir)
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
inline Bracket BracketZ(f32 z, SaveData* n)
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


} // namespace GoalieSaveLocal

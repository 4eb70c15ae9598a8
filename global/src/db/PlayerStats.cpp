// The statistics records' file form.
#include "global/src/db/PlayerStats.h"

#include <initializer_list>
#include <array>

namespace {

// The seventeen u16 counters in file order.
template <typename Stats>
auto Counters(Stats& s)
{
    // Stats deduces as const in Write and non-const in Read, so the array holds const u16* or u16*
    // and both directions share this one order. Moving an entry changes the meaning of records
    // already saved.
    return std::array{&s.mNumShotsOnGoal,     &s.mNumGoalsFor,          &s.mNumGoalsAgainst,
                      &s.mNumAssists,         &s.mNumFouls,             &s.mNumGamesPlayed,
                      &s.mNumPowerupsUsed,    &s.mNumPowerupsHit,       &s.mNumShootToScoreGoals,
                      &s.mNumPassesMade,      &s.mNumPassesReceived,    &s.mNumPassesIntercepted,
                      &s.mNumHitsMade,        &s.mNumSteals,            &s.mNumGoalsOneTimers,
                      &s.mNumSTSAttempts,     &s.mNumPerfectPasses};
}

} // namespace

void PlayerStats::Write(zkBEWriter& out) const
{
    for (const u16* counter : Counters(*this))
        out.U16(*counter);
    // The counters take 34 bytes; these two bring the count to 36, and the four words after them
    // complete the 52 of kFileSize.
    out.Zero(2);
    out.U32(mBallPossessionTime);
    out.U32(mNumButtonPresses);
    out.S32(mRecordType);
    out.S32(mType);
}

void PlayerStats::Read(zkBEReader& in)
{
    for (u16* counter : Counters(*this))
        *counter = in.U16();
    // Without this skip mBallPossessionTime would start two bytes early and every later field
    // would shift with it.
    in.Skip(2);
    mBallPossessionTime = in.U32();
    mNumButtonPresses = in.U32();
    mRecordType = in.S32();
    mType = static_cast<eType>(in.S32());
}

void TeamStats::Write(zkBEWriter& out) const
{
    out.S32(mTeamIndex);
    // The list holds copies in file order; Read lists addresses in the same order so that its
    // values land in the members.
    for (u16 count : {mNumWins, mNumLosses, mNumOTLosses, mNumPoints})
        out.U16(count);
    mPlayerTotalStats.Write(out);
}

void TeamStats::Read(zkBEReader& in)
{
    mTeamIndex = static_cast<eTeamID>(in.S32());
    for (u16* count : {&mNumWins, &mNumLosses, &mNumOTLosses, &mNumPoints})
        *count = in.U16();
    mPlayerTotalStats.Read(in);
}

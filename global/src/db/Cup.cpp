// The cup base's save fields and reports.
#include "global/src/db/Cup.h"

#include "engine/global/src/core/zkDebug.h"

// Covers a bare BaseCup only; CupStorage overrides this and calls WriteBase on its own longer
// writer, so the schedule follows the base fields in one stream.
void BaseCup::SerializeData(void* dst) const
{
    zkBEWriter out(dst, kBaseFileSize);
    WriteBase(out);
}

void BaseCup::DeserializeData(const void* src)
{
    zkBEReader in(src, kBaseFileSize);
    ReadBase(in);
}

void BaseCup::WriteBase(zkBEWriter& out) const
{
    out.S32(mUserSelectedTeam);
    out.S32(mUserSelectedSidekick);
    out.S16(mRoundNumber);
    out.S16(mGameNumber);
    out.U16(mHumanTeams);
    out.Bool(mCupStarted);
    mCupSettings.Write(out);
}

// Mirrors WriteBase field by field; the settings come last, after 15 bytes, and complete the 27 of
// kBaseFileSize.
void BaseCup::ReadBase(zkBEReader& in)
{
    mUserSelectedTeam = static_cast<eTeamID>(in.S32());
    mUserSelectedSidekick = static_cast<eSidekickID>(in.S32());
    mRoundNumber = in.S16();
    mGameNumber = in.S16();
    mHumanTeams = in.U16();
    mCupStarted = in.Bool();
    mCupSettings.Read(in);
}

void BaseCup::ReportBadIndex(const char* what, int a, int b)
{
    zkPrintf("Error: cup %s %d, %d is outside the cup\n", what, a, b);
}

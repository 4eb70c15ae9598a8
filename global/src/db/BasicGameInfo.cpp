// The game record's file form.
#include "global/src/db/BasicGameInfo.h"

// The order of the fields is the file format: a change here needs the same change in Read and in
// kFileSize.
void BasicGameInfo::Write(zkBEWriter& out) const
{
    for (eTeamID team : mTeamIndex)
        out.S32(team);
    for (eSidekickID sidekick : mSidekickIndex)
        out.S32(sidekick);
    out.S32(mStadiumIndex);
    for (s16 side : mPadSides)
        out.S16(side);
    for (s16 score : mFinalScore)
        out.S16(score);
}

// Nothing in the image marks a field, so one read out of turn would shift every value after it.
void BasicGameInfo::Read(zkBEReader& in)
{
    for (eTeamID& team : mTeamIndex)
        team = static_cast<eTeamID>(in.S32());
    for (eSidekickID& sidekick : mSidekickIndex)
        sidekick = static_cast<eSidekickID>(in.S32());
    mStadiumIndex = static_cast<eStadiumID>(in.S32());
    for (s16& side : mPadSides)
        side = in.S16();
    for (s16& score : mFinalScore)
        score = in.S16();
}

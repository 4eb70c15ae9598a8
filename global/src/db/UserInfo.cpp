// The user record's file form and the trophy models.
#include "global/src/db/UserInfo.h"

#include <initializer_list>

// Turns the user record into its file form and back, one field at a time, and looks up the models
// of the cup trophies. UserInfo passes one writer or reader through its settings, its spoils and
// the saved final, and each Spoil passes it on to its cup records. The fields carry no tags, so a
// Read must take them in the order and widths that its Write used, padding included.
const char* GetThrophyModelName(eTrophyType trophy)
{
    static const char* const kModels[NUM_BATTLE_TROPHIES] = {
        "gameplay/TonicCup",      "gameplay/FlowerCup",      "gameplay/AegisCup",      "gameplay/VorgathCup",
        "gameplay/SuperTonicCup", "gameplay/SuperFlowerCup", "gameplay/SuperAegisCup", "gameplay/SuperVorgathCup"};
    // NUM_BATTLE_TROPHIES is 8, the value of TROPHY_VETERAN_CUP too, so milestone trophies are
    // turned away here and never index past the table.
    if (trophy < 0 || trophy >= NUM_BATTLE_TROPHIES)
        return "invalid eTrophyType";
    return kModels[trophy];
}

void CupRecord::Write(zkBEWriter& out) const
{
    const OSCalendarTime& d = mDate;
    for (s32 field : {d.sec, d.min, d.hour, d.mday, d.mon, d.year, d.wday, d.yday, d.msec, d.usec})
        out.S32(field);
    out.U8(static_cast<u8>(mPlace));
    out.Zero(3);
    out.S32(mTeam);
}

void CupRecord::Read(zkBEReader& in)
{
    OSCalendarTime& d = mDate;
    for (s32* field : {&d.sec, &d.min, &d.hour, &d.mday, &d.mon, &d.year, &d.wday, &d.yday, &d.msec, &d.usec})
        *field = in.S32();
    // The cast through s8 brings back a negative place: -1 is written as 255 and read as -1 again.
    mPlace = static_cast<s8>(in.U8());
    in.Skip(3);
    mTeam = static_cast<eTeamID>(in.S32());
}

void Spoil::Write(zkBEWriter& out) const
{
    // Unused records past mNumRecords are written too, which keeps the size fixed at 496 bytes.
    for (const CupRecord& record : mCupHistory)
        record.Write(out);
    out.U8(mNumRecords);
    // Pads the counts to an even offset: 480 bytes of records + 1 + 1 = 482.
    out.Zero(1);
    out.U16(mNumWins);
    out.U16(mNumLosses);
    out.U16(mNumCupWins);
    out.S32(mCurrentChamp);
    out.Bool(mIsCPUChamp);
    out.Zero(3);
}

void Spoil::Read(zkBEReader& in)
{
    for (CupRecord& record : mCupHistory)
        record.Read(in);
    mNumRecords = in.U8();
    in.Skip(1);
    mNumWins = in.U16();
    mNumLosses = in.U16();
    mNumCupWins = in.U16();
    mCurrentChamp = static_cast<eTeamID>(in.S32());
    mIsCPUChamp = in.Bool();
    in.Skip(3);
}

void UserInfo::Write(zkBEWriter& out) const
{
    out.U32(mSaveID);
    mAudioOptions.Write(out);
    mVisualOptions.Write(out);
    mGameplayOptions.Write(out);
    mPowerupOptions.Write(out);
    mCheatOptions.Write(out);
    out.U8(mTrophies[0]);
    out.U8(mTrophies[1]);
    out.Zero(2);
    for (const Spoil& spoil : mSpoils)
        spoil.Write(out);
    out.Bool(mIsFlowerCupUnlocked);
    out.Bool(mIsAegisCupUnlocked);
    for (u16 counter : {mNumGamesPlayed, mNumGoalsScored, mNumSTSAttempts, mNumPerfectPasses, mNumHits})
        out.U16(counter);
    mVorgathCupFinalRound.Write(out);
}

void UserInfo::Read(zkBEReader& in)
{
    mSaveID = in.U32();
    mAudioOptions.Read(in);
    mVisualOptions.Read(in);
    mGameplayOptions.Read(in);
    mPowerupOptions.Read(in);
    mCheatOptions.Read(in);
    mTrophies[0] = in.U8();
    mTrophies[1] = in.U8();
    in.Skip(2);
    for (Spoil& spoil : mSpoils)
        spoil.Read(in);
    mIsFlowerCupUnlocked = in.Bool();
    mIsAegisCupUnlocked = in.Bool();
    for (u16* counter : {&mNumGamesPlayed, &mNumGoalsScored, &mNumSTSAttempts, &mNumPerfectPasses, &mNumHits})
        *counter = in.U16();
    mVorgathCupFinalRound.Read(in);
}

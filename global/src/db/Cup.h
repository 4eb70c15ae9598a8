// Cup storage: BaseCup holds a cup's state (round, game, the user's team, human teams, the cup's gameplay
// settings); Cup<T,R> adds a league of T teams over R rounds, Knockout<N> a knockout of N teams. Each object holds
// its whole schedule, its standings and one result byte per storage round, and writes its own save image.
#pragma once

#include "global/src/db/BasicGameInfo.h"
#include "global/src/db/GameSettings.h"
#include "global/src/db/PlayerStats.h"

class BaseCup {
public:
    // The base fields of a save image, packed: team, sidekick, round, game, human teams, started, settings.
    static constexpr u32 kBaseFileSize = 4 + 4 + 2 + 2 + 2 + 1 + GameplaySettings::kFileSize;

    // Round numbers other than league rounds 0, 1, ...
    static constexpr s16 kRoundNotStarted = -6;
    static constexpr s16 kRoundOver = -5;
    static constexpr s16 kRoundQuarterFinal = -4;
    static constexpr s16 kRoundSemiFinal = -3;
    static constexpr s16 kRoundFinal = -2;
    static constexpr s16 kRoundSuperTeamMatch = -1;

    virtual ~BaseCup() {}

    // A game by storage round and game index; null, with an "Error: ", outside the schedule.
    virtual BasicGameInfo* GetGameInfo(int round, int game) = 0;
    // Standings entry i; null, with an "Error: ", outside the standings.
    virtual TeamStats* GetTeamStats(int i) = 0;
    virtual int GetNumTeams() = 0;
    // Number of storage rounds.
    virtual int GetNumRounds() = 0;
    // The result byte of a storage round (0 the user won, 1 lost, 2 lost in overtime); null, with an "Error: ",
    // outside the stored bytes.
    virtual s8* GetRoundResults(int round) = 0;
    // Writes the save image (GetSaveDataSize bytes) at `dst`.
    virtual void SerializeData(void* dst) const;
    // Reads a save image (GetSaveDataSize bytes) from `src`.
    virtual void DeserializeData(const void* src);
    virtual int GetSaveDataSize() const { return kBaseFileSize; }

    eTeamID mUserSelectedTeam = TEAM_INVALID;
    eSidekickID mUserSelectedSidekick = SK_INVALID;
    s16 mRoundNumber = 0;
    s16 mGameNumber = 0;  // the current game within the round
    u16 mHumanTeams = 0;  // bit t: team t is played by people
    bool mCupStarted = false;
    GameplaySettings mCupSettings;

protected:
    void WriteBase(zkBEWriter& out) const;
    void ReadBase(zkBEReader& in);
    // Reports an index outside the cup's storage.
    static void ReportBadIndex(const char* what, int a, int b);
};

// The storage both templates share: the schedule, the standings and the round results.
template <int Teams, int Games, int Results>
class CupStorage : public BaseCup {
public:
    static constexpr u32 kSaveDataSize =
        kBaseFileSize + Games * BasicGameInfo::kFileSize + Teams * TeamStats::kFileSize + Results;

    CupStorage()
    {
        // Nothing is decided before a schedule is built; saved as it stands.
        for (s8& result : mRoundResults)
            result = 1;
    }

    TeamStats* GetTeamStats(int i) override
    {
        if (i < 0 || i >= Teams) {
            ReportBadIndex("standings entry", i, 0);
            return nullptr;
        }
        return &mTeamStats[i];
    }
    int GetNumTeams() override { return Teams; }
    s8* GetRoundResults(int round) override
    {
        if (round < 0 || round >= Results) {
            ReportBadIndex("round result", round, 0);
            return nullptr;
        }
        return &mRoundResults[round];
    }
    int GetSaveDataSize() const override { return kSaveDataSize; }

    void SerializeData(void* dst) const override
    {
        zkBEWriter out(dst, kSaveDataSize);
        WriteBase(out);
        for (const BasicGameInfo& game : mGameInfo)
            game.Write(out);
        for (const TeamStats& stats : mTeamStats)
            stats.Write(out);
        for (s8 result : mRoundResults)
            out.U8(static_cast<u8>(result));
    }
    void DeserializeData(const void* src) override
    {
        zkBEReader in(src, kSaveDataSize);
        ReadBase(in);
        for (BasicGameInfo& game : mGameInfo)
            game.Read(in);
        for (TeamStats& stats : mTeamStats)
            stats.Read(in);
        for (s8& result : mRoundResults)
            result = static_cast<s8>(in.U8());
    }

    BasicGameInfo mGameInfo[Games]; // storage order, round by round
    TeamStats mTeamStats[Teams];
    s8 mRoundResults[Results];
};

// A league of T teams over R rounds, T / 2 games a round (with an odd T one team rests each round).
template <int T, int R>
class Cup : public CupStorage<T, R*(T / 2), R> {
public:
    static constexpr int kGamesPerRound = T / 2;

    BasicGameInfo* GetGameInfo(int round, int game) override
    {
        if (round < 0 || round >= R || game < 0 || game >= kGamesPerRound) {
            BaseCup::ReportBadIndex("game", round, game);
            return nullptr;
        }
        return &this->mGameInfo[round * kGamesPerRound + game];
    }
    int GetNumRounds() override { return R; }
};

// A knockout of N teams (4 or 8): N / 2 games in the first storage round, half as many in each next, the final
// last; three result bytes whatever N.
template <int N>
class Knockout : public CupStorage<N, N - 1, 3> {
public:
    static_assert(N == 4 || N == 8);
    static constexpr int kNumRounds = N == 4 ? 2 : 3;

    BasicGameInfo* GetGameInfo(int round, int game) override
    {
        if (round < 0 || round >= kNumRounds || game < 0 || game >= (N >> (round + 1))) {
            BaseCup::ReportBadIndex("game", round, game);
            return nullptr;
        }
        // The games of all earlier rounds come first.
        return &this->mGameInfo[N - (N >> round) + game];
    }
    int GetNumRounds() override { return kNumRounds; }
};

static_assert(BaseCup::kBaseFileSize == 27);
static_assert(Cup<4, 3>::kSaveDataSize == 478);
static_assert(Cup<6, 5>::kSaveDataSize == 896);
static_assert(Cup<8, 7>::kSaveDataSize == 1442);
static_assert(Knockout<4>::kSaveDataSize == 382);
static_assert(Knockout<8>::kSaveDataSize == 766);
static_assert(Cup<4, 6>::kSaveDataSize == 673);
static_assert(Cup<6, 10>::kSaveDataSize == 1381);
static_assert(Cup<8, 14>::kSaveDataSize == 2345);

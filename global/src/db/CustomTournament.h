// The user's custom tournament: the choice (league of 3-8 teams meeting once or twice, or a knockout of 4 or 8)
// and the cup object built from it, which the tournament owns.
#pragma once

#include "global/src/db/Cup.h"

enum eTournamentMode : s32 { TM_INVALID = -1, TM_LEAGUE = 0, TM_KNOCKOUT = 1, TM_NUMTOURNMODES = 2 };

class CustomTournament {
public:
    // No cup, mode invalid, counts 0; the save area is sized for the largest cup a tournament can build.
    CustomTournament();
    // Releases the cup.
    ~CustomTournament();
    CustomTournament(const CustomTournament&) = delete;
    CustomTournament& operator=(const CustomTournament&) = delete;

    // Frees the cup (through its virtual destructor) and forgets it.
    void ReleaseCup();
    // Replaces the cup by a fresh one for the choice; a choice no cup fits builds none (null, with an
    // "Error: ", and not constructed).
    BaseCup* ConstructCup();

    // The save area: the choice in 7 bytes, then the cup's image when it is built; always the same size.
    int GetSaveDataSize() const { return m_largestCupSize + kHeaderSize; }
    void SerializeData(void* dst) const;
    void DeserializeData(const void* src);

    static constexpr int kHeaderSize = 7;

    BaseCup* m_cup = nullptr; // owned, zkMalloc'd; null until built
    eTournamentMode m_tournMode = TM_INVALID;
    u8 m_numTeams = 0;        // 3-8
    u8 m_numGamesPerTeam = 0; // meetings per pair in a league: 1 or 2
    bool m_cupConstructed = false;
    s32 m_largestCupSize = 0; // the largest save image of any cup the tournament can build
    u32 m_cupSerial = 0;      // changes whenever a cup is released: pointers into the old cup are stale
};

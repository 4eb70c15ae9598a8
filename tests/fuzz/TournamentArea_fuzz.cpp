// Fuzz target for the custom tournament's save area: a real area is written for the choice the first three
// bytes pick (mode, teams, meetings), the rest of the input is XORed over it, and the area is read back. The
// cup read must answer its checked accessors and write its image without a crash, a read outside the area or a
// leak.
#include "global/src/db/CustomTournament.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    CustomTournament source;
    source.m_tournMode = data[0] % 2 == 0 ? TM_LEAGUE : TM_KNOCKOUT;
    source.m_numTeams = static_cast<u8>(source.m_tournMode == TM_LEAGUE ? 3 + data[1] % 6 : data[1] % 2 == 0 ? 4 : 8);
    source.m_numGamesPerTeam = static_cast<u8>(1 + data[2] % 2);
    source.ConstructCup();

    std::vector<u8> area(static_cast<size_t>(source.GetSaveDataSize()), 0);
    source.SerializeData(area.data());
    for (size_t i = 3; i < size; ++i)
        area[(i - 3) % area.size()] ^= data[i];

    CustomTournament loaded;
    loaded.DeserializeData(area.data());
    if (BaseCup* cup = loaded.m_cup) {
        u32 sum = 0;
        for (int r = 0; r < cup->GetNumRounds(); ++r) {
            sum += static_cast<u32>(*cup->GetRoundResults(r));
            for (int g = 0; g < cup->GetNumTeams() / 2; ++g)
                if (const BasicGameInfo* game = cup->GetGameInfo(r, g))
                    sum += static_cast<u32>(game->mTeamIndex[0] + game->mFinalScore[1]);
        }
        for (int i = 0; i < cup->GetNumTeams(); ++i)
            sum += cup->GetTeamStats(i)->mNumPoints;
        std::vector<u8> image(static_cast<size_t>(loaded.GetSaveDataSize()) + 1, 0xAA);
        loaded.SerializeData(image.data());
        if (image.back() != 0xAA)
            abort(); // written past the area
        (void)sum;
    }
    return 0;
}
